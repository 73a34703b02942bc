/*
 * Carries out the action picked for a position: buttons 0 to 3 open a page of the margin menu with
 * the row's stock code, and 4 opens the cost alert.
 */
#include "trade/margin/SMStockCCView.h"

#include "trade/framework/SMLoginViewController.h"
#include "trade/margin/SMTradeViewManagerController.h"

namespace {

// The margin menu of the current login; none after logout or on an
// ordinary login.
SMTradeViewManagerController* marginMenu() {
    auto* login = SMLoginViewController::getInstance();
    return login ? dynamic_cast<SMTradeViewManagerController*>(login->tradeViewManagerController()) : nullptr;
}

} // namespace

void SMStockCCView::actionChosen(int button) {
    if (!validRow()) return;
    const std::string code = rowField("stkcode");
    // Handled before the menu is looked up, so it does not depend on marginMenu() finding one.
    if (button == 4) return showCostAlert();
    auto* menu = marginMenu();
    if (!menu) return;
    switch (button) {
    case 0: menu->gotoStockBuyPageWithCode(code); break;
    case 1: menu->gotoStockSellPageWithRecord(code); break;
    case 2: menu->gotoXQHQPageWithCode(code); break;
    case 3: menu->gotoMQHQPageWithCode(code); break;
    default: break;
    }
}
