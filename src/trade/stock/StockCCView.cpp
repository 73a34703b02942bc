/*
 * Queries the account's positions and lets the customer act on a tapped one. rowSelected remembers
 * the row and, where the action list is enabled, shows it; alertView passes real button presses on
 * to the base, and actionChosen opens the order form or the cost alert for the remembered row.
 * costText then builds the request for a new cost price from that same row.
 */
#include "trade/stock/StockCCView.h"

#include "shell/MyColor.h"
#include "trade/framework/SMLoginViewController.h"
#include "trade/framework/TradeValueText.h"
#include "trade/framework/TradeViewManagerController.h"
#include "trade/framework/Utility.h"
#include "ui/AlertView.h"
#include "ui/Button.h"

namespace {

const gfx::Color kBuyRed = gfx::Color::rgb255(157, 7, 18);
const gfx::Color kSellGreen = gfx::Color::rgb255(15, 114, 49);

// The sign alone decides: "-12.5" gets the fall colour, while a value of exactly 0 is white.
gfx::Color profitColor(const std::string& text) {
    const double value = trade::doubleValue(text);
    if (value > 0) return MyColor::rgbRise();
    if (value < 0) return MyColor::rgbFall();
    return gfx::Color::whiteColor();
}

// Null until there is a login controller, so callers test the result, and a buy or sell choice
// then does nothing.
TradeViewManagerController* tradeMenu() {
    auto* login = SMLoginViewController::getInstance();
    return login ? login->tradeViewManagerController() : nullptr;
}

} // namespace

// recipe() has to be static, as it runs before the base class is constructed.
StockCCView::StockCCView(const gfx::Rect& frame)
    : TradePositionsView(frame, recipe(),
                         {.confirmTitle = "调整成本价确认",
                          .nameField = "stkname",
                          .codeField = "stkcode",
                          .costField = "profitprice",
                          .done = "修改成本价的请求已提交",
                          .unknown = {},
                          .checkIn = "持仓查询",
                          .priceRule = true,
                          .failuresAsErrors = true}) {
    prepareSomething();
}

StockCCView::~StockCCView() {
    requests().cancelAll();
}

TradeGridRecipe StockCCView::recipe() {
    TradeGridRecipe recipe;
    recipe.leading = {TradeGridColumn::field("证券名称", "stkname"), TradeGridColumn::field("证券代码", "stkcode")};
    // market is kept out of the grid, yet costText still reads it from the row.
    recipe.hidden = {"poststr", "market", "hq_market", "stkname", "stkcode"};
    recipe.colorField = "proincome";
    recipe.colorOf = profitColor;
    return recipe;
}

TradeRequestText StockCCView::queryText(bool) {
    return TradeRequestText().functions(500, 3, true).pair("sign", "proincome").pair("position", "poststr")
        .pair("unlist", "|market|hq_market|").session().pair("market", "").pair("secuid", "").pair("stkcode", "")
        .pair("qryflag", 1).pair("count", 9999).pair("poststr", "");
}

// ---- Row actions --------------------------------------------------------------------------

void StockCCView::rowSelected(int row) {
    // The row is remembered before the flag is tested, so the choice is kept even when no list is
    // offered.
    chooseRow(row);
    if (!hasChangePriceFun_) return;
    showAlertWithList("选择操作类型", "", actionTitles());
    if (auto* alert = m_baseAlert()) {
        alert->setTag(kActionListTag);
        const gfx::Color colors[] = {kBuyRed, kSellGreen};
        // Only the first two buttons are coloured, red then green; a subclass with its own
        // actionTitles should keep its buy and sell in those places.
        for (int i = 0; i < 2; ++i)
            if (auto* button = alert->buttonAtIndex(i)) {
                button->setBackgroundColor(colors[i]);
                Utility::setLayer(*button, colors[i], 5, 1);
            }
    }
}

void StockCCView::alertView(ui::AlertView& alert, int buttonIndex) {
    if (buttonIndex >= 0) TradePositionsView::alertView(alert, buttonIndex);
}

void StockCCView::actionChosen(int button) {
    // The list may have changed while the alert was open, so the row is checked again before its
    // fields are read.
    if (!validRow()) return;
    // The cases follow the order of actionTitles; the fourth title, cancel, falls to default.
    // Changing the titles means changing this too.
    switch (button) {
    case 0:
        if (auto* menu = tradeMenu())
            menu->gotoStockBuyPageWithCode(rowField("stkcode"), rowField("secuid"), rowField("stkavl"));
        break;
    case 1:
        if (auto* menu = tradeMenu())
            menu->gotoStocSellPageWithCode(rowField("stkcode"), rowField("secuid"), rowField("stkavl"));
        break;
    case 2: showCostAlert(); break;
    default: break;
    }
}

TradeRequestText StockCCView::costText(const std::string& cost) const {
    TradeRequestText text;
    text.functions(500, 124, true).session();
    // Without a valid row the three identifying fields are left out, but the cost price is still
    // added.
    if (validRow())
        for (const char* name : {"stkcode", "market", "secuid"}) text.pair(name, rowField(name));
    text.pair("costprice", cost);
    return text;
}
