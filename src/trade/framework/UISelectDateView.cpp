/*
 * Keeps the two dates of a query range in the titles of two buttons and nowhere else: setters
 * write text there, and getters parse it back to a number. A tap on either button records its tag
 * and opens the one shared picker; confirming writes the picked date into the button with that
 * tag. The query press reads both titles, compares them with today and each other, and ends in
 * either a delegate call or an alert.
 */
#include "trade/framework/UISelectDateView.h"

#include <cstdio>

#include "foundation/Text.h"
#include "gfx/Image.h"
#include "trade/framework/TradeAlerts.h"
#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "ui/Label.h"

namespace {

// In GMT+8, which has no clock changes, this is exactly seven calendar days at the same time of
// day.
constexpr double kWeekSeconds = 7 * 24 * 3600;

const foundation::DateFormatter& titleFormat() {
    static const foundation::DateFormatter format("yyyyMMdd  ", foundation::TimeZone::gmtPlus8());
    return format;
}

// Separate from the title format because titles end in two blanks; dateFromText trims them off
// before parsing with this one.
const foundation::DateFormatter& readFormat() {
    static const foundation::DateFormatter format("yyyyMMdd", foundation::TimeZone::gmtPlus8());
    return format;
}

} // namespace

UISelectDateView::UISelectDateView(const gfx::Rect& frame) : SMTradeBaseView(frame) {
    startLabel_ = ui::View::create<ui::Label>();
    startLabel_->setTag(kStartLabelTag);
    setDefaultLabel(*startLabel_, "开始:", gfx::Color::whiteColor());
    startLabel_->setTextAlignment(ui::TextAlignment::Left);
    addSubview(startLabel_);
    endLabel_ = ui::View::create<ui::Label>();
    endLabel_->setTag(kEndLabelTag);
    setDefaultLabel(*endLabel_, "结束:", gfx::Color::whiteColor());
    endLabel_->setTextAlignment(ui::TextAlignment::Left);
    addSubview(endLabel_);

    // Both buttons start on today's date, so a query works before anything is picked.
    auto dateButton = [&](ui::ButtonType type, int tag) {
        auto button = ui::Button::buttonWithType(type);
        button->setTag(tag);
        button->setBackgroundImage(gfx::Image::named("checkbox.png"), ui::ControlState::Normal);
        setButtonTitle(*button, getTodayDate(true), gfx::Color::black(), gfx::Font::boldSystem(13));
        button->addTarget(this, &UISelectDateView::pickDateBtnClicked, ui::ControlEvents::TouchUpInside);
        addSubview(button);
        return button;
    };
    start_ = dateButton(ui::ButtonType::Custom, kStartButtonTag);
    end_ = dateButton(ui::ButtonType::RoundedRect, kEndButtonTag);

    query_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    query_->setTag(kQueryButtonTag);
    query_->setBackgroundImage(gfx::Image::named("btn_bs.png"), ui::ControlState::Normal);
    setButtonTitle(*query_, "查询", gfx::Color::whiteColor());
    query_->addTarget(this, &UISelectDateView::queryData, ui::ControlEvents::TouchUpInside);
    addSubview(query_);

    panel_ = TradeDatePanel::make(this, &UISelectDateView::pickerDateChange);

    // Must come last, since it positions all five views made above. Being called from the
    // constructor, it runs this class's version even when a subclass overrides it.
    resetFrame(frame);
}

UISelectDateView::~UISelectDateView() {
    // The buttons are shared and may outlive this view, so each registration of this is withdrawn,
    // the panel's confirm button included.
    for (const auto& button : {start_, end_, query_, panel_.confirm}) button->removeTarget(this);
}

void UISelectDateView::resetFrame(const gfx::Rect& frame) {
    setFrame(frame);
    // Five columns of whole width. For a width of 320, c is 64: the start button spans 39 to 123,
    // the end button 167 to 251 and the query button 261 to 315. The date buttons cover the right
    // part of their labels' frames and lie on top because they were added later.
    const double c = double(int(frame.width() / 5));
    startLabel_->setFrame({3, 0, c, 30});
    endLabel_->setFrame({2 * c + 3, 0, c, 30});
    start_->setFrame({c - 25, 3, c + 20, 24});
    end_->setFrame({3 * c - 25, 3, c + 20, 24});
    query_->setFrame({4 * c + 5, 0, c - 10, 30});
}

