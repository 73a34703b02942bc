#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "trade/fund/SurveyAnswerString.h"
#include "ui/TableView.h"

class ZELTCRS;

// The risk questionnaire as a grouped table: one section per question, its
// row 0 the question (white on black), rows 1.. its options with a radio
// mark; one choice per question. The risk pages and the wizard's risk step
// keep one and make it their table's data source and delegate.
class RiskQuestionList : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    explicit RiskQuestionList(ui::TableView& table);
    ~RiskQuestionList() override;

    // The questions of a 500/160 reply's first set (none without one); every
    // choice cleared.
    void load(const std::vector<std::shared_ptr<ZELTCRS>>& sets);
    void resetSelections() { selections_.assign(questions_.size(), -1); }
    // Taps an option row (row >= 1) of a question.
    void choose(ui::IndexPath path);
    // Row 0 of a section is its question, row r its option r - 1 (trimmed).
    std::string textAt(ui::IndexPath path) const;
    // The 1-based number of the first unanswered question.
    std::optional<int> firstUnanswered() const;
    // "count" and "ans" of 500/161 for the session's fund account.
    std::string answerText() const;
    std::size_t count() const { return questions_.size(); }
    // Shows the first question at the top.
    void scrollToTop();

    const std::vector<SurveyQuestion>& questions() const { return questions_; }
    const std::vector<int>& selections() const { return selections_; }

    // Table
    int numberOfSectionsInTableView(ui::TableView&) override { return int(questions_.size()); }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) override;
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) override { choose(path); }

private:
    double labelHeight(ui::IndexPath path) const;

    ui::TableView& table_;
    std::vector<SurveyQuestion> questions_;
    std::vector<int> selections_;
};
