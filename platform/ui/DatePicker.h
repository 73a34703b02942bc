#pragma once

#include <memory>
#include <optional>

#include "foundation/Date.h"
#include "ui/Control.h"
#include "ui/PickerView.h"

namespace ui {

enum class DatePickerMode { Time, Date, DateAndTime, CountDownTimer };

// Wheels for a date (year, month, day), a time (hour, minute), both, or a
// count-down (hours, minutes), in a time zone (GMT+8 unless set). A change
// by the user clamps the date to the minimum and maximum and sends
// ValueChanged.
class DatePicker : public Control, private PickerViewDataSource, private PickerViewDelegate {
public:
    DatePicker();
    explicit DatePicker(const gfx::Rect& frame);
    ~DatePicker() override;

    DatePickerMode datePickerMode() const { return mode_; }
    void setDatePickerMode(DatePickerMode mode);
    foundation::Date date() const { return date_; }
    // Clamped to the minimum and maximum; sends nothing.
    void setDate(foundation::Date date, bool animated = false);
    std::optional<foundation::Date> minimumDate() const { return minimum_; }
    void setMinimumDate(std::optional<foundation::Date> d);
    std::optional<foundation::Date> maximumDate() const { return maximum_; }
    void setMaximumDate(std::optional<foundation::Date> d);
    const foundation::TimeZone& timeZone() const { return zone_; }
    void setTimeZone(foundation::TimeZone zone);
    // Seconds for the count-down mode.
    double countDownDuration() const { return countDown_; }
    void setCountDownDuration(double seconds);
    int minuteInterval() const { return minuteInterval_; }
    void setMinuteInterval(int minutes);

    PickerView& pickerView() const { return *picker_; }

    void setFrame(const gfx::Rect& frame) override;
    std::string displayedText() const override;

private:
    enum class Wheel { Year, Month, Day, Hour, Minute };
    DatePickerMode mode_ = DatePickerMode::DateAndTime;
    foundation::Date date_;
    std::optional<foundation::Date> minimum_;
    std::optional<foundation::Date> maximum_;
    foundation::TimeZone zone_ = foundation::TimeZone::gmtPlus8();
    double countDown_ = 0;
    int minuteInterval_ = 1;
    std::shared_ptr<PickerView> picker_;

    int firstYear() const;
    int lastYear() const;
    Wheel wheelAt(int component) const;
    void syncWheels();
    foundation::Date clamp(foundation::Date d) const;

    int numberOfComponentsInPickerView(PickerView& pickerView) override;
    int numberOfRowsInComponent(PickerView& pickerView, int component) override;
    std::optional<std::string> titleForRow(PickerView& pickerView, int row, int component) override;
    std::optional<double> widthForComponent(PickerView& pickerView, int component) override;
    void didSelectRow(PickerView& pickerView, int row, int component) override;
};

} // namespace ui
