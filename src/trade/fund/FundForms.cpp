/*
 * Turns an order's reply into the message the customer sees, and applies the typing rules to a
 * field. orderNumber reads the first set, orderAnswer words the outcome and reportOrder shows it
 * through the form.
 */
#include "trade/fund/FundForms.h"

#include "trade/framework/SMTradeBaseView.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeReply.h"
#include "trade/fund/FundFormGrid.h"
#include "ui/TextField.h"

namespace fundform {

std::optional<std::string> orderNumber(const ZELTCRS::List& sets, const char* field) {
    // A missing set and a set without rows both give nullopt, which orderAnswer tells as an
    // unknown result.
    ZELTCRS* set = trade::setAt(sets, 0);
    if (!set || !set->fetchFirst()) return std::nullopt;
    return set->toStringWithFieldName(field);
}

TradeSubmitAnswer orderAnswer(const ZELTCRS::List& sets) {
    const auto sno = orderNumber(sets);
    if (!sno) return {TradeAlerts::kTipTitle, kResultUnknown, false};
    return {TradeAlerts::kTipTitle, kResultFormat + *sno, true};
}

void reportOrder(SMTradeBaseView& form, const std::string& key, const ZELTCRS::List& sets, int resultTag) {
    // An unknown result leaves before the tag is set, so closing that alert does not go through
    // the form's result case.
    if (!form.tellAnswer(key, orderAnswer, sets).known) return;
    if (form.m_baseAlert()) form.m_baseAlert()->setTag(resultTag);
}

bool acceptsEdit(ui::TextField& field, const std::string& replacement, bool isCode, bool isAmount) {
    if (isCode) return acceptsCodeCharacter(replacement);
    if (!isAmount) return false;
    switch (judgeAmount(field.text(), replacement)) {
    case AmountEdit::Accept:
        return true;
    case AmountEdit::WriteZeroPoint:
        // The text is written here and the edit then refused; accepting it as well would add the
        // typed point a second time.
        field.setText("0.");
        return false;
    case AmountEdit::Refuse:
        return false;
    }
    return false;
}

} // namespace fundform
