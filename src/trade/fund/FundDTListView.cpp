/*
 * Supplies the list of regular investment plans with its columns, its query, its confirmation text
 * and its delete request, while the base class drives the exchange. The row record feeds both the
 * confirmation and the request, so the plan shown is the plan deleted.
 */
#include "trade/fund/FundDTListView.h"

FundDTListView::FundDTListView(const gfx::Rect& frame)
    : FundRowCancelList(frame, "FundRequestDTCDQuery", recipe(), kResultTag) {
    setPlainFailureBrackets();
}

TradeGridRecipe FundDTListView::recipe() {
    TradeGridRecipe recipe;
    recipe.leading = {TradeGridColumn::field("基金名称", "ofname"), TradeGridColumn::field("基金代码", "ofcode")};
    // The name and code are hidden because the leading columns already show them.
    recipe.hidden = {"~overkind", "overkind", "actionmode", "ofname", "ofcode"};
    return recipe;
}

TradeRequestText FundDTListView::queryText(bool) {
    return TradeRequestText().functions(500, 60, true).pair("unlist", "|~overkind|overkind|actionmode|")
        .pair("count", 9999).pair("qryflag", 1).pair("poststr", "").session();
}

std::string FundDTListView::confirmMessage(const FundRecord& r) const {
    // Names starting with "~" are read for the cycle and end condition.
    return "操作类别:基金定投撤单\n委托序号:" + fundField(r, "sno3") + "\n基金代码:" + fundField(r, "ofcode") +
           "\n基金名称:" + fundField(r, "ofname") + "\n扣款周期:" + fundField(r, "~actionmode") + "\n扣款日期:" +
           fundField(r, "sendday") + "\n定投金额:" + fundField(r, "orderamt1") + "\n期满条件:" +
           fundField(r, "~overkind") + "\n开始日期:" + fundField(r, "begindate") + "\n结束日期:" +
           fundField(r, "enddate") + "\n申请日期:" + fundField(r, "orderdate");
}

// Deletion uses the same function 500/61 as the application in FundDTView, told apart by action
// "D" instead of "A". Two row fields change name on the way: "sno3" is sent as "sno" and
// "orderamt1" as "orderamt".
TradeRequestText FundDTListView::cancelText(const FundRecord& r) const {
    // The plan's end condition and cycle travel empty.
    return TradeRequestText().functions(500, 61, true).session().pair("action", "D")
        .pair("sno", fundField(r, "sno3")).pair("ofcode", fundField(r, "ofcode"))
        .pair("orderdate", fundField(r, "orderdate")).pair("sendsn", fundField(r, "sendsn"))
        .pair("orderamt", fundField(r, "orderamt1")).pair("overkind", "").pair("actionmode", "")
        .pair("begindate", fundField(r, "begindate")).pair("enddate", fundField(r, "enddate"))
        .pair("sendday", fundField(r, "sendday"));
}
