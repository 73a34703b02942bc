#pragma once

#include "trade/products/ProductDatePanel.h"

#include "foundation/Date.h"
#include "trade/products/hvrUnexpiredEntrustBaseView.h"

namespace ui {
class DatePicker;
}

// Booking of a large early repurchase of a 澄盈宝 contract on a chosen day
// (500/1520, booking kind 2).
class hvrUnexpiredEntrustLargeAppointView : public hvrUnexpiredEntrustBaseView {
public:
    static constexpr const char* kDateRow = "@date";
    explicit hvrUnexpiredEntrustLargeAppointView(const gfx::Rect& frame);
    ~hvrUnexpiredEntrustLargeAppointView() override;

    // The date button to tomorrow (GMT+8).
    void initTimePicker();
    static std::string getShowDate(const std::optional<foundation::Date>& date);
    void showTimePicker();
    void pickerDateChange();
    ui::Button& dateButton() const { return *dateButton_; }
    ui::DatePicker& datePicker() const { return *panel_.picker; }
    std::string chosenDate() const;

protected:
    std::optional<std::string> check() const override;
    std::string confirmation() const override;
    TradeRequestText submitText() const override;
    std::shared_ptr<ui::View> widgetFor(const std::string& field) override;

private:
    std::shared_ptr<ui::Button> dateButton_;
    ProductDatePanel panel_;
};
