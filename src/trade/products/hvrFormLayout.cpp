/*
 * Builds the labels of a form, filters edits of its quantity and places its rows and buttons.
 * Labels are created with an empty frame and get their position from layout, which has to run
 * again when the size changes.
 */
#include "trade/products/hvrFormLayout.h"

#include <algorithm>
#include <cmath>

#include "gfx/Text.h"

namespace hvrForm {

std::shared_ptr<ui::Label> caption(const std::string& text) {
    auto label = ui::View::create<ui::Label>(gfx::Rect{});
    label->setText(text);
    label->setFont(gfx::Font::boldSystem(15));
    label->setTextColor(gfx::Color::whiteColor());
    label->setBackgroundColor(gfx::Color::clear());
    label->setTextAlignment(ui::TextAlignment::Right);
    return label;
}

std::shared_ptr<ui::Label> valueLabel() {
    auto value = ui::View::create<ui::Label>(gfx::Rect{});
    value->setFont(gfx::Font::boldSystem(15));
    value->setTextColor(gfx::Color::whiteColor());
    value->setBackgroundColor(gfx::Color::clear());
    value->setAdjustsFontSizeToFitWidth(true);
    return value;
}

bool acceptsQuantityEdit(const std::string& inserted) {
    // The empty insertion is tested first because back() must not be called on an empty string.
    if (inserted.empty() || inserted.back() == '\n') return true;
    return inserted.back() >= '0' && inserted.back() <= '9';
}

void layout(const gfx::Size& size, const std::vector<std::shared_ptr<ui::Label>>& labels,
            const std::vector<std::shared_ptr<ui::View>>& fields, ui::Button& ok, ui::Button& cancel) {
    const double W = size.width, H = size.height;
    const std::size_t n = std::min(labels.size(), fields.size());
    // One share more than there are rows is kept for the buttons: with H = 400 and seven rows, h
    // is 50, row i starts at 2 + 50i and is 46 high, and the buttons start at 346.
    const double h = H / double(n + 1);
    double column = 0;
    for (const auto& label : labels)
        if (label)
            column = std::max(column,
                              gfx::measureText(label->text(), label->font(), W - 20, gfx::LineBreak::WordWrap).width);
    column = std::ceil(column);
    for (std::size_t i = 0; i < n; ++i) {
        const double y = 2 + double(i) * h;
        double x = 10;
        // A null caption is allowed and lets the field start at x = 10; the field itself must not
        // be null.
        if (labels[i]) {
            labels[i]->setFrame({10, y, column, h - 4});
            x = 10 + column;
        }
        fields[i]->setFrame({x, y, W - 10 - x, h - 4});
    }
    ok.setFrame({50, H - h - 4, W / 2 - 60, h});
    cancel.setFrame({W / 2 + 10, H - h - 4, W / 2 - 60, h});
}

} // namespace hvrForm
