#include "trade/fund/FundCCView.h"

#include <cstdlib>

#include "trade/framework/TradeAlerts.h"

FundCCView::FundCCView(const gfx::Rect& frame) : SMTradeQueryView(frame, "TradeRequestCCQuery", recipe()) {
    setRowsSelectable(true);
}

TradeGridRecipe FundCCView::recipe() {
    TradeGridRecipe recipe;
    recipe.leading = {TradeGridColumn::field("基金名称", "ofname"), TradeGridColumn::field("基金代码", "ofcode")};
    recipe.hidden = {"poststr", "tacode", "ofname", "ofcode"};
    recipe.colorField = "proincome";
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
    index_ = row;
    showAlertWithList("", "", {"基金申购", "基金赎回", "基金转换", "分红设置", TradeAlerts::kCancelButton});
    if (m_baseAlert()) m_baseAlert()->setTag(kActionTag);
}

void FundCCView::alertView(ui::AlertView& alert, int buttonIndex) {
    if (alert.tag() != kActionTag || index_ < 0 || index_ >= rowCount() || !delegate_) return;
    static const int kTypes[] = {0, 2, 3, 4};
    if (buttonIndex < 0 || buttonIndex > 3) return;
    // The container replaces this page: the record travels as a copy.
    const FundRecord record = this->record(index_);
    delegate_->fundConvertType(kTypes[buttonIndex], record);
}
