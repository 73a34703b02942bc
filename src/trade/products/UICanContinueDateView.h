#pragma once

#include "trade/products/ProductDatePanel.h"

#include <optional>
#include <string>

#include "foundation/Date.h"
#include "trade/framework/SMTradeBaseView.h"

namespace ui {
class Button;
class DatePicker;
class Label;
} // namespace ui

// The roll-over row of the product buy forms: a check box with a caption
// ("续做") and a date button that picks, in an action sheet, until which day
// a contract rolls over. The forms read selectType() and selectedDate().
// Dates it builds itself read "yyyyMMdd  " (GMT+8, two trailing blanks).
class UICanContinueDateView : public SMTradeBaseView {
public:
    explicit UICanContinueDateView(const gfx::Rect& frame);
    ~UICanContinueDateView() override;

    bool selectType() const { return selectType_; }
    void setSelectType(bool ticked);
    bool isShowDate() const { return isShowDate_; }
    void setIsShowDate(bool show);
    const std::string& selectedDate() const { return selectedDate_; }
    void setSelectedDate(std::string date) { selectedDate_ = std::move(date); }
    // Stores the text and shows it on the date button.
    void setContinueDate(const std::string& date);
    // The day that many days after today; nothing for none.
    void setAfterDays(std::optional<std::int32_t> days);
    void setContinueText(const std::optional<std::string>& text);
    static std::string getTodayDate() { return getDateByFromDays(0); }
    static std::string getDateByFromDays(std::int32_t days);
    // Unticked, date button closed; the date stays.
    void reset();
    void selectClicked(ui::Button* sender);
    void pickDateClicked(ui::Button* sender);
    void pickerDateChange();
    void setFrame(const gfx::Rect& frame) override;

    ui::Button& selectButton() const { return *selectButton_; }
    ui::Button& dateButton() const { return *dateButton_; }
    ui::Label& showLabel() const { return *showLabel_; }
    ui::DatePicker& datePicker() const { return *panel_.picker; }

private:
    void layoutRow(bool animated);

    bool selectType_ = false;
    bool isShowDate_ = true;
    std::string selectedDate_;
    std::shared_ptr<ui::Button> selectButton_;
    std::shared_ptr<ui::Label> showLabel_;
    std::shared_ptr<ui::Button> dateButton_;
    ProductDatePanel panel_;
};
