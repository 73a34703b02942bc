#pragma once

#include <memory>
#include <vector>

#include "trade/framework/SMTradeBaseView.h"
#include "trade/fund/econtract/RiskQuestionList.h"
#include "ui/TableView.h"

namespace ui {
class Button;
class TextView;
} // namespace ui

// The risk-tolerance questionnaire: a fixed introduction with "接受", then
// the counter's questions (500/160), one answer each, sent with "提交"
// (500/161) as the survey answer text.
class FundRiskTestView : public SMTradeBaseView {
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
    std::string getTextInIndexPath(ui::IndexPath path) const { return list_->textAt(path); }
    // Taps an option row (row >= 1) of a question.
    void chooseRow(ui::IndexPath path) { list_->choose(path); }

    int m_bState() const { return state_; }
    const std::vector<SurveyQuestion>& dataArray() const { return list_->questions(); }
    const std::vector<int>& selectIndexArray() const { return list_->selections(); }
    ui::View& m_descriptView() const { return *descriptView_; }
    ui::View& m_questionFullView() const { return *questionFullView_; }
    ui::TableView& m_questionView() const { return *questionView_; }
    ui::Button& m_startBtnView() const { return *startBtn_; }
    ui::Button& m_questionBtnView() const { return *questionBtn_; }

    static const char* introduction();

private:
    void showQuestions(bool scrollToTop);

    int state_ = 0;
    std::shared_ptr<ui::View> descriptView_, questionFullView_;
    std::shared_ptr<ui::TextView> textView_;
    std::shared_ptr<ui::TableView> questionView_;
    std::shared_ptr<ui::Button> startBtn_, questionBtn_;
    std::unique_ptr<RiskQuestionList> list_;
};
