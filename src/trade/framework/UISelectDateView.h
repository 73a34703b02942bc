#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "foundation/Date.h"
#include "trade/framework/SMTradeBaseView.h"
#include "trade/framework/TradeDatePanel.h"

namespace ui {
class Button;
class DatePicker;
} // namespace ui

class UISelectDateView;

// Told of a query press whose dates passed the checks (yyyyMMdd integers).
class UISelectDateViewDelegate {
public:
    virtual ~UISelectDateViewDelegate() = default;
    virtual void queryDate(UISelectDateView& bar, std::int32_t start, std::int32_t end) {}
};

// The date-range bar above the history query pages: "开始:" and "结束:"
// with a date button each (a date picker in an action sheet), and "查询",
// which checks the two dates against today (GMT+8) and each other and hands
// them to the delegate. Dates are shown as "yyyyMMdd  " and read back as the
// number of their leading digits.
class UISelectDateView : public SMTradeBaseView {
public:
    static constexpr int kStartLabelTag = 3000;
    static constexpr int kEndLabelTag = 3001;
    static constexpr int kStartButtonTag = 3002;
    static constexpr int kEndButtonTag = 3003;
    static constexpr int kQueryButtonTag = 3004;

    explicit UISelectDateView(const gfx::Rect& frame);
    ~UISelectDateView() override;

    // Lays the five parts out for the frame.
    virtual void resetFrame(const gfx::Rect& frame);
    // The start date becomes today (YES) or the moment 7 x 24 hours ago.
    void setStartDateByIsToday(bool isToday);
    // Writes each given date into its button.
    void setStartDate(std::optional<foundation::Date> start, std::optional<foundation::Date> end);
    // The dates as yyyyMMdd; today's when a title holds no number above 0.
    std::int32_t getStartDate() const;
    std::int32_t getEndDate() const;
    // The text of today, or of the moment 604800 seconds ago.
    static std::string getTodayDate(bool isToday);
    static std::int32_t todayNumber();

    // A date button: its picker in an action sheet.
    void pickDateBtnClicked(ui::Button* button);
    // The picker's "确认": its date into the button that opened it.
    void pickerDateChange();
    // "查询": the checks, then the delegate.
    void queryData();

    // Lets both dates lie after today (lists of bookings for days to come);
    // the start still may not follow the end.
    void setAllowsFutureDates(bool allows) { allowsFutureDates_ = allows; }

    UISelectDateViewDelegate* delegate() const { return delegate_; }
    void setDelegate(UISelectDateViewDelegate* delegate) { delegate_ = delegate; }

    ui::Button& startButton() const { return *start_; }
    ui::Button& endButton() const { return *end_; }
    ui::Button& queryButton() const { return *query_; }
    ui::DatePicker& datePicker() const { return *panel_.picker; }
    std::int32_t m_nDateTagID = kStartButtonTag;

    // "yyyyMMdd  " of a date, GMT+8.
    static std::string dateText(foundation::Date date);
    // The date of a "yyyyMMdd" text, blanks around it ignored.
    static std::optional<foundation::Date> dateFromText(const std::string& text);
    // The number of a title's leading digits (0 when none).
    static std::int32_t dateNumber(const std::string& title);

private:
    std::int32_t dateOf(const ui::Button& button) const;

    TradeDatePanel panel_;
    std::shared_ptr<ui::Button> start_;
    std::shared_ptr<ui::Button> end_;
    std::shared_ptr<ui::Button> query_;
    std::shared_ptr<ui::Label> startLabel_;
    std::shared_ptr<ui::Label> endLabel_;
    UISelectDateViewDelegate* delegate_ = nullptr;
    bool allowsFutureDates_ = false;
};
