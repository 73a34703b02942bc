/*
 * Lists contracts and carries out one action on the chosen one, with the Spec supplying keys,
 * function number and wording. A tapped row is remembered in index_ and shown in a confirmation;
 * accepting it calls submit, which reads the row again through index_. The reply is turned into a
 * message, and closing the message of a known outcome queries the list again. Alert tags tell the
 * two dialogs apart in alertView.
 */
#include "trade/products/dlqContractActionList.h"

#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/products/ProductOutcome.h"
#include "ui/AlertView.h"

namespace {

const gfx::Color kConfirmRed = gfx::Color::rgb255(157, 7, 18);

// Puts the value in place of the first "%@", two characters long: "序号为%@" with "123" becomes
// "序号为123". A format without the mark comes back unchanged.
std::string fill(const std::string& format, const std::string& value) {
    const auto at = format.find("%@");
    return at == std::string::npos ? format : format.substr(0, at) + value + format.substr(at + 2);
}

} // namespace

// The base class is initialised before spec_, so listKey is read while the parameter still holds
// it; the move comes after.
dlqContractActionList::dlqContractActionList(const gfx::Rect& frame, Spec spec)
    : SMTradeQueryView(frame, spec.listKey, recipe()), spec_(std::move(spec)) {
    setRowsSelectable(true);
    setPlainFailureBrackets();
}

TradeGridRecipe dlqContractActionList::recipe() {
    TradeGridRecipe r;
    r.leading = {TradeGridColumn::field("产品名称", "pdctname"), TradeGridColumn::field("产品代码", "pdctcode")};
    r.hidden = {"autoflag", "brkcontflag", "pdctname", "pdctcode"};
    return r;
}

// The paging flag is ignored, so each query sends the same request.
TradeRequestText dlqContractActionList::queryText(bool) {
    return TradeRequestText().functions(500, 151, true).session().pair("datetype", "").pair("begindate", "")
        .pair("enddate", "").pair("qrytype", spec_.qrytype).pair("market", "1");
}

void dlqContractActionList::rowSelected(int row) {
    if (row < 0 || row >= rowCount()) return;
    // Stored before the alert appears, because submit has no other way to know the row.
    index_ = row;
    const auto& r = record(row);
    auto field = [&](const char* name) {
        auto it = r.find(name);
        return it == r.end() ? std::string() : it->second;
    };
    const std::string message = "操作类别:" + spec_.operation + "\n产品代码:" + field("pdctcode") + "\n产品名称:" +
                                field("pdctname") + "\n到期年收益率:" + field("lastrate") + "\n成交数量:" +
                                field("matchqty") + "\n合同编号:" + field("matchcode") + "\n" + spec_.closing;
    showConfirmAlert(spec_.title, message, "确认", kConfirmRed);
    // Without this tag alertView would not take the answer as a confirmation.
    if (auto* alert = m_baseAlert()) alert->setTag(kConfirmTag);
}

void dlqContractActionList::submit() {
    TradeRequestText text = TradeRequestText().functions(500, spec_.submitFunction, true).session().pair("market", "1");
    if (index_ >= 0 && index_ < rowCount()) {
        const auto& r = record(index_);
        auto field = [&](const char* name) {
            auto it = r.find(name);
            return it == r.end() ? std::string() : it->second;
        };
        text.pair("matchdate", field("orderdate")).pair("matchcode", field("matchcode")).pair("action", spec_.action);
    }
    // The teller captures a copy of the wording instead of the page, so it does not depend on the
    // page's lifetime.
    const std::string success = spec_.success;
    const TradeSubmitTeller tell = [success](const ZELTCRS::List& sets) -> TradeSubmitAnswer {
        ZELTCRS* set = trade::setAt(sets, 0);
        // The counter took the request without a word: it does not pass as nothing.
        if (!set || !set->fetchFirst()) return {TradeAlerts::kTipTitle, kProductOutcomeUnknown, false};
        // A row is the counter's answer; a missing number reads as empty text.
        return {TradeAlerts::kTipTitle, fill(success, set->toStringWithFieldName("sno")), true};
    };
    // One teller serves both the note and the reply handler, so both word the outcome alike.
    requests().submit(spec_.submitKey, confirmedNote(spec_.checkIn, tell), text,
                      [this, tell](const ZELTCRS::List& sets) {
                          // An unknown outcome returns before the tag is set, so closing that
                          // message does not refresh the list.
                          if (!tellAnswer(spec_.submitKey, tell, sets).known) return;
                          if (auto* alert = m_baseAlert()) alert->setTag(kDoneTag);
                      });
}

// Only button 0 of the confirmation submits, while whichever button closes the done message
// reloads the list.
void dlqContractActionList::alertView(ui::AlertView& alert, int buttonIndex) {
    if (alert.tag() == kConfirmTag && buttonIndex == 0) submit();
    else if (alert.tag() == kDoneTag) prepareSomething();
}
