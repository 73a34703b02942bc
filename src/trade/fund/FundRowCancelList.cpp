/*
 * Lets the user withdraw an order by tapping its row. rowSelected notes the row's index and asks
 * for confirmation; alertView turns the first button of that alert into cancel, which builds the
 * request from the noted row. The reply is put into words by a teller made before sending, and
 * closing the result alert loads the list again. The alert's tag is the only sign of which step an
 * answer belongs to.
 */
#include "trade/fund/FundRowCancelList.h"

#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/fund/FundForms.h"

FundRowCancelList::FundRowCancelList(const gfx::Rect& frame, std::string listKey, TradeGridRecipe recipe,
                                     int resultTag)
    : SMTradeQueryView(frame, std::move(listKey), std::move(recipe)), resultTag_(resultTag) {
    setRowsSelectable(true);
}

void FundRowCancelList::rowSelected(int row) {
    if (row < 0 || row >= rowCount()) return;
    index_ = row;
    showConfirmAlert(confirmTitle(), confirmMessage(record(row)), "确认", fundform::kConfirmRed);
    if (m_baseAlert()) m_baseAlert()->setTag(kConfirmTag);
}

void FundRowCancelList::cancel() {
    // The request is built from the row held now (a refreshed list keeps the index).
    if (index_ < 0 || index_ >= rowCount()) return;
    TradeRequester::Options options;
    options.fullWidthBrackets = fullWidthFailureBrackets();
    const TradeSubmitTeller tell = cancelTeller();
    requests().submit(
        cancelKey(), confirmedNote(cancelCheckIn(), tell), cancelText(record(index_)),
        [this, tell](const ZELTCRS::List& sets) {
            if (!tellAnswer(cancelKey(), tell, sets).known) return;
            if (m_baseAlert()) m_baseAlert()->setTag(resultTag_);
        },
        options);
}

// resultText wants an order number that only the reply brings, so it is asked now with the
// one-character marker \x01, and the marker's first occurrence is swapped later. A page text "No.
// \x01" with order number 123 becomes "No. 123".
TradeSubmitTeller FundRowCancelList::cancelTeller() const {
    // The page's words, taken now: the teller needs the page no more.
    constexpr std::string_view kNumber = "\x01";
    const std::string taken = resultText(std::string(kNumber));
    const std::string unknown = unknownResultText();
    return [taken, unknown, kNumber](const ZELTCRS::List& sets) -> TradeSubmitAnswer {
        const auto sno = fundform::orderNumber(sets);
        if (!sno) return {TradeAlerts::kTipTitle, unknown, false};
        std::string words = taken;
        if (const auto at = words.find(kNumber); at != std::string::npos)
            words.replace(at, kNumber.size(), *sno);
        return {TradeAlerts::kTipTitle, words, true};
    };
}

// The result tag a page passes in must differ from 101, or declining the confirmation would fall
// through to the second branch and reload the list.
void FundRowCancelList::alertView(ui::AlertView& alert, int buttonIndex) {
    if (alert.tag() == kConfirmTag && buttonIndex == 0)
        cancel();
    else if (alert.tag() == resultTag_)
        prepareSomething();
}
