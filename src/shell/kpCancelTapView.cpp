/*
 * Turns a touch ending on the dark layer into a tapCancel call.
 */
#include "shell/kpCancelTapView.h"

kpCancelTapView::kpCancelTapView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::black().withAlpha(0.4));
    setOpaque(false);
}

void kpCancelTapView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    if (delegate_) {
        // Keeps this view alive if tapCancel drops its last other owner.
        const auto keep = sharedFromThis();
        delegate_->tapCancel();
    }
}
