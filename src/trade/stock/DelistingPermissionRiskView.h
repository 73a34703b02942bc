#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "trade/fund/SurveyAnswerString.h"
#include "trade/stock/DelistingPermissionBaseView.h"
#include "ui/TableView.h"

// The risk survey of a permission: one section per question, one radio row
// per option. "提交" sends the answers (500/161) and asks for the grade
// (500/175); the survey is accepted once the grade's alert is closed, and
// declined on any failure or when the grade says the customer does not fit.
class DelistingPermissionRiskView : public DelistingPermissionBaseView,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate {
public:
    static constexpr const char* kAnswersKey = "TestRequestUp";
    static constexpr const char* kGradeKey = "TestRequestMatch";
    static constexpr int kAcceptedTag = 200;
    static constexpr int kDeclinedTag = 201;
    // An answers reply that does not say what the counter did.
    static constexpr const char* kUnknownResult =
        "测评答卷提交结果未知，可再次提交以取得测评结果，或放弃本次开通";

    explicit DelistingPermissionRiskView(const gfx::Rect& frame);
    ~DelistingPermissionRiskView() override;

    // The questions are kept as given (shared, not copied).
    void setDataArray(std::shared_ptr<const std::vector<SurveyQuestion>> questions, const std::string& surverySn);
    void resetSelectArray();
    void okClick() override;
    // A choice, as a tap on the option's row would make it.
    void choose(int question, int option);

    const std::vector<int>& selectIndexArray() const { return selectIndexArray_; }
    ui::TableView& questionView() const { return *questionView_; }
    // The label frames' heights: 30 + 22 per full 17 (question) or 16 (option) characters.
    static double labelHeight(const std::string& text, bool isQuestion);

    void alertView(ui::AlertView& alert, int buttonIndex) override;

    int numberOfSectionsInTableView(ui::TableView& tableView) override;
    int numberOfRowsInSection(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
    std::optional<double> heightForRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView& tableView, ui::IndexPath indexPath) override;

private:
    std::string rowText(ui::IndexPath indexPath) const;
    void answered(const ZELTCRS::List& sets);
    void sendGrade();
    void graded(const ZELTCRS::List& sets);
    void failed(const std::string& message);

    const std::vector<SurveyQuestion>& dataArray() const;

    std::shared_ptr<const std::vector<SurveyQuestion>> dataArray_;
    std::string surverySn_;
    std::vector<int> selectIndexArray_;
    std::shared_ptr<ui::TableView> questionView_;
};
