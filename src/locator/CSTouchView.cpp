/*
 * Paints a translucent black layer and passes the end of a touch to the delegate, if one is set.
 */
#include "locator/CSTouchView.h"

CSTouchView::CSTouchView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::black().withAlpha(0.4));
    setOpaque(false);
}

void CSTouchView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    // The delegate may take this view away.
    auto hold = sharedFromThis();
    if (delegate_) delegate_->touchCancel(*this);
}
