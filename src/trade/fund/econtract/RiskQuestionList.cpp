/*
 * Keeps the questions and the chosen options in two parallel vectors and serves the table from
 * them. load replaces both; choose stores an option and reloads the table, which then asks for new
 * cells and draws the radio marks from the stored choice. Submission reads the same vectors
 * through firstUnanswered and answerText. Option rows are shifted by one against the option
 * indexes because row 0 holds the question, and -1 stands for no choice.
 */
#include "trade/fund/econtract/RiskQuestionList.h"

#include <algorithm>

#include "gfx/Image.h"
#include "kit/ZELTCRS.h"
#include "trade/framework/TradeDataBase.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"

namespace {

constexpr int kLabelLines = 10;

// Counts UTF-8 characters by skipping continuation bytes, whose top bits are 10: "第1题" has 7 bytes
// and counts as 3.
int characters(const std::string& text) {
    return int(std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string trimmed(const std::string& text) {
    const char* space = " \t\r\n";
    const auto first = text.find_first_not_of(space);
    // Text of blanks alone ends here, so the search from the end below always finds a character.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

} // namespace

RiskQuestionList::RiskQuestionList(ui::TableView& table) : table_(table) {
    table_.setDataSource(this);
    table_.setDelegate(this);
}

// The table is held by reference and must outlive this object; clearing both pointers keeps it
// from calling a destroyed list.
RiskQuestionList::~RiskQuestionList() {
    table_.setDataSource(nullptr);
    table_.setDelegate(nullptr);
}

void RiskQuestionList::load(const std::vector<std::shared_ptr<ZELTCRS>>& sets) {
    questions_ = sets.empty() ? std::vector<SurveyQuestion>{} : SurveyAnswerString::groupQuestions(*sets[0]);
    // Must follow the assignment, since the choices are sized by the new questions. The table is
    // not reloaded here; that is left to the caller.
    resetSelections();
}

void RiskQuestionList::choose(ui::IndexPath path) {
    // Done even for a question row, so no highlight stays behind; the radio mark alone shows the
    // choice.
    table_.deselectRowAtIndexPath(path, false);
    if (path.row < 1 || path.section < 0 || std::size_t(path.section) >= questions_.size()) return;
    if (std::size_t(path.row - 1) >= questions_[std::size_t(path.section)].options.size()) return;
    // Row 3 stores option 2. The slot holds one number, so a new tap replaces the earlier choice.
    selections_[std::size_t(path.section)] = path.row - 1;
    table_.reloadData();
}

// A path outside the questions or options gives an empty string. Only option text is trimmed; a
// question is returned as received.
std::string RiskQuestionList::textAt(ui::IndexPath path) const {
    if (path.section < 0 || std::size_t(path.section) >= questions_.size() || path.row < 0) return {};
    const auto& question = questions_[std::size_t(path.section)];
    if (path.row == 0) return question.colText;
    const std::size_t option = std::size_t(path.row - 1);
    return option < question.options.size() ? trimmed(question.options[option].cellText) : std::string();
}

// Choices of {0, -1, 2} give 2. No result means no slot is left at -1.
std::optional<int> RiskQuestionList::firstUnanswered() const {
    for (std::size_t i = 0; i < selections_.size(); ++i)
        if (selections_[i] < 0) return int(i + 1);
    return std::nullopt;
}

std::string RiskQuestionList::answerText() const {
    const std::string fundid = TradeDataBase::sharedInstance().getFundidFromErString().value_or("");
    return SurveyAnswerString::text(fundid, questions_, selections_);
}

void RiskQuestionList::scrollToTop() {
    // A question without options has no rows, so row 0 of the first section exists only under this
    // condition.
    if (!questions_.empty() && !questions_.front().options.empty())
        table_.scrollToRowAtIndexPath({0, 0}, ui::TableViewScrollPosition::Top, false);
}

int RiskQuestionList::numberOfRowsInSection(ui::TableView&, int section) {
    if (section < 0 || std::size_t(section) >= questions_.size()) return 0;
    const auto& options = questions_[std::size_t(section)].options;
    // Four options give five rows, the question included.
    return options.empty() ? 0 : int(options.size()) + 1;
}

// A line of 22 points for every 17 characters of a question (16 of an
// option), as many as its label shows: a longer text is cut with "…", its
// row no taller.
double RiskQuestionList::labelHeight(ui::IndexPath path) const {
    // A question of 40 characters gives 40 / 17 = 2 and a height of 30 + 44 = 74. From 153
    // characters on, the factor stays at 9 and the height at 228.
    const int n = characters(textAt(path));
    return 30 + 22 * std::min(n / (path.row == 0 ? 17 : 16), kLabelLines - 1);
}

std::optional<double> RiskQuestionList::heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) {
    if (path.section < 0 || std::size_t(path.section) >= questions_.size()) return 30;
    // The label starts 1 point down, so the 2 extra points leave 1 above and 1 below it.
    return labelHeight(path) + 2;
}

std::shared_ptr<ui::TableViewCell> RiskQuestionList::cellForRowAtIndexPath(ui::TableView& table, ui::IndexPath path) {
    // A new cell is made for each call, so no label or radio mark of another row can linger in it.
    auto cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "survey");
    const int w = int(table.bounds().width());
    auto label = ui::View::create<ui::Label>();
    label->setNumberOfLines(kLabelLines);
    label->setLineBreakMode(ui::LineBreakMode::WordWrap);
    label->setBackgroundColor(gfx::Color::clear());
    label->setText(textAt(path));
    if (path.row == 0) {
        cell->contentView().setBackgroundColor(gfx::Color::black());
        label->setTextColor(gfx::Color::whiteColor());
        label->setFrame({double(w / 20 + 10), 1, double(9 * w / 10 - 20), labelHeight(path)});
    } else {
        label->setTextColor(gfx::Color::black());
        // At width 320 the radio covers x 16 to 46, where this label starts. It is 248 wide and
        // ends at 294, the same right edge as the question's label.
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
