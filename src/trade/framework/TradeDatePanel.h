#pragma once

#include <memory>

#include "ui/View.h"

namespace ui {
class Button;
class DatePicker;
} // namespace ui

// The day picker the trade pages show in an action sheet: a black bar
// titled "选择时间" with "确认", and a date-only picker (GMT+8, no earliest
// or latest day) below it; 320 x 250.
struct TradeDatePanel {
    std::shared_ptr<ui::View> view;
    std::shared_ptr<ui::DatePicker> picker;
    std::shared_ptr<ui::Button> confirm;

    // confirmed: the page's action for "确认".
    template <class Page>
    static TradeDatePanel make(Page* page, void (Page::*confirmed)());

private:
    static TradeDatePanel build();
};

#include "ui/Button.h"

template <class Page>
TradeDatePanel TradeDatePanel::make(Page* page, void (Page::*confirmed)()) {
    TradeDatePanel panel = build();
    panel.confirm->addTarget(page, confirmed, ui::ControlEvents::TouchUpInside);
    return panel;
}
