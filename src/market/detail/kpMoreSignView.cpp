/*
 * Fills a small triangle, point down, centred in the view's bounds over a translucent black
 * background. The constructor makes the view let touches through, and drawRect works the shape out
 * from the bounds at each draw.
 */
#include "market/detail/kpMoreSignView.h"

#include "gfx/Context.h"

kpMoreSignView::kpMoreSignView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::black().withAlpha(0.6));
    setOpaque(false);
    setUserInteractionEnabled(false);
}

void kpMoreSignView::drawRect(gfx::Context& ctx, const gfx::Rect&) {
    const gfx::Rect b = bounds();
    // The 6-point half width shrinks in a low view: at height 12 it is min(6, 4) = 4, so the base
    // lies at y 4 and the tip at y 8.
    const double half = std::min(6.0, b.height() / 2 - 2), cx = b.midX(), top = b.midY() - half / 2;
    ctx.saveGState();
    ctx.setShouldAntialias(true);
    ctx.setFillColor(gfx::Color::whiteColor());
    ctx.beginPath();
    ctx.moveTo(cx - half, top);
    ctx.addLineTo(cx + half, top);
    ctx.addLineTo(cx, top + half);
    ctx.closePath();
    ctx.fillPath();
    ctx.restoreGState();
}
