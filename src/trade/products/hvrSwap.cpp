/*
 * Replaces one child view of a container by another that slides in.
 */
#include "trade/products/hvrSwap.h"

#include "ui/Animation.h"

namespace hvrSwap {

void push(ui::View& container, const std::shared_ptr<ui::View>& leaving, const std::shared_ptr<ui::View>& coming,
          int side) {
    if (leaving) leaving->removeFromSuperview();
    if (!coming) return;
    const gfx::Rect bounds = container.bounds();
    // With a width of 320 the view starts at x = 320 or -320 and ends at 0.
    const double from = side == kFromRight ? bounds.width() : -bounds.width();
    coming->setFrame({from, 0, bounds.width(), bounds.height()});
    container.addSubview(coming);
    ui::Animation::animateWithDuration(0.3, [coming, bounds] { coming->setFrame(bounds); });
}

} // namespace hvrSwap
