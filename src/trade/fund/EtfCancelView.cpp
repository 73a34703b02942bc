/*
 * Lists ETF orders and supplies the texts for withdrawing one. FundRowCancelList is given the
 * columns and the query, and takes the confirmation and the cancel request from the overrides,
 * which read the chosen record.
 */
#include "trade/fund/EtfCancelView.h"

EtfCancelView::EtfCancelView(const gfx::Rect& frame)
    : FundRowCancelList(frame, "QueryCancelReq", recipe(), kResultTag) {
    setBackgroundColor(gfx::Color::black());
}

TradeGridRecipe EtfCancelView::recipe() {
    TradeGridRecipe recipe;
    recipe.leading = {TradeGridColumn::field("证券名称", "stkname"), TradeGridColumn::field("证券代码", "stkcode")};
    // Name and code already lead the grid, so they are not shown again; sysdate is hidden too, yet
    // cancelText() still reads it from the record.
    recipe.hidden = {"poststr", "sysdate", "stkname", "stkcode"};
    return recipe;
}

TradeRequestText EtfCancelView::queryText(bool) {
    return TradeRequestText().functions(500, 231).session();
}

std::string EtfCancelView::confirmMessage(const FundRecord& r) const {
    return "操作类型:ETF委托撤单\n股东代码:" + fundField(r, "secuid") + "\nETF代码:" + fundField(r, "stkcode") +
           "\nETF名称:" + fundField(r, "stkname") + "\n成分股代码:" + fundField(r, "frzcode") + "\n成分股名称:" +
           fundField(r, "frzname") + "\n买卖标志:" + fundField(r, "~bsflag") + "\n委托序号:" + fundField(r, "sno3");
}

TradeRequestText EtfCancelView::cancelText(const FundRecord& r) const {
    // The market travels empty; the order is named by its system date and number.
    return TradeRequestText().functions(500, 230).session().pair("market", "").pair("sysdate", fundField(r, "sysdate"))
        .pair("sno", fundField(r, "sno3"));
}
