/*
 * Turns one date, or one count-down length, into rows on a set of wheels and back. The mode
 * decides through wheelAt what each wheel column means, and the data source and delegate methods
 * all ask it, so rows, titles and selections agree. Changes made in code store the value and then
 * call syncWheels, which rebuilds the wheels and selects the matching rows. Changes by the user
 * arrive in didSelectRow, which reads the wheels back, fits the result to the bounds and sends
 * ValueChanged.
 */
#include "ui/DatePicker.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ui {

namespace {

// Gregorian rule: 2024 and 2000 are leap years, 1900 is not.
bool leap(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysIn(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month == 2 && leap(year)) return 29;
    // The clamp keeps the index inside the table even for a month outside 1 to 12.
    return days[std::clamp(month, 1, 12) - 1];
}

std::string twoDigits(int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

} // namespace

DatePicker::DatePicker() : DatePicker(gfx::Rect{0, 0, 320, PickerView::kDefaultHeight}) {}

DatePicker::DatePicker(const gfx::Rect& frame) : Control(frame) {
    picker_ = View::create<PickerView>(gfx::Rect{0, 0, frame.width(), PickerView::kDefaultHeight});
    picker_->setAutoresizingMask(AutoresizingMask::FlexibleWidth);
    picker_->setShowsSelectionIndicator(true);
    picker_->setDataSource(this);
    picker_->setDelegate(this);
    addSubview(picker_);
    // Goes through the override below, so the height is the picker's default whatever height the
    // frame asked for.
    setFrame(frame);
    syncWheels();
}

// The wheel view is shared and may outlive this object, so its pointers back to it are cleared
// first.
DatePicker::~DatePicker() {
    picker_->setDataSource(nullptr);
    picker_->setDelegate(nullptr);
}

void DatePicker::setFrame(const gfx::Rect& frame) {
    Control::setFrame({frame.x(), frame.y(), frame.width(), PickerView::kDefaultHeight});
}

void DatePicker::setDatePickerMode(DatePickerMode mode) {
    mode_ = mode;
    picker_->reloadAllComponents();
    syncWheels();
}

// The maximum is applied last, so it wins if the two bounds cross.
foundation::Date DatePicker::clamp(foundation::Date d) const {
    if (minimum_ && d < *minimum_) d = *minimum_;
    if (maximum_ && d > *maximum_) d = *maximum_;
    return d;
}

void DatePicker::setDate(foundation::Date date, bool) {
    // A NaN or infinite time is ignored and the current date stays.
    if (!std::isfinite(date.timeIntervalSince1970())) return;
    date_ = clamp(date);
    syncWheels();
}

void DatePicker::setMinimumDate(std::optional<foundation::Date> d) {
    minimum_ = d;
    picker_->reloadAllComponents();
    // Setting the present date again pulls it inside the new bound and moves the wheels, without
    // sending ValueChanged.
    setDate(date_);
}

void DatePicker::setMaximumDate(std::optional<foundation::Date> d) {
    maximum_ = d;
    picker_->reloadAllComponents();
    setDate(date_);
}

void DatePicker::setTimeZone(foundation::TimeZone zone) {
    zone_ = zone;
    syncWheels();
}

void DatePicker::setCountDownDuration(double seconds) {
    if (!std::isfinite(seconds)) return;
    // The wheels reach at most 23 hours 59 minutes, so 90000 seconds is stored as 86340.
    countDown_ = std::clamp(seconds, 0.0, 23 * 3600.0 + 59 * 60);
    syncWheels();
}

// A refused value leaves the old interval. Row counts and row numbers divide by the interval, so
// it must never be zero, and as a divisor of 60 it fills the hour evenly: 15 gives 4 rows, 0 to
// 45.
void DatePicker::setMinuteInterval(int minutes) {
    // Only divisors of 60 make sense on a minute wheel.
    if (minutes < 1 || minutes > 30 || 60 % minutes != 0) return;
    minuteInterval_ = minutes;
    picker_->reloadAllComponents();
    syncWheels();
}

int DatePicker::firstYear() const {
    return minimum_ ? foundation::dateComponents(*minimum_, zone_).year : 1990;
}

int DatePicker::lastYear() const {
    // Never earlier than the first year, so the year wheel has at least one row: a minimum in 2040
    // with no maximum gives just 2040.
    return std::max(firstYear(), maximum_ ? foundation::dateComponents(*maximum_, zone_).year : 2037);
}

DatePicker::Wheel DatePicker::wheelAt(int component) const {
    switch (mode_) {
    case DatePickerMode::Date:
        return component == 0 ? Wheel::Year : component == 1 ? Wheel::Month : Wheel::Day;
    case DatePickerMode::Time:
    case DatePickerMode::CountDownTimer:
        return component == 0 ? Wheel::Hour : Wheel::Minute;
    case DatePickerMode::DateAndTime:
        break;
    }
    // The order here must match the five columns reported for DateAndTime; the clamp keeps an odd
    // column number inside the array.
    static const Wheel order[] = {Wheel::Year, Wheel::Month, Wheel::Day, Wheel::Hour, Wheel::Minute};
    return order[std::clamp(component, 0, 4)];
}

void DatePicker::syncWheels() {
    const auto dc = foundation::dateComponents(date_, zone_);
    // 5400 seconds gives 1 hour and, from 90 % 60, 30 minutes.
    const int hours = static_cast<int>(countDown_ / 3600), minutes = static_cast<int>(countDown_ / 60) % 60;
    // Reload before selecting, because the number of day rows follows the month of the date and
    // the number of year rows follows the bounds.
    picker_->reloadAllComponents();
    for (int c = 0; c < picker_->numberOfComponents(); ++c) {
        int row = 0;
        switch (wheelAt(c)) {
        case Wheel::Year:
            row = dc.year - firstYear();
            break;
        case Wheel::Month:
            row = dc.month - 1;
            break;
        case Wheel::Day:
            row = dc.day - 1;
            break;
        case Wheel::Hour:
            row = mode_ == DatePickerMode::CountDownTimer ? hours : dc.hour;
            break;
        case Wheel::Minute:
            // Integer division rounds down to a row: minute 47 at an interval of 15 selects row 3,
            // shown as 45.
            row = (mode_ == DatePickerMode::CountDownTimer ? minutes : dc.minute) / minuteInterval_;
            break;
        }
        picker_->selectRow(row, c, false);
    }
    setNeedsDisplay();
}

int DatePicker::numberOfComponentsInPickerView(PickerView&) {
    switch (mode_) {
    case DatePickerMode::Date:
        return 3;
    case DatePickerMode::Time:
    case DatePickerMode::CountDownTimer:
        return 2;
    case DatePickerMode::DateAndTime:
        return 5;
    }
    return 0;
}

int DatePicker::numberOfRowsInComponent(PickerView&, int component) {
    switch (wheelAt(component)) {
    case Wheel::Year:
        return lastYear() - firstYear() + 1;
    case Wheel::Month:
        return 12;
    case Wheel::Day: {
        // Counts the days of the stored date's month, not of the month wheel, so the day wheel
        // changes length only after date_ is updated and the wheels are reloaded.
        const auto dc = foundation::dateComponents(date_, zone_);
        return daysIn(dc.year, dc.month);
    }
    case Wheel::Hour:
        return 24;
    case Wheel::Minute:
        return 60 / minuteInterval_;
    }
    return 0;
}

std::optional<std::string> DatePicker::titleForRow(PickerView&, int row, int component) {
    switch (wheelAt(component)) {
    case Wheel::Year:
        return std::to_string(firstYear() + row) + "年";
    case Wheel::Month:
        return std::to_string(row + 1) + "月";
    case Wheel::Day:
        return std::to_string(row + 1) + "日";
    case Wheel::Hour:
        return mode_ == DatePickerMode::CountDownTimer ? std::to_string(row) + " 小时" : twoDigits(row);
    case Wheel::Minute:
        return mode_ == DatePickerMode::CountDownTimer ? std::to_string(row * minuteInterval_) + " 分钟"
                                                       : twoDigits(row * minuteInterval_);
    }
    return std::nullopt;
}

std::optional<double> DatePicker::widthForComponent(PickerView& p, int component) {
    const double w = p.bounds().width() - 18;
    switch (wheelAt(component)) {
    case Wheel::Year:
        // The year gets a smaller share when five wheels must fit: at a width of 320, 302 * 0.4 is
        // 120.8 points, against 78.52 with the time wheels. The other wheels give no width of
        // their own.
        return mode_ == DatePickerMode::Date ? w * 0.4 : w * 0.26;
    default:
        return std::nullopt;
    }
}

void DatePicker::didSelectRow(PickerView& p, int, int) {
    // Holds a reference until the end, since a ValueChanged handler may drop the last other one.
    auto self = sharedFromThis();
    if (mode_ == DatePickerMode::CountDownTimer) {
        countDown_ =
            p.selectedRowInComponent(0) * 3600.0 + p.selectedRowInComponent(1) * minuteInterval_ * 60.0;
        sendActionsForControlEvents(ControlEvents::ValueChanged);
        return;
    }
    // Starts from the stored date so that parts without a wheel survive: Time mode keeps the day,
    // Date mode keeps the hour and minute.
    auto dc = foundation::dateComponents(date_, zone_);
    for (int c = 0; c < p.numberOfComponents(); ++c) {
        const int row = p.selectedRowInComponent(c);
        switch (wheelAt(c)) {
        case Wheel::Year:
            dc.year = firstYear() + row;
            break;
        case Wheel::Month:
            dc.month = row + 1;
            break;
        case Wheel::Day:
            dc.day = row + 1;
            break;
        case Wheel::Hour:
            dc.hour = row;
            break;
        case Wheel::Minute:
            dc.minute = row * minuteInterval_;
            break;
        }
    }
    // 31 March turned to February lands on the month's last day.
    dc.day = std::min(dc.day, daysIn(dc.year, dc.month));
    const foundation::Date before = date_;
    date_ = clamp(foundation::dateFromComponents(dc, zone_));
    // Turns the wheels to the clamped date and refits the day rows to its month. This comes before
    // the action, so handlers see wheels and date in step.
    syncWheels();
    // A turn that the bounds push back to the old date sends nothing.
    if (date_ != before) sendActionsForControlEvents(ControlEvents::ValueChanged);
}

std::string DatePicker::displayedText() const {
    const auto dc = foundation::dateComponents(date_, zone_);
    switch (mode_) {
    case DatePickerMode::Date:
        return std::to_string(dc.year) + "-" + twoDigits(dc.month) + "-" + twoDigits(dc.day);
    case DatePickerMode::Time:
        return twoDigits(dc.hour) + ":" + twoDigits(dc.minute);
    case DatePickerMode::CountDownTimer:
        return twoDigits(static_cast<int>(countDown_ / 3600)) + ":" +
               twoDigits(static_cast<int>(countDown_ / 60) % 60);
    case DatePickerMode::DateAndTime:
        break;
    }
    return std::to_string(dc.year) + "-" + twoDigits(dc.month) + "-" + twoDigits(dc.day) + " " +
           twoDigits(dc.hour) + ":" + twoDigits(dc.minute);
}

} // namespace ui
