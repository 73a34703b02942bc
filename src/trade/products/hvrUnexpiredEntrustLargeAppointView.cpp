/*
 * Books a repurchase for a chosen day on top of the common contract form. The chosen date is kept
 * in the title of the date button: pickerDateChange writes it there as yyyyMMdd, and the check,
 * the confirmation and the request read it back through chosenDate. A change of that format
 * therefore changes the request as well as the display.
 */
#include "trade/products/hvrUnexpiredEntrustLargeAppointView.h"

#include "foundation/Text.h"
#include "gfx/Image.h"
#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "ui/Label.h"

namespace {

// Built once on first use and fixed to GMT+8, so the day does not depend on the time zone of the
// device.
const foundation::DateFormatter& dayFormat() {
    static const foundation::DateFormatter format("yyyyMMdd", foundation::TimeZone::gmtPlus8());
    return format;
}

} // namespace

hvrUnexpiredEntrustLargeAppointView::hvrUnexpiredEntrustLargeAppointView(const gfx::Rect& frame)
    : hvrUnexpiredEntrustBaseView(frame,
                                  {{"提前购回日期:", kDateRow},
                                   {"成交日期:", "orderdate"},
                                   {"成交编号:", "matchcode"},
                                   {"产品代码:", "prodcode"},
                                   {"产品名称:", "prodname"},
                                   {"提前购回年收益率:", "callrate1"},
                                   {"可提前购回数量:", "remainqty1"},
                                   {"大额购回数量:", kQuantityRow}},
                                  "购回预约", "输入提前购回数量") {
    dateButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    dateButton_->setBackgroundImage(gfx::Image::named("checkbox.png"), ui::ControlState::Normal);
    dateButton_->titleLabel().setFont(gfx::Font::boldSystem(15));
    setButtonTitle(*dateButton_, "选择日期", gfx::Color::black());
    dateButton_->addTarget(this, &hvrUnexpiredEntrustLargeAppointView::showTimePicker,
                           ui::ControlEvents::TouchUpInside);

    panel_ = ProductDatePanel::make(this, &hvrUnexpiredEntrustLargeAppointView::pickerDateChange);

    // The button must exist before build, which fetches it through widgetFor; initTimePicker then
    // replaces the placeholder title with a date.
    build();
    initTimePicker();
}

// Both controls hold this form as their target, and since they are shared objects they could
// outlive it.
hvrUnexpiredEntrustLargeAppointView::~hvrUnexpiredEntrustLargeAppointView() {
    dateButton_->removeTarget(this);
    panel_.confirm->removeTarget(this);
}

std::shared_ptr<ui::View> hvrUnexpiredEntrustLargeAppointView::widgetFor(const std::string& field) {
    return field == kDateRow ? dateButton_ : nullptr;
}

void hvrUnexpiredEntrustLargeAppointView::initTimePicker() {
    // 86400 seconds are one day: at 23:00 on 31 January 2024 in GMT+8 the title becomes 20240201.
    setButtonTitle(*dateButton_, getShowDate(foundation::Date::now().addingTimeInterval(86400)), gfx::Color::black());
}

std::string hvrUnexpiredEntrustLargeAppointView::getShowDate(const std::optional<foundation::Date>& date) {
    return date ? dayFormat().stringFromDate(*date) : std::string();
}

std::string hvrUnexpiredEntrustLargeAppointView::chosenDate() const {
    return dateButton_->titleForState(ui::ControlState::Normal).value_or("");
}

void hvrUnexpiredEntrustLargeAppointView::showTimePicker() {
    // If the title does not parse as a date, the picker keeps its present day.
    if (auto date = dayFormat().dateFromString(chosenDate())) panel_.picker->setDate(*date);
    showActionSheet(panel_.view, superview() ? superview() : this);
}

void hvrUnexpiredEntrustLargeAppointView::pickerDateChange() {
    cancelActionSheet();
    setButtonTitle(*dateButton_, getShowDate(panel_.picker->date()), gfx::Color::black());
}

std::optional<std::string> hvrUnexpiredEntrustLargeAppointView::check() const {
    // As yyyyMMdd numbers, later days are larger, even across months: 20240131 < 20240201. Today
    // passes, because only a smaller number is refused.
    const int chosen = foundation::text::intValue(chosenDate());
    if (chosen == 0) return "请设置提前购回日期";
    if (chosen < foundation::text::intValue(getShowDate(foundation::Date::now())))
        return "提前购回日期不能选择小于当前交易日";
    if (quantity().empty() || foundation::text::intValue(quantity()) == 0) return "请输入大额购回数量";
    return std::nullopt;
}

std::string hvrUnexpiredEntrustLargeAppointView::confirmation() const {
    return "操作类别:澄盈宝大额提前购回预约\n提前购回日期:" + chosenDate() + "\n成交日期:" + label("orderdate") +
           "\n成交编号:" + label("matchcode") + "\n产品代码:" + label("prodcode") + "\n产品名称:" +
           label("prodname") + "\n提前购回年收益率:" + label("callrate1") + "\n大额购回数量:" + quantity() +
           "\n是否确认以上委托";
}

TradeRequestText hvrUnexpiredEntrustLargeAppointView::submitText() const {
    // market, stkcode, secuid and autoflag have no row on the form, so they come from the stored
    // record; the execution day and the quantity come from the widgets.
    return TradeRequestText().functions(500, 1520, true).session().pair("action", "A").pair("prebooktype", "2")
        .pair("market", record("market")).pair("matchcode", label("matchcode")).pair("stkcode", record("stkcode"))
        .pair("secuid", record("secuid")).pair("prodcode", record("prodcode")).pair("matchqty", quantity())
        .pair("autoflag", record("autoflag")).pair("matchdate", record("orderdate")).pair("execdate", chosenDate());
}
