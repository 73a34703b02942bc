/*
 * Shows a survey as a grouped table, gathers one choice per question and runs the two requests
 * that decide the outcome. setDataArray has to come first, since it sizes selectIndexArray_, which
 * the radios, choose and okClick share. okClick submits the answers, answered asks for the grade
 * once they are acknowledged, and graded or failed shows the result. The decision travels in that
 * alert's tag: apart from "取消", the page reports to its delegate only when a tagged alert is
 * closed.
 */
#include "trade/stock/DelistingPermissionRiskView.h"

#include <algorithm>

#include "gfx/Image.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace {

// Cuts blanks at both ends; a text of blanks alone gives an empty string. For "  A. yes\n" the
// first kept index is 2 and the last 7, so 7 - 2 + 1 = 6 bytes remain.
std::string trimmed(const std::string& text) {
    const char* blanks = " \t\r\n";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// Shared by the label's line limit and labelHeight, so a row is never taller than the text its
// label can show.
constexpr std::size_t kLabelLines = 10;

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx. "第1题" has 7
// bytes but counts as 3; a byte count would make Chinese rows far too tall.
std::size_t characters(const std::string& text) {
    std::size_t n = 0;
    for (unsigned char c : text) n += (c & 0xC0) != 0x80;
    return n;
}

} // namespace

DelistingPermissionRiskView::DelistingPermissionRiskView(const gfx::Rect& frame)
    : DelistingPermissionBaseView(frame, "提交") {
    questionView_ = ui::View::create<ui::TableView>(gfx::Rect{0, 0, frame.width(), frame.height() - 40},
                                                    ui::TableViewStyle::Grouped);
    questionView_->setBackgroundColor(gfx::Color::black());
    questionView_->setDataSource(this);
    questionView_->setDelegate(this);
    addSubview(questionView_);
}

DelistingPermissionRiskView::~DelistingPermissionRiskView() {
    questionView_->setDataSource(nullptr);
    questionView_->setDelegate(nullptr);
}

void DelistingPermissionRiskView::setDataArray(std::shared_ptr<const std::vector<SurveyQuestion>> questions,
                                               const std::string& surverySn) {
    // Without questions the survey already shown stays, with its choices.
    if (!questions) return;
    // The order matters: resetSelectArray takes its size from dataArray_, and the reloaded cells
    // read both.
    dataArray_ = std::move(questions);
    surverySn_ = surverySn;
    resetSelectArray();
    questionView_->reloadData();
}

// Gives an empty list before a survey is set, so callers need no null test. The list is static
// because a reference to it is returned.
const std::vector<SurveyQuestion>& DelistingPermissionRiskView::dataArray() const {
    static const std::vector<SurveyQuestion> none;
    return dataArray_ ? *dataArray_ : none;
}

void DelistingPermissionRiskView::resetSelectArray() {
    // -1 marks a question as unanswered; okClick looks for it.
    selectIndexArray_.assign(dataArray().size(), -1);
}

// ---- Table -----------------------------------------------------------------------------

int DelistingPermissionRiskView::numberOfSectionsInTableView(ui::TableView&) {
    return int(dataArray().size());
}

int DelistingPermissionRiskView::numberOfRowsInSection(ui::TableView&, int section) {
    if (section < 0 || section >= int(dataArray().size())) return 0;
    const auto& options = dataArray()[std::size_t(section)].options;
    // Row 0 is the question and the options follow, so three options make four rows. Option
    // indexes are therefore the row less one wherever a row is turned into a choice.
    return options.empty() ? 0 : int(options.size()) + 1;
}

std::string DelistingPermissionRiskView::rowText(ui::IndexPath at) const {
    if (at.section < 0 || at.section >= int(dataArray().size())) return std::string();
    const auto& q = dataArray()[std::size_t(at.section)];
    if (at.row == 0) return q.colText;
    if (at.row - 1 >= int(q.options.size())) return std::string();
    return trimmed(q.options[std::size_t(at.row - 1)].cellText);
}

