#include "shell/kpGradientView.h"

#include "shell/DrawingFunctions.h"

void kpGradientView::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    const auto& bg = backgroundColor();
    if (!bg || bg->isClear()) return;
    // The gloss is laid out over the whole view (its halves depend on the
    // height), so a partial repaint draws the whole and lets the clip cut it.
    GraphicsContextScope scope(context);
    const gfx::Rect b = bounds();
    DrawGlossBar(float(b.x()), float(b.y()), float(b.width()), float(b.height()));
}
