/*
 * Paints a bar from a corner image and a stretched middle strip, with the corner on the left or
 * the right by isLeftView_. The corner's height sets the strip's height as well, so without a
 * corner image the strip has no height.
 */
#include "market/KTUITableCellbkView.h"

#include <cmath>

KTUITableCellbkView::KTUITableCellbkView(const gfx::Rect& frame) : ui::View(frame) {}

void KTUITableCellbkView::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    const double w = rect.width();
    const gfx::Size corner = imgCorner_ ? imgCorner_->size() : gfx::Size{};
    const double ch = corner.height;
    if (isLeftView_) {
        if (imgCorner_) imgCorner_->drawInRect(context, {0, 0, corner.width, ch});
        // The one-point middle strip repeated to the end is the strip
        // stretched over the same span.
        const double from = std::floor(corner.width);
        if (imgCenter_ && from < w) imgCenter_->drawInRect(context, {from, 0, std::ceil(w - from), ch});
    } else {
        if (imgCorner_) imgCorner_->drawInRect(context, {w - corner.width, 0, corner.width, ch});
        // Rounding down and adding 1 makes the strip meet the corner: for width 100 and a corner
        // of 10.5 it covers 0 to 90, while the corner starts at 89.5.
        const double to = std::floor(w - corner.width);
        if (imgCenter_ && to >= 0) imgCenter_->drawInRect(context, {0, 0, to + 1, ch});
    }
}
