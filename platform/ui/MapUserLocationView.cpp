/*
 * Paints the position dot from shapes instead of an image, in a fixed square centred on the
 * coordinate.
 */
#include "ui/MapUserLocationView.h"

#include "gfx/Context.h"

namespace ui {

MapUserLocationView::MapUserLocationView(std::shared_ptr<MapAnnotation> annotation)
    : MapAnnotationView(std::move(annotation), kReuseIdentifier) {
    setBounds({0, 0, kSide, kSide});
}

void MapUserLocationView::drawRect(gfx::Context& ctx, const gfx::Rect& rect) {
    const gfx::Rect b = bounds();
    const gfx::Color blue = gfx::Color::hex(0x2F80ED);
    ctx.setFillColor(blue.withAlpha(0.18));
    ctx.fillEllipseInRect(b);
    ctx.setStrokeColor(blue.withAlpha(0.4));
    ctx.setLineWidth(1);
    // Inset by half the line width, so the one-point outline stays inside the bounds.
    ctx.strokeEllipseInRect(b.insetBy(0.5, 0.5));
    const gfx::Rect dot{b.midX() - 8, b.midY() - 8, 16, 16};
    ctx.setShadow({0, 1}, 2, gfx::Color::black().withAlpha(0.3));
    ctx.setFillColor(gfx::Color::whiteColor());
    ctx.fillEllipseInRect(dot);
    ctx.clearShadow();
    ctx.setFillColor(blue);
    // Blue 10 points wide over white 16 leaves a three-point ring. The shadow is cleared first, so
    // it falls from the white disc alone.
    ctx.fillEllipseInRect(dot.insetBy(3, 3));
}

} // namespace ui
