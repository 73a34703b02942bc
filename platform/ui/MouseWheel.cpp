/*
 * Turns a wheel step into a scroll, walking from the view hit at the point up through its
 * superviews to the first scroll view that can move.
 */
#include "ui/MouseWheel.h"

#include <algorithm>

#include "ui/ScrollView.h"
#include "ui/Window.h"

namespace ui {

bool scrollByWheel(Window& window, gfx::Point point, double dy) {
    if (dy == 0) return false;
    for (View* v = window.hitTest(point, nullptr); v; v = v->superview()) {
        auto* scroll = dynamic_cast<ScrollView*>(v);
        if (!scroll || !scroll->isScrollEnabled() || scroll->isDragging()) continue;
        const gfx::Point at = scroll->contentOffset();
        const double y =
            std::clamp(at.y + dy, scroll->minimumContentOffset().y, scroll->maximumContentOffset().y);
        // Already at its limit that way, so the turn goes to the next scroll view out.
        if (y == at.y) continue;
        scroll->setContentOffset({at.x, y});
        return true;
    }
    return false;
}

} // namespace ui
