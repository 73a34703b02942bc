/*
 * Switches between two stacked panels, an introduction and a question table, of which one is
 * visible at a time. clearView and showQuestions make the switch and keep state_ at 0 or 1 to
 * match. The first setTradeFrame, called by the constructor, builds both panels, so the other
 * methods can count on them. The questions and choices live in list_, which startTest loads and
 * riskTestSubmit checks and sends. A successful submission leads back to the introduction.
 */
#include "trade/fund/econtract/FundRiskTestView.h"

#include <algorithm>

#include "gfx/Image.h"
#include "kit/ZELTCRS.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/fund/econtract/EContractRequests.h"
#include "trade/framework/TradeRequestText.h"
#include "ui/Button.h"
#include "ui/TextView.h"

namespace {

constexpr const char* kQuestionsKey = "TestRequestTestInfo";
constexpr const char* kAnswersKey = "TestRequestUp";
// Used in the submission's note and in the alert after it, so both give the same words.
constexpr const char* kAnswersTaken = "风险测评已提交，请在风险测评查询菜单中查询结果！";

} // namespace

const char* FundRiskTestView::introduction() {
    return "尊敬的投资者：\n为了便于您了解自身的风险承受能力，选择合适的投资品种，请您填写以下评估问卷，我公司承诺对您的所有个人"
           "资料保密。下列问题可协助评估您对各种投资品种的风险承受能力，您的测试结果不是由任何单个问题决定的，而是通过综合评估得出，"
           "请您根据自身情况认真选择。我们将根据您的评估结果，协助您选择与自身风险承受能力相匹配的金融产品。为了及时了解您的投资风险"
           "承受能力，我们建议您定期评估。\n\n风险提示：证券投资可能获得比较高的投资收益，但也存在比较大的投资风险，请您根据自身的"
           "风险承受能力，审慎作出投资决定。";
}

FundRiskTestView::FundRiskTestView(const gfx::Rect& frame) : SMTradeBaseView(frame) { setTradeFrame(frame); }

FundRiskTestView::~FundRiskTestView() {
    // The buttons are shared with the view tree and hold this page as a raw target.
    if (startBtn_) startBtn_->removeTarget(this);
    if (questionBtn_) questionBtn_->removeTarget(this);
}

void FundRiskTestView::setTradeFrame(const gfx::Rect& frame) {
    setFrame(frame);
    const double w = frame.width(), h = frame.height();
    setBackgroundColor(gfx::Color::whiteColor());
    // Makes a button without a frame; both buttons get theirs at the end of the method.
    auto button = [&](const char* title, void (FundRiskTestView::*action)()) {
        auto made = ui::Button::buttonWithType(ui::ButtonType::Custom);
        made->setBackgroundImage(gfx::Image::named("btn_bs.png"), ui::ControlState::Normal);
        setButtonTitle(*made, title, gfx::Color::whiteColor(), gfx::Font::boldSystem(16));
        made->addTarget(this, action, ui::ControlEvents::TouchUpInside);
        return made;
    };
    // The views are built once. Later calls only place them again, which keeps the questions, the
    // choices and the visible panel.
    if (!descriptView_) {
        descriptView_ = ui::View::create(gfx::Rect{0, 0, w, h});
        descriptView_->setBackgroundColor(gfx::Color::black());
        textView_ = ui::View::create<ui::TextView>(gfx::Rect{10, 0, w - 20, h - 40});
        textView_->setEditable(false);
        textView_->setFont(gfx::Font::boldSystem(15));
        textView_->setTextColor(gfx::Color::whiteColor());
        textView_->setBackgroundColor(gfx::Color::black());
        textView_->layer().setCornerRadius(6);
        textView_->layer().setBorderWidth(2);
        textView_->setText(introduction());
        descriptView_->addSubview(textView_);
        startBtn_ = button("接受", &FundRiskTestView::startTest);
        descriptView_->addSubview(startBtn_);
        addSubview(descriptView_);

        questionFullView_ = ui::View::create(gfx::Rect{0, 0, w, h});
        questionFullView_->setBackgroundColor(gfx::Color::black());
        questionView_ = ui::View::create<ui::TableView>(gfx::Rect{0, 0, w, h - 40}, ui::TableViewStyle::Grouped);
        // The list keeps a reference to this table and detaches from it when destroyed. list_ is
        // declared after questionView_, so it goes first, while the table still exists.
        list_ = std::make_unique<RiskQuestionList>(*questionView_);
        questionFullView_->addSubview(questionView_);
        questionBtn_ = button("提交", &FundRiskTestView::riskTestSubmit);
        questionFullView_->addSubview(questionBtn_);
        addSubview(questionFullView_);
        clearView();
    }
    descriptView_->setFrame({0, 0, w, h});
    textView_->setFrame({10, 0, w - 20, h - 40});
    questionFullView_->setFrame({0, 0, w, h});
    questionView_->setFrame({0, 0, w, h - 40});
    // The button is centred in the 40 points left below the text or table. For 320 by 400 the
    // table ends at 360 and the button covers x 110 to 210 and y 365 to 395.
    startBtn_->setFrame({w / 2 - 50, h - 35, 100, 30});
    questionBtn_->setFrame({w / 2 - 50, h - 35, 100, 30});
}

// Leaves the loaded questions and the choices alone; the choices are cleared when the questions
// are shown again.
void FundRiskTestView::clearView() {
    descriptView_->setHidden(false);
    questionFullView_->setHidden(true);
    state_ = 0;
}

void FundRiskTestView::resetSelectArray() { list_->resetSelections(); }

void FundRiskTestView::showQuestions(bool scrollToTop) {
    state_ = 1;
    descriptView_->setHidden(true);
    questionFullView_->setHidden(false);
    // The choices must be cleared before the reload, which draws the radio marks from them.
    resetSelectArray();
    questionView_->reloadData();
    if (scrollToTop) list_->scrollToTop();
}

void FundRiskTestView::startTest() {
    // Loaded questions are kept and shown again without a query, from the top because the table
    // may still be scrolled to where the last attempt ended. A reply without questions leaves the
    // count at 0, so the next start asks again.
    if (list_->count() > 0) return showQuestions(true);
    requests().send(kQuestionsKey, TradeNetwork::kQueryTries, TradeRequestText().functions(500, 160).session(),
                    [this](const ZELTCRS::List& sets) {
                        list_->load(sets);
                        showQuestions(false);
                    },
                    fullWidthBrackets());
}

void FundRiskTestView::riskTestSubmit() {
    // The number is 1-based for the message: with the second question open it names 2, and nothing
    // is sent.
    if (const auto unanswered = list_->firstUnanswered())
        return showAlertMsg("温馨提示", "第" + std::to_string(*unanswered) + "道题未答,请完成答题后提交", std::string());
    requests().submit(
        kAnswersKey, {"操作类别:提交风险测评答卷", "风险测评查询", trade::fixedAnswer(kAnswersTaken)},
        TradeRequestText()
            .functions(500, 161)
            .session()
            .pair("count", std::int64_t(list_->count()))
            .pair("ans", list_->answerText()),
        [this](const ZELTCRS::List&) {
            showAlertMsg("温馨提示", kAnswersTaken, std::string());
            // Runs only on the reply, so until then the answers stay on screen.
            clearView();
        },
        fullWidthBrackets());
}
