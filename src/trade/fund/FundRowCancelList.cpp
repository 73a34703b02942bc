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
    requests().submit(
        cancelKey(), confirmedNote(cancelCheckIn(), {{"sno", "orderdate", "sysdate"}}),
        cancelText(record(index_)),
        [this](const ZELTCRS::List& sets) {
            const auto sno = fundform::orderNumber(sets);
            if (!sno) {
                showOutcomeUnknown(cancelKey(), unknownResultText());
                return;
            }
            showAlertMsg(TradeAlerts::kTipTitle, resultText(*sno), std::string());
            if (m_baseAlert()) m_baseAlert()->setTag(resultTag_);
        },
        options);
}

void FundRowCancelList::alertView(ui::AlertView& alert, int buttonIndex) {
    if (alert.tag() == kConfirmTag && buttonIndex == 0)
        cancel();
    else if (alert.tag() == resultTag_)
        prepareSomething();
}
