#pragma once

#include <memory>

#include "ui/View.h"

namespace ui {
class Button;
class DatePicker;
} // namespace ui

// The day picker the product forms show in an action sheet: a black bar
// titled "选择时间" with "确认", and a date-only picker (GMT+8, no earliest
// or latest day) below it; 320 x 250.
struct ProductDatePanel {
    std::shared_ptr<ui::View> view;
    std::shared_ptr<ui::DatePicker> picker;
    std::shared_ptr<ui::Button> confirm;

    // confirmed: the page's action for "确认".
    template <class Page>
    static ProductDatePanel make(Page* page, void (Page::*confirmed)());

private:
    static ProductDatePanel build();
};

#include "ui/Button.h"

template <class Page>
ProductDatePanel ProductDatePanel::make(Page* page, void (Page::*confirmed)()) {
    ProductDatePanel panel = build();
    panel.confirm->addTarget(page, confirmed, ui::ControlEvents::TouchUpInside);
    return panel;
}
