/*
 * Builds a form from caption and field pairs and carries its queries and orders. Subclasses add
 * rows and then the two buttons; until those exist, layoutSubviews places nothing. Each control
 * that calls back into the form is held in targets_, so the destructor can detach it. An order
 * passes through confirmOrder to the subclass's alert handler and then to sendNumberedOrder, which
 * turns the reply into a message and tags the alert for the next step.
 */
#include "trade/products/ProductFormView.h"

#include "gfx/Image.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/products/ProductOutcome.h"
#include "trade/products/hvrFormLayout.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"

namespace {

const gfx::Color kConfirmRed = gfx::Color::rgb255(157, 7, 18);

} // namespace

// ---- Records -------------------------------------------------------------------------------

std::string ProductFormView::fieldOf(const Record& record, const std::string& name) {
    auto it = record.find(name);
    return it == record.end() ? std::string() : it->second;
}

std::string ProductFormView::Products::field(const std::string& name) const {
    // Reads as empty while no product is chosen, so callers can fill labels without a test of
    // their own.
    return chosen() ? records.field(std::size_t(index), name) : std::string();
}

RowTexts ProductFormView::Products::column(const std::string& name) const {
    return records.column(name);
}

const std::vector<AccountInfo>& ProductFormView::accounts() {
    return TradeDataBase::sharedInstance().account();
}

std::string ProductFormView::accountTitle(const AccountInfo& account) {
    return account.marketName + " " + account.secuid + "  ";
}

// ---- The panel and its rows ----------------------------------------------------------------

ProductFormView::ProductFormView(const gfx::Rect& frame) : SMTradeBaseView(frame) {
    setBackgroundColor(gfx::Color::black());
    backgroundView_ = ui::View::create(bounds());
    backgroundView_->setBackgroundColor(gfx::Color::black());
    addSubview(backgroundView_);
}

ProductFormView::~ProductFormView() {
    // A control can outlive the form through another owner, and its handlers capture the form, so
    // they are removed here.
    for (const auto& control : targets_) control->removeTarget(this);
    if (input_) input_->setDelegate(nullptr);
}

void ProductFormView::addRow(const std::string& caption, std::shared_ptr<ui::View> widget) {
    std::shared_ptr<ui::Label> label;
    if (!caption.empty()) {
        label = hvrForm::caption(caption);
        backgroundView_->addSubview(label);
    }
    // A row without a caption still stores a null label, which keeps labels_ and fields_ matched
    // by index. Layout code has to allow for it.
    labels_.push_back(label);
    backgroundView_->addSubview(widget);
    fields_.push_back(std::move(widget));
}

std::shared_ptr<ui::Label> ProductFormView::addValueRow(const std::string& caption, const std::string& field) {
    auto label = hvrForm::valueLabel();
    // The field name is the key valueText looks up; a second row with the same name takes over the
    // entry.
    values_[field] = label;
    addRow(caption, label);
    return label;
}

std::shared_ptr<ui::TextField> ProductFormView::makeInput(const std::string& placeholder, double lift) {
    // The form tracks one input. Calling this again would make input_ and lift_ describe the newer
    // field, and the typing rules with them.
    input_ = ui::View::create<ui::TextField>(gfx::Rect{});
    setTextField(*input_, placeholder);
    input_->setReturnKeyType(ui::ReturnKeyType::Done);
    lift_ = lift;
    return input_;
}

void ProductFormView::selectorTitle(ui::Button& button, const std::string& title, gfx::Color color) {
    setButtonTitle(button, title, color, gfx::Font::boldSystem(15));
}

std::shared_ptr<ui::Button> ProductFormView::makeSelector(const std::string& title, gfx::Color color,
                                                          std::function<void()> action) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setBackgroundImage(gfx::Image::named("checkbox.png"), ui::ControlState::Normal);
    selectorTitle(*button, title, color);
    button->addTarget(this, [action = std::move(action)](ui::Control*) { action(); },
                      ui::ControlEvents::TouchUpInside);
    holdTarget(button);
    return button;
}

void ProductFormView::addButtons(const std::string& okTitle, std::function<void()> ok, const std::string& resetTitle,
                                 std::function<void()> reset) {
    auto bottom = [this](const char* image, const std::string& title, std::function<void()> action) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setBackgroundImage(gfx::Image::named(image), ui::ControlState::Normal);
        setButtonTitle(*button, title, gfx::Color::whiteColor());
        button->addTarget(this, [action = std::move(action)](ui::Control*) { action(); },
                          ui::ControlEvents::TouchUpInside);
        holdTarget(button);
        backgroundView_->addSubview(button);
        return button;
    };
    ok_ = bottom("btn_bs.png", okTitle, std::move(ok));
    reset_ = bottom("btn_back.png", resetTitle, std::move(reset));
    setNeedsLayout();
}

void ProductFormView::holdTarget(std::shared_ptr<ui::Control> control) {
    targets_.push_back(std::move(control));
}

std::string ProductFormView::valueText(const std::string& field) const {
    auto it = values_.find(field);
    return it == values_.end() ? std::string() : it->second->text();
}

