#pragma once

#include <memory>
#include <vector>

#include "trade/framework/SMTradeBaseView.h"
#include "trade/fund/SurveyAnswerString.h"
#include "ui/TableView.h"

namespace ui {
class Button;
class TextView;
} // namespace ui

// The risk-tolerance questionnaire: a fixed introduction with "接受", then
// the counter's questions (500/160), one answer each, sent with "提交"
// (500/161) as the survey answer text.
class FundRiskTestView : public SMTradeBaseView, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    explicit FundRiskTestView(const gfx::Rect& frame);
    ~FundRiskTestView() override;

    void setTradeFrame(const gfx::Rect& frame) override;
    void prepareSomething() override { clearView(); }

    void startTest();
    void riskTestSubmit();
    void resetSelectArray();
    void clearView();
    // Row 0 of a section is its question, row r its option r - 1 (trimmed).
    std::string getTextInIndexPath(ui::IndexPath path) const;
    // Taps an option row (row >= 1) of a question.
    void chooseRow(ui::IndexPath path);

    int m_bState() const { return state_; }
    const std::vector<SurveyQuestion>& dataArray() const { return questions_; }
    const std::vector<int>& selectIndexArray() const { return selections_; }
    ui::View& m_descriptView() const { return *descriptView_; }
    ui::View& m_questionFullView() const { return *questionFullView_; }
    ui::TableView& m_questionView() const { return *questionView_; }
    ui::Button& m_startBtnView() const { return *startBtn_; }
    ui::Button& m_questionBtnView() const { return *questionBtn_; }

    static const char* introduction();

    // Table
    int numberOfSectionsInTableView(ui::TableView&) override { return int(questions_.size()); }
    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView&, ui::IndexPath path) override;
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath path) override { chooseRow(path); }

private:
    void showQuestions(bool scrollToTop);
    double labelHeight(ui::IndexPath path) const;

    std::vector<SurveyQuestion> questions_;
    std::vector<int> selections_;
    int state_ = 0;
    std::shared_ptr<ui::View> descriptView_, questionFullView_;
    std::shared_ptr<ui::TextView> textView_;
    std::shared_ptr<ui::TableView> questionView_;
    std::shared_ptr<ui::Button> startBtn_, questionBtn_;
};
