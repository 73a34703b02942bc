/*
 * Hooks the margin menu into the login controller and adds the credit order pages to the page
 * registry. It only registers: no menu or page object is created here by name, and the menu is
 * made when the login controller calls the maker.
 */
#include "trade/margin/MarginTradeMenu.h"

#include "trade/framework/SMLoginViewController.h"
#include "trade/framework/TradePageRegistry.h"
#include "trade/margin/SMMoneyRefundView.h"
#include "trade/margin/SMStockBSView.h"
#include "trade/margin/SMStockCCView.h"
#include "trade/margin/SMSellStockRefundView.h"
#include "trade/margin/SMStockRZBSView.h"
#include "trade/margin/SMStockRefundView.h"
#include "trade/margin/SMStockTransView.h"
#include "trade/margin/SMStockXQView.h"
#include "trade/margin/SMTradeViewManagerController.h"

void RegisterMarginTradeMenu() {
    // The maker returns a new controller on each call, so no menu state is shared between calls.
    SMLoginViewController::setMarginMenuMaker([] { return std::make_shared<SMTradeViewManagerController>(); });
    // The strings repeat the class names, but nothing ties the two together: renaming a class
    // leaves its string unchanged.
    TradePageRegistry::addWithType<SMStockBSView>("SMStockBSView");
    TradePageRegistry::addWithType<SMStockRZBSView>("SMStockRZBSView");
    TradePageRegistry::add<SMMoneyRefundView>("SMMoneyRefundView");
    TradePageRegistry::add<SMStockCCView>("SMStockCCView");
    TradePageRegistry::addWithType<SMStockRefundView>("SMStockRefundView");
    TradePageRegistry::addWithType<SMSellStockRefundView>("SMSellStockRefundView");
    TradePageRegistry::addWithType<SMStockTransView>("SMStockTransView");
    TradePageRegistry::addWithType<SMStockXQView>("SMStockXQView");
}
