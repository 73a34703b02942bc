/*
 * Leads a position's new reference cost through a chain of alerts. showCostAlert puts up the input
 * field, confirmCost checks what was typed and asks once more, and sendCost submits it, with
 * alertView moving from step to step by the tag of the alert that was answered. The steps share
 * the chosen row in index_ and the cost field, whose text is read again at sending. A page must
 * therefore choose a row before it opens the cost alert, and keep that choice until the
 * confirmation is answered.
 */
#include "trade/framework/TradePositionsView.h"

#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeCostField.h"
#include "trade/framework/TradeInputFilter.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/framework/TradeValueText.h"
#include "ui/AlertView.h"
#include "ui/TextField.h"

namespace {

const gfx::Color kConfirmRed = gfx::Color::rgb255(157, 7, 18);

} // namespace

TradePositionsView::TradePositionsView(const gfx::Rect& frame, TradeGridRecipe recipe, CostTexts costTexts)
    : SMTradeQueryView(frame, "TradeRequestCCQuery", std::move(recipe)), costTexts_(std::move(costTexts)) {
    setRowsSelectable(true);
    setPlainFailureBrackets();
}

TradePositionsView::~TradePositionsView() {
    // The keypad is held by shared pointer, so it could outlive the page and would then call a
    // delegate that is gone.
    if (keyboard_) keyboard_->setCallBackDelegate(nullptr);
}

std::string TradePositionsView::rowField(const std::string& name) const {
    if (!validRow()) return {};
    return value(index_, name);
}

void TradePositionsView::alertView(ui::AlertView& alert, int buttonIndex) {
    // In both cost alerts only button 0 goes on; another button ends the chain without a request.
    switch (alert.tag()) {
    case kActionListTag: actionChosen(buttonIndex); break;
    case kCostAlertTag:
        if (buttonIndex == 0) confirmCost();
        break;
    case kCostConfirmTag:
        if (buttonIndex == 0) sendCost();
        break;
    case kCostDoneTag: prepareSomething(); break;
    default: break;
    }
}

// ---- The new cost -------------------------------------------------------------------------

void TradePositionsView::showCostAlert() {
    showAlertWithList("重置成本", "\n\n", {"确定", TradeAlerts::kCancelButton});
    auto* alert = m_baseAlert();
    if (!alert) return;
    // Without this tag alertView would not lead the alert's button to confirmCost.
    alert->setTag(kCostAlertTag);
    // Kept as a member because confirmCost and sendCost read the text after the alert has been
    // answered.
    newPriceField_ = trade::addCostField(*alert);
    if (costTexts_.noCapitals) newPriceField_->setAutocapitalizationType(ui::TextAutocapitalizationType::None);
    newPriceField_->addTarget(this, &TradePositionsView::showKeyBoard, ui::ControlEvents::EditingDidBegin);
}

void TradePositionsView::showKeyBoard(ui::TextField* field) {
    if (!field) return;
    keyboard_ = trade::showPriceKeypad(*this, *field, this);
}

void TradePositionsView::onKeyPressed(const std::string& key) {
    if (key == "OK") closeKeyBoard(newPriceField_.get());
}

void TradePositionsView::closeKeyBoard(ui::TextField* field) {
    cancelActionSheet();
    if (field) field->resignFirstResponder();
}

void TradePositionsView::confirmCost() {
    // A missing field counts as empty text and is refused. "0.00" reads as 0 and is refused on
    // every page, while the price rule is asked only where priceRule is set.
    const std::string typed = newPriceField_ ? newPriceField_->text() : std::string();
    // A reference cost is a price above zero: "0" would wipe the position's cost.
    if (typed.empty() || (costTexts_.priceRule && !trade::keepsRule(typed, trade::InputRule::Price)) ||
        trade::doubleValue(typed) <= 0) {
        showAlertMsg(TradeAlerts::kTipTitle, "调整价格不能为0", std::string());
        return;
    }
    // The row count is asked again here: with index_ 5 and only 5 rows there is no row to name,
    // and the reset ends without a question.
    if (!validRow()) return;
    showConfirmAlert(costTexts_.confirmTitle,
                     "确认要把" + rowField(costTexts_.nameField) + "[" + rowField(costTexts_.codeField) + "]参考成本从" +
                         rowField(costTexts_.costField) + "修改为" + typed + "吗？",
                     "确认", kConfirmRed);
    if (auto* alert = m_baseAlert()) alert->setTag(kCostConfirmTag);
}

void TradePositionsView::sendCost() {
    if (!newPriceField_ || newPriceField_->text().empty()) return;
    TradeRequester::Options options;
    // Without this handler the requester passes a failure on to its host.
    if (costTexts_.failuresAsErrors)
        options.onFailure = [this](const std::string& message) {
            showAlertMsg(TradeAlerts::kErrorTitle, message, std::string());
        };
    // The note carries the same teller that reads the reply below, so both judge the outcome
    // alike.
    const TradeSubmitNote note{"操作类别:修改参考成本\n名称:" + rowField(costTexts_.nameField) + "\n代码:" +
                                   rowField(costTexts_.codeField) + "\n参考成本:" + newPriceField_->text(),
                               costTexts_.checkIn, costTeller()};
    requests().submit(
        kResetCostKey, note, costText(newPriceField_->text()),
        [this](const ZELTCRS::List& sets) {
            const TradeSubmitAnswer answer = costTeller()(sets);
            if (!answer.known) {
                // The counter may or may not have taken it.
                showOutcomeUnknown(kResetCostKey, answer.message);
                return;
            }
            // Without words no alert is tagged as done, so the positions are not asked again from
            // here.
            if (answer.message.empty()) return;
            showAlertMsg(answer.title, answer.message, std::string());
            if (auto* alert = m_baseAlert()) alert->setTag(kCostDoneTag);
        },
        options);
}

// The returned function holds its own copy of told and does not need this page alive.
TradeSubmitTeller TradePositionsView::costTeller() const {
    TradeSubmitTeller told = trade::recordAnswer(costTexts_.done, costTexts_.unknown);
    if (!costTexts_.unknown.empty()) return told;
    // A page without words for it says nothing of a reply without a row.
    return [told](const ZELTCRS::List& sets) {
        TradeSubmitAnswer answer = told(sets);
        return answer.known ? answer : TradeSubmitAnswer{};
    };
}
