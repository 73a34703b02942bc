/*
 * Scrolls by moving the bounds origin: drags, glides, animated scrolls and callers go through
 * setContentOffset(), which runs the subclass hook and then tells the delegate. A drag runs from
 * beginDragging() through dragTouchMoved() to endDragging(), which picks a resting offset and
 * applies it at once, leaving a timer to report the end. Animated scrolls and decelerations share
 * that one timer, so starting one drops the other's pending report. tracking_ marks a touch that
 * may still be a tap, dragging_ one that moves the content.
 */
#include "ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "foundation/RunLoop.h"
#include "ui/Event.h"
#include "ui/PickerView.h"
#include "ui/ProgressHUD.h"
#include "ui/Slider.h"
#include "ui/Touch.h"

namespace ui {

ScrollView::ScrollView() {
    setClipsToBounds(true);
}

ScrollView::ScrollView(const gfx::Rect& frame) : View(frame) {
    setClipsToBounds(true);
}

ScrollView::~ScrollView() {
    // The timer's callback holds a bare this, so it must not outlive the view.
    cancelPending();
}

void ScrollView::cancelPending() {
    if (pendingTimer_ != 0) {
        foundation::RunLoop::main().cancel(pendingTimer_);
        pendingTimer_ = 0;
    }
}

void ScrollView::setContentSize(gfx::Size size) {
    contentSize_ = size;
    setNeedsDisplay();
}

gfx::Point ScrollView::minimumContentOffset() const {
    return {-contentInset_.left, -contentInset_.top};
}

gfx::Point ScrollView::maximumContentOffset() const {
    const gfx::Point lo = minimumContentOffset();
    const gfx::Size b = bounds().size;
    // Content smaller than the view gets the minimum as its maximum too: 300 points in a 320 point
    // view give max(0, -20) = 0. This also keeps lo <= hi, which std::clamp in clampedOffset()
    // requires.
    return {std::max(lo.x, contentSize_.width + contentInset_.right - b.width),
            std::max(lo.y, contentSize_.height + contentInset_.bottom - b.height)};
}

gfx::Point ScrollView::clampedOffset(gfx::Point offset) const {
    const gfx::Point lo = minimumContentOffset(), hi = maximumContentOffset();
    return {std::clamp(offset.x, lo.x, hi.x), std::clamp(offset.y, lo.y, hi.y)};
}

void ScrollView::setContentOffset(gfx::Point offset) {
    // A NaN or infinite offset is dropped before it can reach the bounds. The offset is not
    // clamped here, because a bouncing drag may pass the content's edges; callers that need a
    // resting place clamp first.
    if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) return;
    gfx::Rect b = bounds();
    if (b.origin == offset) return;
    b.origin = offset;
    setBounds(b);
    contentOffsetDidChange();
    if (delegate_) delegate_->scrollViewDidScroll(*this);
}

void ScrollView::setContentInset(const gfx::EdgeInsets& inset) {
    if (inset == contentInset_) return;
    contentInset_ = inset;
    contentOffsetDidChange();
}

void ScrollView::setContentOffset(gfx::Point offset, bool animated) {
    setContentOffset(offset);
    if (!animated) return;
    // A second animated scroll replaces the first one's timer, so a run of them reports a single
    // end, counted from the last.
    cancelPending();
    pendingTimer_ = foundation::RunLoop::main().schedule(kScrollAnimationDuration, [this] {
        pendingTimer_ = 0;
        if (delegate_) delegate_->scrollViewDidEndScrollingAnimation(*this);
    });
}

void ScrollView::scrollRectToVisible(const gfx::Rect& rect, bool animated) {
    const gfx::Rect visible = bounds();
    gfx::Point offset = visible.origin;
    // The far edge is tried first and the near edge wins, so a rect larger than the view shows its
    // start. With 0 to 400 visible, a rect from 450 to 500 gives offset 100; one from 450 to 1000
    // gives 600, then 450.
    if (rect.maxY() > visible.maxY()) offset.y = rect.maxY() - visible.height();
    if (rect.minY() < offset.y) offset.y = rect.minY();
    if (rect.maxX() > visible.maxX()) offset.x = rect.maxX() - visible.width();
    if (rect.minX() < offset.x) offset.x = rect.minX();
    setContentOffset(clampedOffset(offset), animated);
}

void ScrollView::scrollToTop() {
    if (!scrollsToTop_) return;
    if (delegate_ && !delegate_->scrollViewShouldScrollToTop(*this)) return;
    setContentOffset({contentOffset().x, minimumContentOffset().y}, true);
    if (delegate_) delegate_->scrollViewDidScrollToTop(*this);
}

bool ScrollView::canScrollHorizontally() const {
    if (!scrollEnabled_) return false;
    return contentSize_.width + contentInset_.left + contentInset_.right > bounds().width() ||
           alwaysBounceHorizontal_;
}

bool ScrollView::canScrollVertically() const {
    if (!scrollEnabled_) return false;
    return contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().height() ||
           alwaysBounceVertical_;
}

