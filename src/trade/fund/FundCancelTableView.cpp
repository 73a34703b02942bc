/*
 * Supplies the fund order cancel list with its columns, its query, its confirmation text and its
 * cancel request, while the base class drives the exchange. The confirmation and the request are
 * built from the same row record, so what the user agrees to is the order that is named to the
 * counter.
 */
#include "trade/fund/FundCancelTableView.h"

// ---- 基金撤单 ----------------------------------------------------------------------------------

FundCancelTableView::FundCancelTableView(const gfx::Rect& frame)
    : FundRowCancelList(frame, "FundRequestCDQuery", recipe(), kResultTag) {
    setPlainFailureBrackets();
}

TradeGridRecipe FundCancelTableView::recipe() {
    TradeGridRecipe recipe;
    recipe.leading = {TradeGridColumn::field("基金名称", "ofname"), TradeGridColumn::field("基金代码", "ofcode"),
                      TradeGridColumn::twoLines("委托时间", "orderdate", "opertime")};
    // The name, code, date and time already appear in the leading columns, so they are hidden here
    // to avoid showing them twice.
    recipe.hidden = {"poststr", "ofname", "ofcode", "orderdate", "opertime"};
    return recipe;
}

TradeRequestText FundCancelTableView::queryText(bool) {
    return TradeRequestText().functions(500, 55, true).pair("unlist", "|orderdate|").pair("count", 9999)
        .pair("qryflag", 1).pair("poststr", "").session();
}

std::string FundCancelTableView::confirmMessage(const FundRecord& r) const {
    return "操作类别:委托撤单\n基金代码:" + fundField(r, "ofcode") + "\n基金名称:" + fundField(r, "ofname") +
           "\n买卖标志:" + fundField(r, "~trdid") + "\n委托编号:" + fundField(r, "sno3");
}

// The row's "sno3" travels under the request name "sno".
TradeRequestText FundCancelTableView::cancelText(const FundRecord& r) const {
    // The list asked the counter to leave out the order date, yet the cancel
    // names it: the counter sends it all the same.
    return TradeRequestText().functions(500, 37, true).session().pair("sno", fundField(r, "sno3"))
        .pair("ofcode", fundField(r, "ofcode")).pair("orderdate", fundField(r, "orderdate"));
}