std::string UISelectDateView::dateText(foundation::Date date) {
    return titleFormat().stringFromDate(date);
}

std::string UISelectDateView::getTodayDate(bool isToday) {
    const foundation::Date now = foundation::Date::now();
    return dateText(isToday ? now : now.addingTimeInterval(-kWeekSeconds));
}

std::optional<foundation::Date> UISelectDateView::dateFromText(const std::string& text) {
    return readFormat().dateFromString(foundation::text::trim(text));
}

std::int32_t UISelectDateView::todayNumber() {
    return dateNumber(getTodayDate(true));
}

// "20240315  " gives 20240315. With the year first, comparing two such numbers compares the dates.
std::int32_t UISelectDateView::dateNumber(const std::string& title) {
    return foundation::text::intValue(title);
}

void UISelectDateView::setStartDateByIsToday(bool isToday) {
    setButtonTitle(*start_, getTodayDate(isToday), gfx::Color::black());
}

void UISelectDateView::setStartDate(std::optional<foundation::Date> start, std::optional<foundation::Date> end) {
    if (start) setButtonTitle(*start_, dateText(*start), gfx::Color::black());
    if (end) setButtonTitle(*end_, dateText(*end), gfx::Color::black());
}

// A missing title counts as empty text, which gives 0 and so today.
std::int32_t UISelectDateView::dateOf(const ui::Button& button) const {
    const std::int32_t value = dateNumber(button.titleForState(ui::ControlState::Normal).value_or(""));
    return value > 0 ? value : todayNumber();
}

std::int32_t UISelectDateView::getStartDate() const {
    return dateOf(*start_);
}

std::int32_t UISelectDateView::getEndDate() const {
    return dateOf(*end_);
}

void UISelectDateView::pickDateBtnClicked(ui::Button* button) {
    if (!button) return;
    // pickerDateChange has no sender to ask, so the button is remembered here before the sheet
    // opens.
    m_nDateTagID = button->tag();
    const std::string title = button->titleForState(ui::ControlState::Normal).value_or("");
    // A title that is no date leaves the picker where it was.
    if (auto date = dateFromText(title)) panel_.picker->setDate(*date);
    showActionSheet(panel_.view, superview() ? superview() : this);
}

void UISelectDateView::pickerDateChange() {
    cancelActionSheet();
    // Any tag other than the start button's selects the end button.
    ui::Button& target = m_nDateTagID == kStartButtonTag ? *start_ : *end_;
    setButtonTitle(target, dateText(panel_.picker->date()), gfx::Color::black());
}

void UISelectDateView::queryData() {
    // Read once, so that the checks, the message and the delegate use the same numbers.
    const std::int32_t s = getStartDate(), e = getEndDate(), t = todayNumber();
    // The longest message is 18 characters of three bytes and two numbers of at most 11, 76 bytes
    // plus the closing zero.
    char message[160];
    // The first failed check decides the message: with today 20240315, a start of 20240320 and an
    // end of 20240318, only the start is reported. Equal dates pass as a range of one day.
    if (s > t && !allowsFutureDates_) {
        std::snprintf(message, sizeof message, "开始日期%d不能大于当前日期%d，请重新输入", s, t);
    } else if (e > t && !allowsFutureDates_) {
        std::snprintf(message, sizeof message, "结束日期%d不能大于当前日期%d，请重新输入", e, t);
    } else if (s > e) {
        std::snprintf(message, sizeof message, "开始日期%d不能大于结束日期%d，请重新输入", s, e);
    } else {
        if (delegate_) delegate_->queryDate(*this, s, e);
        return;
    }
    showAlertMsg(TradeAlerts::kTipTitle, message, 0.0f);
}
