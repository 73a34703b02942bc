#pragma once

#include <memory>
#include <string>

#include "trade/fund/econtract/EContractProcessBaseView.h"
#include "trade/fund/econtract/RiskQuestionList.h"

namespace ui {
class Button;
class TableView;
class TextView;
} // namespace ui

// The wizard's risk step. Type 0 "风险承受能力测评": the questionnaire
// (500/160, answers 500/161), then the counter matches the customer's risk
// level against the fund (500/244). Type 1 "签署客户投资确认书": only the
// match. A match ends the step; a mismatch shows the counter's risk notice
// and confirmation texts, and "接受" then ends it.
class EContractProcessRiskView : public EContractProcessBaseView {
public:
    static constexpr int kTypeRiskTest = 0;
    static constexpr int kTypeConfirmation = 1;
    // m_bState
    static constexpr int kStateIntroduction = 0;
    static constexpr int kStateQuestions = 1;
    static constexpr int kStateConfirmation = 3;

    EContractProcessRiskView(const gfx::Rect& frame, int type);
    ~EContractProcessRiskView() override;

    void setFrame(const gfx::Rect& frame) override;
    void prepareSomething() override;
    // "接受": the questions (state 0) or the end of the step (state 3).
    void startTest();
    // "提交": the answers, once every question is answered.
    void riskTestSubmit();
    void resetSelectArray() { list_->resetSelections(); }

    std::string ofcode, ofname, tacode;

    int type() const { return type_; }
    int m_bState() const { return state_; }
    RiskQuestionList& questions() const { return *list_; }
    ui::View& m_descriptView() const { return *descriptView_; }
    ui::TextView& m_testTextView() const { return *textView_; }
    ui::View& m_questionFullView() const { return *questionFullView_; }
    ui::Button& m_startBtnView() const { return *startBtn_; }
    ui::Button& m_questionBtnView() const { return *questionBtn_; }

private:
    void sendMatch();
    void readMatch(const ZELTCRS::List& sets);
    void showText(const std::string& text, int state);

    int type_;
    int state_ = kStateIntroduction;
    std::shared_ptr<ui::View> descriptView_, questionFullView_;
    std::shared_ptr<ui::TextView> textView_;
    std::shared_ptr<ui::TableView> questionView_;
    std::shared_ptr<ui::Button> startBtn_, questionBtn_;
    std::unique_ptr<RiskQuestionList> list_;
};
