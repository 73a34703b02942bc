/*
 * Shows one row made of a tick box, a caption and a date button, and keeps the tick and the date
 * text for the form to read. Ticking opens the date button by giving it the width left over, and
 * unticking closes it to zero width; layoutRow derives this from selectType_. The date button
 * opens a picker in an action sheet, and its choice comes back through pickerDateChange to
 * setContinueDate, which keeps the stored text and the button title equal.
 */
#include "trade/products/UICanContinueDateView.h"

#include <cmath>

#include "foundation/Date.h"
#include "gfx/Image.h"
#include "gfx/Text.h"
#include "trade/framework/UISelectDateView.h"
#include "ui/Animation.h"
#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "ui/Label.h"

namespace {

constexpr double kBox = 26;

} // namespace

// The children must exist before the calls that use them: setSelectType touches the tick button,
// setContinueDate the date button, and layoutRow all three. The row starts unticked, with today's
// date already behind the closed button.
UICanContinueDateView::UICanContinueDateView(const gfx::Rect& frame) : SMTradeBaseView(frame) {
    setBackgroundColor(gfx::Color::clear());
    selectButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    selectButton_->addTarget(this, &UICanContinueDateView::selectClicked, ui::ControlEvents::TouchUpInside);
    addSubview(selectButton_);
    setSelectType(false);

    showLabel_ = ui::View::create<ui::Label>(gfx::Rect{});
    showLabel_->setText("续做");
    showLabel_->setTextColor(gfx::Color::whiteColor());
    showLabel_->setBackgroundColor(gfx::Color::clear());
    showLabel_->setFont(gfx::Font::boldSystem(15));
    addSubview(showLabel_);

    dateButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    dateButton_->setBackgroundImage(gfx::Image::named("checkbox.png"), ui::ControlState::Normal);
    dateButton_->titleLabel().setFont(gfx::Font::boldSystem(13));
    dateButton_->addTarget(this, &UICanContinueDateView::pickDateClicked, ui::ControlEvents::TouchUpInside);
    addSubview(dateButton_);

    panel_ = ProductDatePanel::make(this, &UICanContinueDateView::pickerDateChange);

    setContinueDate(getTodayDate());
    layoutRow(false);
}

// The buttons are shared and may outlive the row, while their target is a bare pointer to it, so
// it is withdrawn here, including from the panel's confirm button.
UICanContinueDateView::~UICanContinueDateView() {
    for (const auto& button : {selectButton_, dateButton_, panel_.confirm}) button->removeTarget(this);
}

// The pressed image is the opposite of the current one, so a finger on the box previews what the
// tap will give. This does not resize the date button; callers follow it with layoutRow.
void UICanContinueDateView::setSelectType(bool ticked) {
    selectType_ = ticked;
    auto on = gfx::Image::named("btn_selected.png");
    auto off = gfx::Image::named("btn_unselected.png");
    selectButton_->setImage(ticked ? on : off, ui::ControlState::Normal);
    selectButton_->setImage(ticked ? off : on, ui::ControlState::Highlighted);
}

void UICanContinueDateView::setIsShowDate(bool show) {
    isShowDate_ = show;
    dateButton_->setHidden(!show);
}

void UICanContinueDateView::setContinueDate(const std::string& date) {
    selectedDate_ = date;
    setButtonTitle(*dateButton_, date, gfx::Color::black());
}

// No value keeps the present date; 0 gives today and a negative count a past day.
void UICanContinueDateView::setAfterDays(std::optional<std::int32_t> days) {
    if (days) setContinueDate(getDateByFromDays(*days));
}

// The date button starts where the caption ends, so a new caption means a new layout.
void UICanContinueDateView::setContinueText(const std::optional<std::string>& text) {
    if (!text) return;
    showLabel_->setText(*text);
    layoutRow(false);
}

std::string UICanContinueDateView::getDateByFromDays(std::int32_t days) {
    // The count becomes a double before it is multiplied by the 86400 seconds of a day: 30000 days
    // make 2592000000, which a 32-bit integer cannot hold.
    return UISelectDateView::dateText(foundation::Date::now().addingTimeInterval(double(days) * 86400));
}

void UICanContinueDateView::reset() {
    setSelectType(false);
    layoutRow(false);
}

void UICanContinueDateView::setFrame(const gfx::Rect& frame) {
    SMTradeBaseView::setFrame(frame);
    // The layout uses the child views, so it is skipped while the tick button has not been
    // created.
    if (selectButton_) layoutRow(false);
}

// Example: in a row 300 wide and 40 high with a caption measuring 30.2, the boxes sit at y 7, the
// caption at x 34 with width 31, and the date button at x 73, 227 wide when ticked and 0 when not.
void UICanContinueDateView::layoutRow(bool animated) {
    const double h = bounds().height(), w = bounds().width();
    const double y = (h - kBox) / 2;
    selectButton_->setFrame({0, y, kBox, kBox});
    const double captionWidth =
        gfx::measureText(showLabel_->text(), showLabel_->font(), 999, gfx::LineBreak::WordWrap).width;
    // Rounded up so that a fraction of a point does not cut the last character.
    showLabel_->setFrame({kBox + 8, y, std::ceil(captionWidth), kBox});
    const double x = kBox + 8 + std::ceil(captionWidth) + 8;
    // The lower bound of zero keeps the width from going negative in a row narrower than its
    // caption.
    const gfx::Rect target{x, 0, selectType_ ? std::max(0.0, std::floor(w) - x) : 0, h};
    if (animated)
        ui::Animation::animateWithDuration(0.3, [this, target] { dateButton_->setFrame(target); });
    else
        dateButton_->setFrame(target);
}

void UICanContinueDateView::selectClicked(ui::Button* sender) {
    if (sender != selectButton_.get()) return;
    setSelectType(!selectType_);
    // With the date hidden there is nothing to slide open, so only the tick changes.
    if (isShowDate_) layoutRow(true);
}

void UICanContinueDateView::pickDateClicked(ui::Button*) {
    // A stored text that does not parse as a date leaves the picker on the day it showed before.
    if (auto date = UISelectDateView::dateFromText(selectedDate_)) panel_.picker->setDate(*date);
    showActionSheet(panel_.view, superview() ? superview() : this);
}

void UICanContinueDateView::pickerDateChange() {
    cancelActionSheet();
    // The panel is a member, so the picker can still be read after the sheet has closed. The
    // stored date changes only here, not when the sheet opens.
    setContinueDate(UISelectDateView::dateText(panel_.picker->date()));
}
