/*
 * Takes the customer from an introduction through the questionnaire to the counter's match, or
 * straight to the match for the confirmation type. Two full-size panels share the view and one is
 * visible at a time: a text panel for the introduction and the counter's texts, and a question
 * panel. state_ tells what the text panel's single button means, so it has to change together with
 * the text. Both routes meet in sendMatch(), and readMatch() either ends the step or returns to
 * the text panel for a last acceptance.
 */
#include "trade/fund/econtract/EContractProcessRiskView.h"

#include "gfx/Image.h"
#include "kit/ZELTCRS.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeRequestText.h"
#include "trade/fund/econtract/EContractRequests.h"
#include "trade/fund/econtract/FundRiskTestView.h"
#include "ui/Button.h"
#include "ui/TableView.h"
#include "ui/TextView.h"

namespace {

// The named text of a set's first record ("" without one).
std::string firstValue(const ZELTCRS::List& sets, std::size_t index, const char* name) {
    // The order matters: the index and the pointer are tested before fetchFirst(), which moves to
    // the record the next line reads. Callers cannot tell a missing set from an empty field.
    if (index >= sets.size() || !sets[index] || !sets[index]->fetchFirst()) return {};
    return sets[index]->toStringWithFieldName(name);
}

} // namespace

EContractProcessRiskView::EContractProcessRiskView(const gfx::Rect& frame, int type)
    : EContractProcessBaseView(frame), type_(type) {
    setBackgroundColor(gfx::Color::whiteColor());
    // Both buttons look alike and differ in title and action; the destructor must remove this view
    // as target from each one made here.
    auto button = [&](const char* title, void (EContractProcessRiskView::*action)()) {
        auto made = ui::Button::buttonWithType(ui::ButtonType::Custom);
        made->setBackgroundImage(gfx::Image::named("btn_bs.png"), ui::ControlState::Normal);
        setButtonTitle(*made, title, gfx::Color::whiteColor(), gfx::Font::boldSystem(16));
        made->addTarget(this, action, ui::ControlEvents::TouchUpInside);
        return made;
    };
    descriptView_ = ui::View::create();
    descriptView_->setBackgroundColor(gfx::Color::black());
    textView_ = ui::View::create<ui::TextView>();
    textView_->setEditable(false);
    textView_->setFont(gfx::Font::boldSystem(15));
    textView_->setTextColor(gfx::Color::whiteColor());
    textView_->setBackgroundColor(gfx::Color::black());
    textView_->layer().setCornerRadius(6);
    textView_->layer().setBorderWidth(2);
    descriptView_->addSubview(textView_);
    startBtn_ = button("接受", &EContractProcessRiskView::startTest);
    descriptView_->addSubview(startBtn_);
    addSubview(descriptView_);

    questionFullView_ = ui::View::create();
    questionFullView_->setBackgroundColor(gfx::Color::black());
    questionFullView_->setHidden(true);
    questionView_ = ui::View::create<ui::TableView>(gfx::Rect{}, ui::TableViewStyle::Grouped);
    // The list takes the table by reference, so the table has to be created first. list_ is
    // declared after questionView_ and is therefore destroyed before this view lets go of the
    // table.
    list_ = std::make_unique<RiskQuestionList>(*questionView_);
    questionFullView_->addSubview(questionView_);
    questionBtn_ = button("提交", &EContractProcessRiskView::riskTestSubmit);
    questionFullView_->addSubview(questionBtn_);
    addSubview(questionFullView_);
    // The base constructor cannot reach this class's setFrame(), so the layout is run here, once
    // every child it dereferences exists.
    setFrame(frame);
}

EContractProcessRiskView::~EContractProcessRiskView() {
    startBtn_->removeTarget(this);
    questionBtn_->removeTarget(this);
}

