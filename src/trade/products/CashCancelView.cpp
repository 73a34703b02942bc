/*
 * Lists withdrawal bookings and cancels the tapped one. rowSelected() stores the row in index_ and
 * opens a confirmation, alertView() passes the first button on to submit(), and submit() sends the
 * fields of the stored row. The base class's alert serves both the question and the answer, so its
 * tag is what tells alertView() which step is being closed.
 */
#include "trade/products/CashCancelView.h"

#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/products/ProductOutcome.h"
#include "ui/AlertView.h"

namespace {

const gfx::Color kConfirmRed = gfx::Color::rgb255(157, 7, 18);

} // namespace

CashCancelView::CashCancelView(const gfx::Rect& frame) : SMTradeQueryView(frame, "CashCancelRequestList", recipe()) {
    setRowsSelectable(true);
    setPlainFailureBrackets();
}

TradeGridRecipe CashCancelView::recipe() {
    TradeGridRecipe r;
    r.leading = {TradeGridColumn::field("基金名称", "ofname"), TradeGridColumn::field("基金代码", "ofcode")};
    r.hidden = {"ofname", "ofcode"};
    return r;
}

// The paging flag is ignored: a request for more rows would have the same text as the first.
TradeRequestText CashCancelView::queryText(bool) {
    return TradeRequestText().functions(500, 213, true).session().pair("begindate", "0").pair("enddate", "0")
        .pair("ofcode", "").pair("status", "0");
}

void CashCancelView::rowSelected(int row) {
    if (row < 0 || row >= rowCount()) return;
    index_ = row;
    const auto& r = record(row);
    // Looks the name up without inserting it; a field absent from the record shows as empty text.
    auto field = [&](const char* name) {
        auto it = r.find(name);
        return it == r.end() ? std::string() : it->second;
    };
    const std::string message = "操作类别:预约取消\n基金代码:" + field("ofcode") + "\n基金名称:" + field("ofname") +
                                "\n预约取款日:" + field("reservedate") + "\n预约取款金额:" + field("cptlamt") +
                                "\n预约状态:" + field("~status") + "\n操作日期:" + field("occurdate") + "\n流水号:" +
                                field("sno");
    showConfirmAlert("预约取消确认", message, "确认", kConfirmRed);
    // Set after the alert is opened, since m_baseAlert() has to return that alert. alertView()
    // submits only under this tag.
    if (auto* alert = m_baseAlert()) alert->setTag(kConfirmTag);
}

void CashCancelView::submit() {
    // Checked again because the list may have changed while the question was open: with index_ 4
    // and 3 rows left, nothing is sent.
    if (index_ < 0 || index_ >= rowCount()) return;
    const auto& r = record(index_);
    auto field = [&](const char* name) {
        auto it = r.find(name);
        return it == r.end() ? std::string() : it->second;
    };
    TradeRequester::Options options;
    options.fullWidthBrackets = false;
    requests().submit(
        kConfirmKey, confirmedNote("预约取款查询", cancelTeller()),
        TradeRequestText()
            .functions(500, 212, true)
            .session()
            .pair("ofcode", field("ofcode"))
            .pair("reservedate", field("reservedate"))
            .pair("cptlamt", field("cptlamt"))
            .pair("action", "D"),
        [this](const ZELTCRS::List& sets) {
            // With an unknown outcome the alert does not get kDoneTag, so closing it does not
            // start the list again.
            if (!tellAnswer(kConfirmKey, cancelTeller(), sets).known) return;
            if (auto* alert = m_baseAlert()) alert->setTag(kDoneTag);
        },
        options);
}

TradeSubmitTeller CashCancelView::cancelTeller() {
    // Taken without a word, it does not pass as done.
    return [](const ZELTCRS::List& sets) -> TradeSubmitAnswer {
        ZELTCRS* set = trade::setAt(sets, 0);
        // A missing set and a set without a row are treated alike: the outcome is reported as
        // unknown.
        if (!set || !set->fetchFirst()) return {TradeAlerts::kTipTitle, kProductOutcomeUnknown, false};
        return {TradeAlerts::kTipTitle, "预约取消取款请求已提交", true};
    };
}

void CashCancelView::alertView(ui::AlertView& alert, int buttonIndex) {
    // Only button 0 confirms, whereas any button on the done alert runs prepareSomething().
    if (alert.tag() == kConfirmTag && buttonIndex == 0) submit();
    else if (alert.tag() == kDoneTag) prepareSomething();
}