// A line of 22 points for every 17 characters of a question (16 of an
// answer), as many as its label shows: a longer text is cut with "…", its
// row no taller.
double DelistingPermissionRiskView::labelHeight(const std::string& text, bool isQuestion) {
    // The division drops the remainder: a question of 40 characters gives 40 / 17 = 2 and a height
    // of 74. One of 200 gives 11, held to 9, so the height stops at 228.
    return 30 + 22 * double(std::min(characters(text) / (isQuestion ? 17 : 16), kLabelLines - 1));
}

std::optional<double> DelistingPermissionRiskView::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath at) {
    if (at.section < 0 || at.section >= int(dataArray().size())) return 30.0;
    // The two extra points leave one above the label, which starts at y = 1, and one below it.
    return labelHeight(rowText(at), at.row == 0) + 2;
}

std::shared_ptr<ui::TableViewCell> DelistingPermissionRiskView::cellForRowAtIndexPath(ui::TableView&,
                                                                                      ui::IndexPath at) {
    // Rows are built afresh: their label heights follow their texts.
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "RiskCell");
    const int w = int(bounds().width());
    const bool question = at.row == 0;
    const std::string text = rowText(at);
    const double height = labelHeight(text, question);
    // Both labels end at the same right edge, the option's starting 20 points further in to clear
    // the radio. At a width of 320 the question runs from 26 to 294 and the option from 46 to 294,
    // where the radio covers 16 to 46.
    auto label = question ? ui::View::create<ui::Label>(gfx::Rect{double(w / 20 + 10), 1, double(9 * w / 10 - 20), height})
                          : ui::View::create<ui::Label>(gfx::Rect{double(w / 20 + 30), 1, double(9 * w / 10 - 40), height});
    label->setText(text);
    label->setNumberOfLines(int(kLabelLines));
    label->setBackgroundColor(gfx::Color::clear());
    label->setFont(gfx::Font::system(15));
    if (question) {
        label->setTextColor(gfx::Color::whiteColor());
        cell->setBackgroundColor(gfx::Color::black());
    } else {
        label->setTextColor(gfx::Color::black());
        const bool on = at.section < int(selectIndexArray_.size()) && selectIndexArray_[std::size_t(at.section)] == at.row - 1;
        auto radio = ui::View::create<ui::ImageView>(gfx::Image::named(on ? "singleOn.png" : "singleOff.png"));
        radio->setFrame({double(w / 20), 1, 30, 30});
        cell->contentView().addSubview(radio);
    }
    cell->contentView().addSubview(label);
    return cell;
}

void DelistingPermissionRiskView::didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath at) {
    tableView.deselectRowAtIndexPath(at, false);
    // A tap on the question's own row chooses nothing.
    if (at.row > 0) choose(at.section, at.row - 1);
}

void DelistingPermissionRiskView::choose(int question, int option) {
    if (question < 0 || question >= int(selectIndexArray_.size())) return;
    // One slot per question, so a new choice replaces the earlier one; the reload redraws the
    // radios to match.
    selectIndexArray_[std::size_t(question)] = option;
    questionView_->reloadData();
}

// ---- Submit and grade ------------------------------------------------------------------

