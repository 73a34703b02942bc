/*
 * Measures, places and paints the bubble over a selected mark. The texts must be set before the
 * tip is placed, because placing measures them to size the view; drawing then works from the
 * resulting bounds. Measuring and drawing share the same two font helpers, so a change of font
 * reaches both.
 */
#include "ui/MapCalloutView.h"

#include <algorithm>

#include "gfx/Context.h"
#include "gfx/Text.h"

namespace ui {

namespace {
gfx::Font titleFont() {
    return gfx::Font::boldSystem(14);
}
gfx::Font subtitleFont() {
    return gfx::Font::system(12);
}
} // namespace

MapCalloutView::MapCalloutView() {
    setBackgroundColor(std::nullopt);
    setOpaque(false);
}

void MapCalloutView::setTexts(std::string title, std::string subtitle) {
    title_ = std::move(title);
    subtitle_ = std::move(subtitle);
    setNeedsDisplay();
}

void MapCalloutView::placeTip(gfx::Point tip, double maxWidth) {
    const double textWidth = std::max(gfx::measureText(title_, titleFont()).width,
                                      subtitle_.empty() ? 0.0 : gfx::measureText(subtitle_, subtitleFont()).width);
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp
    // requires. A text 100 points wide asks for 116; one too long for the map is held at maxWidth.
    const double width = std::clamp(textWidth + 2 * kPadding, kMinWidth, std::max(kMinWidth, maxWidth));
    double height = 2 * kPadding + titleFont().lineHeight();
    if (!subtitle_.empty()) height += subtitleFont().lineHeight() + 2;
    height += kPointerHeight;
    setBounds({0, 0, width, height});
    // The centre sits half the height above the tip, so the bottom edge, where the pointer ends,
    // lands on the given point.
    setCenter({tip.x, tip.y - height / 2});
}

void MapCalloutView::drawRect(gfx::Context& ctx, const gfx::Rect& rect) {
    const gfx::Rect b = bounds();
    // Box and pointer stay a point inside the bounds, and the pointer's height is kept free below
    // the box.
    const gfx::Rect box{b.x() + 1, b.y() + 1, b.width() - 2, b.height() - kPointerHeight - 2};
    ctx.setShadow({0, 1}, 3, gfx::Color::black().withAlpha(0.3));
    ctx.beginPath();
    ctx.addRoundedRect(box, 6);
    // The pointer starts half a point inside the box so that no seam shows between them. Both
    // belong to one path and cast a single shadow.
    ctx.moveTo(b.midX() - kPointerHeight, box.maxY() - 0.5);
    ctx.addLineTo(b.midX(), b.maxY() - 1);
    ctx.addLineTo(b.midX() + kPointerHeight, box.maxY() - 0.5);
    ctx.closePath();
    ctx.setFillColor(gfx::Color::whiteColor());
    ctx.fillPath();
    // Cleared before the texts, which would otherwise cast shadows too.
    ctx.clearShadow();
    const double width = box.width() - 2 * kPadding;
    double y = box.y() + kPadding - 1;
    gfx::drawText(ctx, title_, {box.x() + kPadding, y}, width, titleFont(), gfx::Color::hex(0x222222),
                  gfx::LineBreak::TailTruncation);
    if (!subtitle_.empty()) {
        y += titleFont().lineHeight() + 2;
        gfx::drawText(ctx, subtitle_, {box.x() + kPadding, y}, width, subtitleFont(), gfx::Color::hex(0x666666),
                      gfx::LineBreak::TailTruncation);
    }
}

} // namespace ui
