/*
 * Shows a round ground distance as a labelled bar. The map passes in its current resolution, the
 * projection code picks the length, and a redraw is asked for when the outcome differs from what
 * is shown.
 */
#include "ui/MapScaleBar.h"

#include "gfx/Context.h"
#include "gfx/Text.h"
#include "ui/MapProjection.h"

namespace ui {

MapScaleBar::MapScaleBar(const gfx::Rect& frame) : View(frame) {
    setBackgroundColor(std::nullopt);
    setOpaque(false);
    // Lets touches that start on the bar reach the map beneath it.
    setUserInteractionEnabled(false);
}

void MapScaleBar::setMetersPerPoint(double metersPerPoint) {
    const auto bar = MapProjection::scaleBar(metersPerPoint, kMaxBarWidth);
    // The map calls this on every move, and many moves leave the bar as it was, so an unchanged
    // result costs no redraw.
    if (bar.label == label_ && bar.width == barWidth_) return;
    label_ = bar.label;
    barWidth_ = bar.width;
    setNeedsDisplay();
}

void MapScaleBar::setDark(bool dark) {
    if (dark == dark_) return;
    dark_ = dark;
    setNeedsDisplay();
}

void MapScaleBar::drawRect(gfx::Context& ctx, const gfx::Rect& rect) {
    // No usable resolution has been given yet, so there is no bar to draw.
    if (label_.empty()) return;
    const gfx::Rect b = bounds();
    const gfx::Color ink = dark_ ? gfx::Color::whiteColor() : gfx::Color::hex(0x333333);
    const gfx::Color halo = dark_ ? gfx::Color::black().withAlpha(0.5) : gfx::Color::whiteColor().withAlpha(0.8);
    const gfx::Font font = gfx::Font::system(11);
    const double right = b.maxX() - 1;
    // The bar grows leftwards from a fixed right end, one point inside the bounds.
    const double left = right - barWidth_;
    const double base = b.maxY() - 3;
    // The bar: a bottom line with end ticks, on a halo that keeps it legible.
    for (int pass = 0; pass < 2; ++pass) {
        // The wide halo goes first and the narrower ink over it, leaving a one-point rim that
        // shows on light and dark ground.
        ctx.setStrokeColor(pass == 0 ? halo : ink);
        ctx.setLineWidth(pass == 0 ? 4 : 2);
        ctx.setLineCap(gfx::LineCap::Square);
        ctx.beginPath();
        ctx.moveTo(left, base - 6);
        ctx.addLineTo(left, base);
        ctx.addLineTo(right, base);
        ctx.addLineTo(right, base - 6);
        ctx.strokePath();
    }
    const gfx::Size size = gfx::measureText(label_, font);
    // Centred over the bar, with the bottom of the text at the top of the ticks. Halo copies one
    // point to the left and right go beneath the ink.
    const gfx::Point at{left + (barWidth_ - size.width) / 2, base - 6 - size.height};
    for (double dx : {-1.0, 1.0})
        gfx::drawText(ctx, label_, {at.x + dx, at.y}, font, halo);
    gfx::drawText(ctx, label_, at, font, ink);
}

} // namespace ui
