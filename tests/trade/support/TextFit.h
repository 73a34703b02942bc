#pragma once

// Texts as the window draws them: a choice button's title on the light face
// of its "checkbox.png" box, clear of the box's shaded ends, and an alert's
// message whose every line keeps to one line of its label.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "gfx/Surface.h"
#include "gfx/Text.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/Renderer.h"
#include "ui/Window.h"

namespace tradetest {

// Where a one-line label's text is drawn across the window: left and right.
inline std::pair<double, double> drawnSpan(const ui::Label& label) {
    const gfx::Rect f = label.convertRectTo(label.bounds(), nullptr);
    const double w = std::min(gfx::measureText(label.text(), label.effectiveFont()).width, f.width());
    switch (label.textAlignment()) {
    case ui::TextAlignment::Left: return {f.minX(), f.minX() + w};
    case ui::TextAlignment::Right: return {f.maxX() - w, f.maxX()};
    default: return {f.midX() - w / 2, f.midX() + w / 2};
    }
}

// The title shows whole (not cut with "…"), and the face of the box is light
// from before its first glyph to past its last, along a row 5 points below
// the box's top (above the glyphs).
inline ::testing::AssertionResult titleOnTheBoxFace(ui::Button& button, ui::Window& window) {
    window.layoutIfNeeded();
    const ui::Label& title = button.titleLabel();
    if (gfx::measureText(title.text(), title.effectiveFont()).width > title.bounds().width())
        return ::testing::AssertionFailure() << "\"" << title.text() << "\" is cut short: " << gfx::measureText(title.text(), title.effectiveFont()).width << " at " << title.effectiveFont().size() << " pt in " << title.bounds().width();
    ui::Renderer renderer(window);
    renderer.renderAll();
    const gfx::Rect box = button.convertRectTo(button.bounds(), nullptr);
    const auto [left, right] = drawnSpan(button.titleLabel());
    for (double x : {left, right}) {
        const gfx::Color c = renderer.surface().pixelAt({x, box.minY() + 5});
        const double light = (c.r + c.g + c.b) / 3;
        if (light < 0.85)
            return ::testing::AssertionFailure() << "\"" << button.titleLabel().text() << "\" reaches the box's shaded end at x "
                                                 << x - box.minX() << " of " << box.width() << " (lightness " << light << ")";
    }
    return ::testing::AssertionSuccess();
}

// Each line of the message fits the label's width at the label's font, and
// the label lies inside the alert.
inline ::testing::AssertionResult messageLinesStayWhole(ui::AlertView& alert) {
    const ui::Label& label = alert.messageLabel();
    const gfx::Font font = label.effectiveFont();
    std::string rest = label.text();
    while (true) {
        const auto end = rest.find('\n');
        const std::string line = rest.substr(0, end);
        if (gfx::measureText(line, font).width > label.bounds().width())
            return ::testing::AssertionFailure() << "\"" << line << "\" wraps: " << gfx::measureText(line, font).width
                                                 << " wide at " << font.size() << " pt in " << label.bounds().width();
        if (end == std::string::npos) break;
        rest.erase(0, end + 1);
    }
    const gfx::Rect f = label.frame(), a = alert.bounds();
    if (f.minX() < a.minX() || f.maxX() > a.maxX() || f.minY() < a.minY() || f.maxY() > a.maxY())
        return ::testing::AssertionFailure() << "the message runs past the alert";
    return ::testing::AssertionSuccess();
}

} // namespace tradetest