void DelistingPermissionRiskView::okClick() {
    // Stops at the first unanswered question and names it counting from one: index 2 is reported
    // as question 3.
    for (std::size_t i = 0; i < selectIndexArray_.size(); ++i)
        if (selectIndexArray_[i] < 0)
            return showAlertMsg(TradeAlerts::kTipTitle, "第" + std::to_string(i + 1) + "道题未答,请完成答题后提交",
                                std::string());
    // A survey without questions or number has nothing the counter could grade.
    if (dataArray().empty() || surverySn_.empty())
        return showAlertMsg(TradeAlerts::kTipTitle, "测评问卷有误,请取消后重试", std::string());
    auto& db = TradeDataBase::sharedInstance();
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    options.onFailure = [this](const std::string& message) { failed(message); };
    // Taken, the grade that follows is the page's; without the page the
    // customer hears that the answers went.
    const std::string what = "操作类别:提交风险测评答卷\n问卷编号:" + surverySn_;
    // The answers go through submit, with a text for an unknown outcome, because they change what
    // the counter holds. The grade is only a query and goes through send.
    requests().submit(
        kAnswersKey, {what, "", trade::recordAnswer(what + "\n已提交", kUnknownResult)},
        TradeRequestText()
            .functions(500, 161)
            .session()
            .pair("survey_sn", surverySn_)
            .pair("count", std::int64_t(dataArray().size()))
            .pair("ans", SurveyAnswerString::text(db.getFundidFromErString().value_or(""), dataArray(),
                                                  selectIndexArray_)),
        [this](const ZELTCRS::List& sets) { answered(sets); }, options);
}

void DelistingPermissionRiskView::answered(const ZELTCRS::List& sets) {
    ZELTCRS* set = trade::setAt(sets, 0);
    // A first record in the first set is the acknowledgement; its fields are not read.
    if (set && set->fetchFirst()) {
        sendGrade();
    } else {
        // Without the acknowledgement the answers may or may not be held.
        showOutcomeUnknown(kAnswersKey, kUnknownResult);
    }
}

void DelistingPermissionRiskView::sendGrade() {
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    options.onFailure = [this](const std::string& message) { failed(message); };
    // Names the same survey number as the answers just submitted, so surverySn_ must not change
    // between the two requests.
    requests().send(kGradeKey, TradeNetwork::kQueryTries,
                    TradeRequestText()
                        .functions(500, 175, true)
                        .session()
                        .pair("trdacct_excls", TradeDataBase::sharedInstance().singleflag())
                        .pair("stkbd", "00")
                        .pair("cust_agmt_type", "L")
                        .pair("survey_sn", surverySn_)
                        .pair("qryflag", "0")
                        .pair("count", "1000")
                        .pair("poststr", ""),
                    [this](const ZELTCRS::List& sets) { graded(sets); }, options);
}

void DelistingPermissionRiskView::graded(const ZELTCRS::List& sets) {
    ZELTCRS* set = trade::setAt(sets, 0);
    // No grade is no grant.
    if (!set || !set->fetchFirst()) return failed("未取得测评结果,请稍后重试");
    // Go by the value, not by the field's name: "1" is the branch that declines and shows the
    // reason given, while the branch below shows the score and leads to acceptance.
    if (set->toStringWithFieldName("isOK") == "1") {
        showAlertMsg("测评结果", set->toStringWithFieldName("reason"), std::string());
        if (auto* alert = m_baseAlert()) alert->setTag(kDeclinedTag);
        return;
    }
    showAlertMsg("测评结果",
                 "内容：您本次测评的得分为：" + set->toStringWithFieldName("survey_score") + "，评级级别为：" +
                     set->toStringWithFieldName("rating_lvl_name"),
                 std::string());
    // Only marks the alert; the delegate hears of the acceptance from alertView, after the
    // customer has seen the score.
    if (auto* alert = m_baseAlert()) alert->setTag(kAcceptedTag);
}

// Used for failures of both requests and for a missing grade. The page stays up until the message
// is closed, then declines.
void DelistingPermissionRiskView::failed(const std::string& message) {
    showAlertMsg(TradeAlerts::kErrorTitle, message, std::string());
    if (auto* alert = m_baseAlert()) alert->setTag(kDeclinedTag);
}

void DelistingPermissionRiskView::alertView(ui::AlertView& alert, int buttonIndex) {
    // Acceptance needs button 0, while a declined alert declines whichever button closes it. The
    // alert about an unanswered question gets neither tag, so closing it leaves the page open with
    // its choices.
    if (alert.tag() == kAcceptedTag && buttonIndex == 0) complete(true);
    else if (alert.tag() == kDeclinedTag) complete(false);
}
