/*
 * Lays out the bar, the confirm button and the date picker in one view and returns them together.
 * The page comes in through make, which calls build and then attaches the page's action to the
 * button; build itself attaches none.
 */
#include "trade/framework/TradeDatePanel.h"

#include "foundation/Date.h"
#include "gfx/Image.h"
#include "ui/DatePicker.h"
#include "ui/Label.h"

TradeDatePanel TradeDatePanel::build() {
    TradeDatePanel panel;
    panel.view = ui::View::create(gfx::Rect{0, 0, 320, 250});
    auto bar = ui::View::create(gfx::Rect{0, 0, 320, 40});
    bar->setBackgroundColor(gfx::Color::black());
    auto title = ui::View::create<ui::Label>(gfx::Rect{0, 0, 320, 40});
    title->setText("选择时间");
    title->setTextColor(gfx::Color::whiteColor());
    title->setTextAlignment(ui::TextAlignment::Center);
    title->setBackgroundColor(gfx::Color::clear());
    bar->addSubview(title);
    panel.confirm = ui::Button::buttonWithType(ui::ButtonType::Custom);
    panel.confirm->setFrame({260, 5, 48, 30});
    panel.confirm->setBackgroundImage(gfx::Image::named("btn_black.png"), ui::ControlState::Normal);
    // Set for both states so the title stays the same white while the button is pressed.
    for (const auto state : {ui::ControlState::Normal, ui::ControlState::Highlighted}) {
        panel.confirm->setTitle("确认", state);
        panel.confirm->setTitleColor(gfx::Color::whiteColor(), state);
    }
    bar->addSubview(panel.confirm);
    panel.view->addSubview(bar);
    // Starts where the bar ends, and 40 + 210 fills the panel's height of 250.
    panel.picker = ui::View::create<ui::DatePicker>(gfx::Rect{0, 40, 320, 210});
    panel.picker->setDatePickerMode(ui::DatePickerMode::Date);
    // A fixed zone keeps the picked day independent of the device's own zone.
    panel.picker->setTimeZone(foundation::TimeZone::gmtPlus8());
    panel.view->addSubview(panel.picker);
    return panel;
}
