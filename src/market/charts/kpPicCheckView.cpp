/*
 * Sets up a see-through, hidden overlay and leaves its painting to the drawer, if one is set.
 */
#include "market/charts/kpPicCheckView.h"

kpPicCheckView::kpPicCheckView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(std::nullopt);
    setOpaque(false);
    setUserInteractionEnabled(false);
    setHidden(true);
}

void kpPicCheckView::drawRect(gfx::Context& context, const gfx::Rect&) {
    if (drawer_) drawer_->drawCheck(context);
}
