/*
 * Turns the stock order form into the credit account's collateral form and holds the input checks
 * and the pick list that the derived credit forms share. Requests pass through orderText, which
 * appends the credit pairs to the base form's text.
 */
#include "trade/margin/SMStockBSView.h"

#include <algorithm>

#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"

namespace {

std::vector<std::string> collateralLabels(int type) {
    if (type == 1)
        return {"股东代码:", "证券代码:", "证券名称:", SMStockBSView::kOrderTypeLabel, "卖出价格:", "最大可卖:", "卖出数量:",
                " "};
    return {"股东代码:", "证券代码:", "证券名称:", SMStockBSView::kOrderTypeLabel, "买入价格:", "可用资金:", "最大可买:",
            "买入数量:", " "};
}

} // namespace

SMStockBSView::SMStockBSView(const gfx::Rect& frame, int type)
    : StockBSView(frame, type, collateralLabels(type)), quoteLabelAfterInfo_(true) {}

void SMStockBSView::stockInfoShown() {
    if (!quoteLabelAfterInfo_) return;
    auto at = std::find(fieldNames_.begin(), fieldNames_.end(), kOrderTypeLabel);
    // After the first renaming the old label is gone, so later replies stop here and do not reload
    // the rows.
    if (at == fieldNames_.end()) return;
    *at = kQuoteTypeLabel;
    reloadRows();
}

TradeRequestText SMStockBSView::orderText(int sfunc, bool buySide) {
    TradeRequestText text = StockBSView::orderText(sfunc, buySide);
    text.pair("creditid", 0).pair("creditflag", buySide ? 6 : 7);
    return text;
}

void SMStockBSView::clearAfterSubmit(bool placed) {
    if (placed) emptyStock();
}

bool SMStockBSView::refuseCodeOrQuantity(const std::string& side) {
    std::optional<std::string> problem;
    // The order matters: an empty code is reported as missing, not as wrong, and the quantity is
    // checked last.
    if (stockCode().empty()) problem = "请输入证券代码";
    else if (checkStockCode()) problem = "输入的证券代码有误";
    else problem = checkQuantity(side);
    if (problem) showAlertMsg(TradeAlerts::kTipTitle, *problem, std::string());
    return problem.has_value();
}

void SMStockBSView::askPickList(const std::string& key, const TradeRequestText& text) {
    requests().send(key, TradeNetwork::kQueryTries, text,
                    [this](const ZELTCRS::List& sets) {
                        showPickList(CCInfoList(TradeRecords::of(sets, 0), {"", "stkcode", "stkname", ""}));
                    },
                    quietOptions());
}
