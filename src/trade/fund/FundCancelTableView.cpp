#include "trade/fund/FundCancelTableView.h"

#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/fund/FundForms.h"
#include "trade/fund/FundRecord.h"

FundCancelTableView::FundCancelTableView(const gfx::Rect& frame)
    : SMTradeQueryView(frame, "FundRequestCDQuery", recipe()) {
    setRowsSelectable(true);
}

TradeGridRecipe FundCancelTableView::recipe() {
    TradeGridRecipe recipe;
    recipe.leading = {TradeGridColumn::field("基金名称", "ofname"), TradeGridColumn::field("基金代码", "ofcode"),
                      TradeGridColumn::twoLines("委托时间", "orderdate", "opertime")};
    recipe.hidden = {"poststr", "ofname", "ofcode", "orderdate", "opertime"};
    return recipe;
}

TradeRequestText FundCancelTableView::queryText(bool) {
    return TradeRequestText().functions(500, 55, true).pair("unlist", "|orderdate|").pair("count", 9999)
        .pair("qryflag", 1).pair("poststr", "").session();
}

void FundCancelTableView::rowSelected(int row) {
    if (row < 0 || row >= rowCount()) return;
    index_ = row;
    const auto& r = record(row);
    const std::string message = "操作类别:委托撤单\n基金代码:" + fundField(r, "ofcode") + "\n基金名称:" +
                                fundField(r, "ofname") + "\n买卖标志:" + fundField(r, "~trdid") + "\n委托编号:" +
                                fundField(r, "sno3");
    showConfirmAlert("基金撤单确认", message, "确认", fundform::kConfirmRed);
    if (m_baseAlert()) m_baseAlert()->setTag(kConfirmTag);
}

void FundCancelTableView::cancel() {
    if (index_ < 0 || index_ >= rowCount()) return;
    const auto& r = record(index_);
    // The list asked the counter to leave out the order date, yet the cancel names it: the counter
    // sends it all the same.
    TradeRequester::Options options;
    requests().send("FundRequestCDConfirm", TradeNetwork::kSubmitTries,
                    TradeRequestText().functions(500, 37, true).session().pair("sno", fundField(r, "sno3"))
                        .pair("ofcode", fundField(r, "ofcode")).pair("orderdate", fundField(r, "orderdate")),
                    [this](const ZELTCRS::List& sets) {
                        const auto sno = fundform::orderNumber(sets);
                        if (!sno) {
                            showAlertMsg(TradeAlerts::kTipTitle, fundform::kResultUnknown, std::string());
                            return;
                        }
                        showAlertMsg(TradeAlerts::kTipTitle, "撤单请求已提交,委托序号为:" + *sno, std::string());
                        if (m_baseAlert()) m_baseAlert()->setTag(kResultTag);
                    },
                    options);
}

void FundCancelTableView::alertView(ui::AlertView& alert, int buttonIndex) {
    if (alert.tag() == kConfirmTag && buttonIndex == 0)
        cancel();
    else if (alert.tag() == kResultTag)
        prepareSomething();
}
