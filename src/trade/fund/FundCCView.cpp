/*
 * Lists the customer's fund holdings and turns a tapped row into an action on that holding. The
 * tap selects the row and opens a menu; the chosen button either starts the cost reset on this
 * page or hands the row's record to the fund container. Both paths work on the row chosen by the
 * tap, so it must still be valid when the button arrives.
 */
#include "trade/fund/FundCCView.h"

#include <cstdlib>

#include "trade/framework/TradeAlerts.h"
#include "ui/AlertView.h"

FundCCView::FundCCView(const gfx::Rect& frame)
    : TradePositionsView(frame, recipe(),
                         {.confirmTitle = "重置成本确认",
                          .nameField = "ofname",
                          .codeField = "ofcode",
                          .costField = "currentcost",
                          .done = "重置成本的请求已提交",
                          .unknown = "重置成本的结果未知，请重新查询份额查看参考成本",
                          .checkIn = "份额查询",
                          .noCapitals = true}) {}

TradeGridRecipe FundCCView::recipe() {
    TradeGridRecipe recipe;
    recipe.leading = {TradeGridColumn::field("基金名称", "ofname"), TradeGridColumn::field("基金代码", "ofcode")};
    recipe.hidden = {"poststr", "tacode", "ofname", "ofcode"};
    recipe.colorField = "proincome";
    // The sign of the profit text picks the colour: "12.5" is red, "-3" is green, and zero or text
    // without a number is white.
    recipe.colorOf = [](const std::string& text) {
        const double value = std::strtod(text.c_str(), nullptr);
        if (value > 0) return gfx::Color::rgb255(255, 0, 0);
        if (value < 0) return gfx::Color::rgb255(0, 255, 0);
        return gfx::Color::whiteColor();
    };
    return recipe;
}

TradeRequestText FundCCView::queryText(bool) {
    return TradeRequestText().functions(500, 41, true).pair("count", 9999).pair("qryflag", 1).pair("poststr", "")
        .session();
}

void FundCCView::rowSelected(int row) {
    chooseRow(row);
    // The order of these titles fixes the button numbers tested in actionChosen: "基金申购" is 0 and
    // "重置成本" is 4.
    showAlertWithList("", "", {"基金申购", "基金赎回", "基金转换", "分红设置", "重置成本", TradeAlerts::kCancelButton});
    if (m_baseAlert()) m_baseAlert()->setTag(kActionTag);
}

void FundCCView::actionChosen(int button) {
    if (!validRow()) return;
    if (button == 4) {
        showCostAlert();
        return;
    }
    // Maps buttons 0, 1, 2, 3 to form types 0, 2, 3, 4, so "基金赎回" (button 1) opens type 2. The
    // cancel button falls outside the range and does nothing.
    static const int kTypes[] = {0, 2, 3, 4};
    if (!delegate_ || button < 0 || button > 3) return;
    // The container replaces this page: the record travels as a copy.
    const FundRecord record = this->record(m_nIndex());
    delegate_->fundConvertType(kTypes[button], record);
}

TradeRequestText FundCCView::costText(const std::string& cost) const {
    TradeRequestText text;
    text.functions(500, 204, true).session();
    if (validRow())
        text.pair("transacc", "").pair("taacc", rowField("taacc")).pair("tacode", rowField("tacode"))
            .pair("ofcode", rowField("ofcode"));
    text.pair("currentcost", cost);
    return text;
}