void ProductFormView::layoutSubviews() {
    SMTradeBaseView::layoutSubviews();
    // ok_ is set by addButtons, which also asks for a new layout, so rows added before it are
    // placed in one go.
    if (!ok_) return;
    // The current y is kept, so a layout pass while the keyboard is up does not undo the lift.
    backgroundView_->setFrame({0, backgroundView_->frame().y(), bounds().width(), bounds().height()});
    layoutRows(bounds().size);
}

void ProductFormView::layoutRows(const gfx::Size& size) {
    hvrForm::layout(size, labels_, fields_, *ok_, *reset_);
}

// ---- Typing --------------------------------------------------------------------------------

bool ProductFormView::shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange, const std::string& text) {
    // Deletions and the return key pass for whichever field is edited; other text is accepted in
    // the form's input alone.
    if (text.empty() || text.back() == '\n') return true;
    return &field == input_.get() && hvrForm::acceptsQuantityEdit(text);
}

void ProductFormView::textFieldDidBeginEditing(ui::TextField& field) {
    if (&field == input_.get()) liftForKeyboard(*backgroundView_, lift_);
}

void ProductFormView::endEditing() {
    if (input_) input_->resignFirstResponder();
    dropFromKeyboard();
}

bool ProductFormView::textFieldShouldReturn(ui::TextField&) {
    endEditing();
    return true;
}

// ---- Choosers ------------------------------------------------------------------------------

void ProductFormView::showAccountSheet(int tag, std::function<void(int)> onChoice) {
    // Items follow the order of accounts(), so the row handed to onChoice is an index into that
    // list. A negative row means no choice and is dropped.
    std::vector<std::string> items;
    for (const auto& account : accounts()) items.push_back(accountTitle(account));
    showListSheet(tag, "选择股东账户", items, [onChoice = std::move(onChoice)](int row) {
        if (row >= 0) onChoice(row);
    });
}

// ---- Queries and the order -----------------------------------------------------------------

void ProductFormView::querySilently(const std::string& key, const TradeRequestText& text,
                                    std::function<void(const ZELTCRS::List&)> onReply) {
    TradeRequester::Options silent;
    // The empty handler stands in for a failure message: a failed query shows the user nothing,
    // and the form keeps what it had.
    silent.onFailure = [](const std::string&) {};
    requests().send(key, TradeNetwork::kQueryTries, text, std::move(onReply), silent);
}

bool ProductFormView::refuse(const std::optional<std::string>& problem) {
    if (problem) showAlertMsg(TradeAlerts::kTipTitle, *problem, std::string());
    return problem.has_value();
}

void ProductFormView::confirmOrder(const std::string& title, const std::string& message, int tag) {
    showConfirmAlert(title, message, "确认", kConfirmRed);
    // The tag can be set just after the alert has been created, and it is what lets the subclass
    // tell this answer from others.
    if (auto* alert = m_baseAlert()) alert->setTag(tag);
}

void ProductFormView::tell(const std::string& message, int tag) {
    showAlertMsg(TradeAlerts::kTipTitle, message, std::string());
    // A tag of 0 means no follow-up, and the alert's own tag is left alone.
    if (auto* alert = m_baseAlert(); alert && tag != 0) alert->setTag(tag);
}

void ProductFormView::sendOrder(const std::string& key, const TradeRequestText& text, TradeSubmitTeller tell,
                                std::function<void(const ZELTCRS::List&)> onReply) {
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    requests().submit(key, confirmedNote(orderCheckIn(), std::move(tell)), text, std::move(onReply), options);
}

void ProductFormView::sendNumberedOrder(const std::string& key, const TradeRequestText& text,
                                        const std::string& numberField, MissingNumber missing,
                                        std::string words, int tag) {
    // Judges the reply. No first row means the outcome is unknown; so does an absent number field
    // under OutcomeUnknown. Otherwise the order counts as accepted and the number follows the
    // words. With an empty numberField the row alone decides. The captures are copies because the
    // reply arrives after this function has returned.
    const TradeSubmitTeller tell = [numberField, missing,
                                    words](const ZELTCRS::List& sets) -> TradeSubmitAnswer {
        ZELTCRS* set = trade::setAt(sets, 0);
        const bool row = set && set->fetchFirst();
        // Testing row first matters, as set may be null here.
        const bool numberMissing = row && !numberField.empty() && set->fieldsIndexWithName(numberField) < 0;
        if (!row || (numberMissing && missing == MissingNumber::OutcomeUnknown))
            return {TradeAlerts::kTipTitle, kProductOutcomeUnknown, false};
        return {TradeAlerts::kTipTitle,
                words + (numberField.empty() ? std::string() : set->toStringWithFieldName(numberField)),
                true};
    };
    // The same teller goes to sendOrder and to tellAnswer below, so both judge a reply by one
    // rule.
    sendOrder(key, text, tell, [this, key, tell, tag](const ZELTCRS::List& sets) {
        // An unknown outcome leaves before the tag is set, so the subclass does not treat the
        // alert as a finished order.
        if (!tellAnswer(key, tell, sets).known) return;
        if (auto* alert = m_baseAlert(); alert && tag != 0) alert->setTag(tag);
    });
}
