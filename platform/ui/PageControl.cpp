/*
 * Draws a centred row of dots and turns a lifted finger into a step of one page. current_ is the
 * page and displayed_ the lit dot; they part when a tap changes the page while display is
 * deferred, until updateCurrentPageDisplay or a page setter joins them.
 */
#include "ui/PageControl.h"

#include <algorithm>

#include "gfx/Context.h"
#include "gfx/Surface.h" // before Context.h, which names PixelFormat
#include "ui/Touch.h"

namespace ui {

PageControl::PageControl() {
    setOpaque(false);
}

PageControl::PageControl(const gfx::Rect& frame) : Control(frame) {
    setOpaque(false);
}

void PageControl::setNumberOfPages(int n) {
    pages_ = std::max(0, n);
    // The inner max keeps the range valid without pages, when the current page is 0.
    current_ = std::clamp(current_, 0, std::max(0, pages_ - 1));
    displayed_ = current_;
    setHidden(hidesForSinglePage_ && pages_ <= 1);
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page) {
    current_ = std::clamp(page, 0, std::max(0, pages_ - 1));
    displayed_ = current_;
    setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool on) {
    hidesForSinglePage_ = on;
    setHidden(on && pages_ <= 1);
}

void PageControl::updateCurrentPageDisplay() {
    displayed_ = current_;
    setNeedsDisplay();
}

gfx::Size PageControl::sizeForNumberOfPages(int n) const {
    n = std::max(0, n);
    return {n > 0 ? n * kDot + (n - 1) * kSpacing : 0, 36};
}

gfx::Rect PageControl::rectForDot(int page) const {
    const gfx::Size s = sizeForNumberOfPages(pages_);
    const gfx::Rect b = bounds();
    const double x0 = b.midX() - s.width / 2;
    return {x0 + page * (kDot + kSpacing), b.midY() - kDot / 2, kDot, kDot};
}

void PageControl::endTrackingWithTouch(Touch* touch, const Event*) {
    if (!touch || !isTouchInside() || pages_ == 0) return;
    const double x = touch->locationInView(this).x;
    // The side is judged from the lit dot but the step is taken from current_, so deferred taps
    // add up.
    const int page = x > rectForDot(displayed_).midX() ? current_ + 1 : current_ - 1;
    if (page < 0 || page >= pages_) return;
    // Keeps the control alive while the action handlers run.
    auto self = sharedFromThis();
    current_ = page;
    if (!defers_) displayed_ = page;
    setNeedsDisplay();
    sendActionsForControlEvents(ControlEvents::ValueChanged);
}

void PageControl::drawRect(gfx::Context& ctx, const gfx::Rect& rect) {
    for (int i = 0; i < pages_; ++i) {
        ctx.setFillColor(i == displayed_ ? currentColor_ : dotColor_);
        ctx.fillEllipseInRect(rectForDot(i));
    }
}

} // namespace ui