bool ScrollView::touchesShouldCancelInContentView(const View& view) const {
    // Ancestors count as well, so a drag that starts on a part inside a slider or picker is
    // refused too.
    for (const View* v = &view; v && v != this; v = v->superview())
        if (dynamic_cast<const Slider*>(v) || dynamic_cast<const PickerView*>(v) ||
            dynamic_cast<const ProgressHUD*>(v))
            return false;
    return true;
}

void ScrollView::stopDecelerating() {
    if (!decelerating_) return;
    // A finger on decelerating content stops it where it is.
    cancelPending();
    decelerating_ = false;
    settle(contentOffset());
}

void ScrollView::touchesBegan(const TouchSet& touches, const Event& event) {
    if (touches.empty()) return;
    stopDecelerating();
    tracking_ = true;
    touchDownAt(touches.front()->locationInView(this));
}

void ScrollView::touchesMoved(const TouchSet& touches, const Event& event) {
    // Dragging comes through the window (beginDragging); a touch that moves
    // less stays a tap.
}

void ScrollView::touchesEnded(const TouchSet& touches, const Event& event) {
    // beginDragging() has already cleared tracking_ when the touch became a drag, so its end
    // brings no tap.
    if (!tracking_) return;
    tracking_ = false;
    if (!touches.empty()) tapAt(touches.front()->locationInView(this), *touches.front());
}

void ScrollView::touchesCancelled(const TouchSet& touches, const Event& event) {
    if (!tracking_) return;
    tracking_ = false;
    touchCancelledByDrag();
}

void ScrollView::beginDragging(gfx::Point start) {
    stopDecelerating();
    if (tracking_) {
        tracking_ = false;
        touchCancelledByDrag();
    }
    dragging_ = true;
    touchStart_ = start;
    offsetAtStart_ = contentOffset();
    lastDelta_ = {};
    if (delegate_) delegate_->scrollViewWillBeginDragging(*this);
}

void ScrollView::dragTouchMoved(const Touch& t) {
    if (!dragging_) return;
    const gfx::Point p = t.locationInWindow();
    // The distance is taken from where the finger landed, in window coordinates, since the view's
    // own coordinates shift as it scrolls. Content follows the finger, hence the subtraction
    // below: from offset 100, a finger going from y 300 to 260 gives 140.
    double dx = p.x - touchStart_.x, dy = p.y - touchStart_.y;
    const gfx::Point prev = t.previousLocationInView(nullptr);
    lastDelta_ = {p.x - prev.x, p.y - prev.y};
    if (!canScrollHorizontally()) dx = 0, lastDelta_.x = 0;
    if (!canScrollVertically()) dy = 0, lastDelta_.y = 0;
    gfx::Point target{offsetAtStart_.x - dx, offsetAtStart_.y - dy};
    if (!bounces_) target = clampedOffset(target);
    setContentOffset(target);
}

void ScrollView::endDragging() {
    if (!dragging_) return;
    dragging_ = false;
    gfx::Point target = contentOffset();
    const bool fast = std::hypot(lastDelta_.x, lastDelta_.y) >= 10;
    if (fast) {
        // Glide on in the direction of the last move, a few times its step.
        target.x -= lastDelta_.x * 10;
        target.y -= lastDelta_.y * 10;
    }
    target = clampedOffset(target);
    // Rounds to the nearest page after the glide is added. With 320 point pages, offset 200 and a
    // last step of -15, the target is 200 + 150 = 350, which rounds to page 1, or 320. The second
    // clamp is needed because a page multiple can lie past the content's end.
    if (pagingEnabled_) {
        const gfx::Size page = bounds().size;
        if (page.width > 0) target.x = std::round(target.x / page.width) * page.width;
        if (page.height > 0) target.y = std::round(target.y / page.height) * page.height;
        target = clampedOffset(target);
    }
    // Keep the view alive through its delegate's callbacks.
    const auto keep = sharedFromThis();
    // A slow drag released within the content needs no deceleration; one released beyond an edge
    // does, as clamping moved its target back.
    const bool decelerate = fast || pagingEnabled_ || target != contentOffset();
    if (delegate_) delegate_->scrollViewDidEndDragging(*this, decelerate);
    if (!decelerate) return;
    decelerating_ = true;
    if (delegate_) delegate_->scrollViewWillBeginDecelerating(*this);
    // The content lands where the delegate left it, within the content (a
    // delegate may have changed the insets on release); the end is reported
    // after the glide's time.
    settle(fast || pagingEnabled_ ? target : contentOffset());
    cancelPending();
    pendingTimer_ = foundation::RunLoop::main().schedule(kDecelerationDuration, [this] {
        pendingTimer_ = 0;
        decelerating_ = false;
        if (delegate_) delegate_->scrollViewDidEndDecelerating(*this);
    });
}

void ScrollView::settle(gfx::Point target) {
    setContentOffset(clampedOffset(target));
}

} // namespace ui