void EContractProcessRiskView::setFrame(const gfx::Rect& frame) {
    EContractProcessBaseView::setFrame(frame);
    // descriptView_ is the first child built and stands for all of them: with no children there is
    // nothing to lay out.
    if (!descriptView_) return;
    const double w = frame.width(), h = frame.height();
    descriptView_->setFrame({0, 0, w, h});
    textView_->setFrame({10, 10, w - 20, h - 60});
    startBtn_->setFrame({w / 2 - 50, h - 45, 100, 40});
    // Both panels get the same area, hidden or not, so switching between them needs no new layout.
    // At h = 400 the table ends at 350 and the button spans 355 to 395.
    questionFullView_->setFrame({0, 0, w, h});
    questionView_->setFrame({0, 0, w, h - 50});
    questionBtn_->setFrame({w / 2 - 50, h - 45, 100, 40});
    if (state_ == kStateQuestions) questionView_->reloadData();
}

void EContractProcessRiskView::prepareSomething() {
    if (type_ == kTypeConfirmation) {
        // "接受" waits for the counter's texts: the step never ends before the match reply.
        state_ = kStateConfirmation;
        startBtn_->setHidden(true);
        sendMatch();
        return;
    }
    showText(FundRiskTestView::introduction(), kStateIntroduction);
}

// Serves the introduction and the counter's texts alike. It also brings back the button that
// prepareSomething() hides while the match is awaited.
void EContractProcessRiskView::showText(const std::string& text, int state) {
    state_ = state;
    textView_->setText(text);
    startBtn_->setHidden(false);
    descriptView_->setHidden(false);
    questionFullView_->setHidden(true);
}

void EContractProcessRiskView::startTest() {
    // In the confirmation type state_ is already kStateConfirmation while the match is pending.
    // Without this test a direct call would complete the step before the counter's texts were
    // shown.
    if (startBtn_->isHidden()) return;
    if (state_ == kStateConfirmation) return processComplete();
    if (state_ != kStateIntroduction) return;
    requests().send("TestRequestTestInfo", TradeNetwork::kQueryTries, TradeRequestText().functions(500, 160).session(),
                    [this](const ZELTCRS::List& sets) {
                        // The questions are loaded before the state changes and the table reloads,
                        // so setFrame() never reloads the table for kStateQuestions ahead of its
                        // data.
                        list_->load(sets);
                        state_ = kStateQuestions;
                        descriptView_->setHidden(true);
                        questionFullView_->setHidden(false);
                        questionView_->reloadData();
                        list_->scrollToTop();
                    },
                    fullWidthBrackets());
}

void EContractProcessRiskView::riskTestSubmit() {
    // The number goes into the message as it is: a result of 3 reads "第3道题未答". Nothing is sent
    // until this check finds no gap.
    if (const auto unanswered = list_->firstUnanswered())
        return showAlertMsg("温馨提示", "第" + std::to_string(*unanswered) + "道题未答,请完成答题后提交", std::string());
    // Submitting the answers does not end the step; its reply starts the match. The question panel
    // stays up until readMatch() decides.
    requests().submit(
        "TestRequestUp", {"操作类别:提交风险测评答卷", "风险测评查询"},
        TradeRequestText()
            .functions(500, 161)
            .session()
            .pair("count", std::int64_t(list_->count()))
            .pair("ans", list_->answerText()),
        [this](const ZELTCRS::List&) { sendMatch(); }, fullWidthBrackets());
}

void EContractProcessRiskView::sendMatch() {
    // ofcode and tacode are public fields read at this moment, so the owner must have set them
    // before the match is sent; for the confirmation type that means before prepareSomething().
    requests().send("TestRequestMatch", TradeNetwork::kQueryTries,
                    TradeRequestText().functions(500, 244).session().pair("ofcode", ofcode).pair("tacode", tacode),
                    [this](const ZELTCRS::List& sets) { readMatch(sets); }, fullWidthBrackets());
}

void EContractProcessRiskView::readMatch(const ZELTCRS::List& sets) {
    // Only "0" counts as a match. A reply without a type gives "" here and is not taken for one.
    if (firstValue(sets, 0, "type") == "0") return processComplete();
    if (sets.size() < 3) return;
    // The two texts are joined with no separator, and a set without a record adds nothing.
    // kStateConfirmation makes the next press of the button end the step.
    showText(firstValue(sets, 1, "fxpys") + firstValue(sets, 2, "khqrs"), kStateConfirmation);
}
