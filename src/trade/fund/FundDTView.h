#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "trade/framework/MenuListView.h"
#include "trade/fund/FundFormView.h"

class UICustomPicker;
namespace ui {
class Button;
class DatePicker;
class Label;
class TextField;
class View;
} // namespace ui

// "基金定投": a regular investment plan. The page opens on the plan
// agreement; once accepted it shows the form: a fund picked from the list
// below (funds open for plans) or typed by its code, the amount per period,
// the debit cycle (monthly on days 1 to 26, weekly Monday to Friday) and
// day, the start and end dates; the confirmation sends the one-try
// application (500/61, action "A") and reports the order number.
class FundDTView : public FundFormView {
public:
    static constexpr int kOutOfDateSheetTag = 13;
    static constexpr int kDecPeriodSheetTag = 14;
    static constexpr const char* kInfoKey = "FundRequestFundInfo";
    static constexpr const char* kSubmitKey = "FundRequestInvestOntimeSubmit";
    // The end date lies this far after the start (366 days).
    static constexpr double kPlanSeconds = 31622400;

    struct OutOfDate {
        std::string name;
        std::string key;
    };

    explicit FundDTView(const gfx::Rect& frame);
    ~FundDTView() override;

    // The fund list is asked once the agreement is accepted.
    void prepareSomething() override {}
    void acceptPrompt();
    void updateData(const FundRecord& record) override;
    void clearData() override;
    void reset() override;
    // A plan shows in the list of plans.
    std::string orderCheckIn() const override { return "基金定投撤单"; }
    void showSubmitOK() override;
    void menuSelected(int index) override;
    bool shouldChangeCharactersInRange(ui::TextField& field, ui::TextRange range, const std::string& text) override;

    // ---- Choices
    void showOutOfDateList();
    void setOutOfDateWithIndex(int index);
    void showDecPeriodList();
    void setDecPeriodWithIndex(int index);
    void showTimePicker(ui::Button* button);
    void pickerDateChange();
    void showNumberPicker();
    void checkDatePickerOK();
    void updateByCheckPicker(const std::vector<std::string>& picked);
    static std::vector<std::string> getNumberArrayByType(int cycle);
    std::string getOutOfDateType() const;
    std::string getDecPeriodType() const;
    std::string getSelectedNumber() const;

    // ---- What the page shows
    bool isPromptShown() const { return promptView_ != nullptr; }
    ui::View* promptView() const { return promptView_.get(); }
    ui::Button* acceptButton() const { return acceptButton_.get(); }
    bool isFormBuilt() const { return ofcode_ != nullptr; }
    ui::Label& feeMethod() const { return *feeMethod_; }
    ui::Label& applyDate() const { return *applyDate_; }
    ui::Button& outOfDateButton() const { return *outOfDateButton_; }
    ui::Button& startDate() const { return *startDate_; }
    ui::Button& endDate() const { return *endDate_; }
    ui::Button& decPeriodButton() const { return *decPeriodButton_; }
    ui::Button& decDays() const { return *decDays_; }
    ui::DatePicker* datePicker() const { return datePicker_.get(); }
    UICustomPicker* numberPicker() const { return numberPicker_.get(); }
    int decPeriodIndex() const { return decPeriodIndex_; }
    // The agreement's text.
    static const char* agreementText();

private:
    void createPromptView();
    void createMainView();
    void initTimePicker();
    void buildDatePanel();
    void sendFundInfo() override;
    void showFundInfo(const ZELTCRS::List& sets);
    std::string inputProblem() const override;
    void submit() override;
    void setChoiceTitle(ui::Button& button, const std::string& title);
    static std::string titleOf(const ui::Button& button);

    std::shared_ptr<ui::View> promptView_;
    std::shared_ptr<ui::Button> acceptButton_;
    std::shared_ptr<ui::Label> applyDate_;
    std::shared_ptr<ui::Button> outOfDateButton_;
    std::shared_ptr<ui::Button> startDate_;
    std::shared_ptr<ui::Label> feeMethod_;
    std::shared_ptr<ui::Button> endDate_;
    std::shared_ptr<ui::Button> decPeriodButton_;
    std::shared_ptr<ui::Button> decDays_;
    std::shared_ptr<ui::View> datePickerView_;
    std::shared_ptr<ui::DatePicker> datePicker_;
    std::shared_ptr<ui::Button> datePickerOK_;
    ui::Button* curDateButton_ = nullptr;
    std::shared_ptr<UICustomPicker> numberPicker_;
    std::shared_ptr<ui::Button> numberPickerOK_;
    std::vector<OutOfDate> outOfDateArray_{{"日期区间", "0"}};
    int outOfDateIndex_ = 0;
    std::vector<std::string> decPeriodArray_{"每月", "每周"};
    int decPeriodIndex_ = 0;
};
