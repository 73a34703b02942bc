#include "news/KTUIMainTitlebkView.h"

#include <cmath>

void KTUIMainTitlebkView::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    const gfx::Size left = leftCorner_ ? leftCorner_->size() : gfx::Size{};
    const gfx::Size right = rightCorner_ ? rightCorner_->size() : gfx::Size{};
    if (leftCorner_) leftCorner_->drawAtPoint(context, {0, 0});
    if (rightCorner_) rightCorner_->drawAtPoint(context, {rect.width() - right.width, 0});
    if (!center_) return;
    for (double x = std::floor(left.width); x < rect.width() - right.width; x += 1)
        center_->drawInRect(context, {x, 0, 1, left.height});
}
