#include "trade/fund/econtract/FundRiskTestView.h"

#include <algorithm>

#include "gfx/Image.h"
#include "kit/ZELTCRS.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/fund/econtract/EContractRequests.h"
#include "trade/framework/TradeRequestText.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"
#include "ui/TextView.h"

namespace {

constexpr const char* kQuestionsKey = "TestRequestTestInfo";
constexpr const char* kAnswersKey = "TestRequestUp";

int characters(const std::string& text) {
    return int(std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string trimmed(const std::string& text) {
    const char* space = " \t\r\n";
    const auto first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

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
    if (startBtn_) startBtn_->removeTarget(this);
    if (questionBtn_) questionBtn_->removeTarget(this);
    if (questionView_) {
        questionView_->setDataSource(nullptr);
        questionView_->setDelegate(nullptr);
    }
}

void FundRiskTestView::setTradeFrame(const gfx::Rect& frame) {
    setFrame(frame);
    const double w = frame.width(), h = frame.height();
    setBackgroundColor(gfx::Color::whiteColor());
    auto button = [&](const char* title, void (FundRiskTestView::*action)()) {
        auto made = ui::Button::buttonWithType(ui::ButtonType::Custom);
        made->setBackgroundImage(gfx::Image::named("btn_bs.png"), ui::ControlState::Normal);
        setButtonTitle(*made, title, gfx::Color::whiteColor(), gfx::Font::boldSystem(16));
        made->addTarget(this, action, ui::ControlEvents::TouchUpInside);
        return made;
    };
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
        questionView_->setDataSource(this);
        questionView_->setDelegate(this);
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
    startBtn_->setFrame({w / 2 - 50, h - 35, 100, 30});
    questionBtn_->setFrame({w / 2 - 50, h - 35, 100, 30});
}

void FundRiskTestView::clearView() {
    descriptView_->setHidden(false);
    questionFullView_->setHidden(true);
    state_ = 0;
}

void FundRiskTestView::resetSelectArray() { selections_.assign(questions_.size(), -1); }

void FundRiskTestView::showQuestions(bool scrollToTop) {
    state_ = 1;
    descriptView_->setHidden(true);
    questionFullView_->setHidden(false);
    resetSelectArray();
    questionView_->reloadData();
    if (scrollToTop && !questions_.empty() && !questions_.front().options.empty())
        questionView_->scrollToRowAtIndexPath({0, 0}, ui::TableViewScrollPosition::Top, false);
}

void FundRiskTestView::startTest() {
    if (!questions_.empty()) return showQuestions(true);
    requests().send(kQuestionsKey, TradeNetwork::kQueryTries, TradeRequestText().functions(500, 160).session(),
                    [this](const ZELTCRS::List& sets) {
                        questions_ = sets.empty() ? std::vector<SurveyQuestion>{}
                                                  : SurveyAnswerString::groupQuestions(*sets[0]);
                        showQuestions(false);
                    },
                    fullWidthBrackets());
}

void FundRiskTestView::riskTestSubmit() {
    for (std::size_t i = 0; i < selections_.size(); ++i)
        if (selections_[i] < 0)
            return showAlertMsg("温馨提示", "第" + std::to_string(i + 1) + "道题未答,请完成答题后提交", std::string());
    const std::string fundid = TradeDataBase::sharedInstance().getFundidFromErString().value_or("");
    const std::string answers = SurveyAnswerString::text(fundid, questions_, selections_);
    requests().send(kAnswersKey, TradeNetwork::kSubmitTries,
                    TradeRequestText()
                        .functions(500, 161)
                        .session()
                        .pair("count", std::int64_t(questions_.size()))
                        .pair("ans", answers),
                    [this](const ZELTCRS::List&) {
                        showAlertMsg("温馨提示", "风险测评已提交，请在风险测评查询菜单中查询结果！", std::string());
                        clearView();
                    },
                    fullWidthBrackets());
}

std::string FundRiskTestView::getTextInIndexPath(ui::IndexPath path) const {
    if (path.section < 0 || std::size_t(path.section) >= questions_.size() || path.row < 0) return {};
    const auto& question = questions_[std::size_t(path.section)];
    if (path.row == 0) return question.colText;
    const std::size_t option = std::size_t(path.row - 1);
    return option < question.options.size() ? trimmed(question.options[option].cellText) : std::string();
}

void FundRiskTestView::chooseRow(ui::IndexPath path) {
    questionView_->deselectRowAtIndexPath(path, false);
    if (path.row < 1 || path.section < 0 || std::size_t(path.section) >= questions_.size()) return;
    if (std::size_t(path.row - 1) >= questions_[std::size_t(path.section)].options.size()) return;
    selections_[std::size_t(path.section)] = path.row - 1;
    questionView_->reloadData();
}

int FundRiskTestView::numberOfRowsInSection(ui::TableView&, int section) {
    if (section < 0 || std::size_t(section) >= questions_.size()) return 0;
    const auto& options = questions_[std::size_t(section)].options;
    return options.empty() ? 0 : int(options.size()) + 1;
}

double FundRiskTestView::labelHeight(ui::IndexPath path) const {
    const int n = characters(getTextInIndexPath(path));
    return path.row == 0 ? 30 + 22 * (n / 17) : 30 + 22 * (n / 16);
}

std::optional<double> FundRiskTestView::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
    if (path.section < 0 || std::size_t(path.section) >= questions_.size()) return 30;
    return labelHeight(path) + 2;
}

std::shared_ptr<ui::TableViewCell> FundRiskTestView::cellForRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "survey");
    const int w = int(bounds().width());
    auto label = ui::View::create<ui::Label>();
    label->setNumberOfLines(10);
    label->setLineBreakMode(ui::LineBreakMode::WordWrap);
    label->setBackgroundColor(gfx::Color::clear());
    label->setText(getTextInIndexPath(path));
    if (path.row == 0) {
        cell->contentView().setBackgroundColor(gfx::Color::black());
        label->setTextColor(gfx::Color::whiteColor());
        label->setFrame({double(w / 20 + 10), 1, double(9 * w / 10 - 20), labelHeight(path)});
    } else {
        label->setTextColor(gfx::Color::black());
        label->setFrame({double(w / 20 + 30), 1, double(9 * w / 10 - 40), labelHeight(path)});
        const bool chosen = std::size_t(path.section) < selections_.size() &&
                            selections_[std::size_t(path.section)] == path.row - 1;
        auto radio = ui::View::create<ui::ImageView>(gfx::Image::named(chosen ? "singleOn.png" : "singleOff.png"));
        radio->setFrame({double(w / 20), 1, 30, 30});
        cell->contentView().addSubview(radio);
    }
    cell->contentView().addSubview(label);
    return cell;
}
