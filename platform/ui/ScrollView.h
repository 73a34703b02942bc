#pragma once

#include <cstdint>

#include "ui/View.h"

namespace ui {

class ScrollView;

// Told of a scroll view's scrolling. Only the members a delegate overrides do
// anything. The owner of the delegate clears it (setDelegate(nullptr)) before
// the delegate goes away.
class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView& scrollView) {}
    virtual void scrollViewWillBeginDragging(ScrollView& scrollView) {}
    virtual void scrollViewDidEndDragging(ScrollView& scrollView, bool willDecelerate) {}
    virtual void scrollViewWillBeginDecelerating(ScrollView& scrollView) {}
    virtual void scrollViewDidEndDecelerating(ScrollView& scrollView) {}
    virtual void scrollViewDidEndScrollingAnimation(ScrollView& scrollView) {}
    virtual bool scrollViewShouldScrollToTop(ScrollView& scrollView) { return true; }
    virtual void scrollViewDidScrollToTop(ScrollView& scrollView) {}
};

enum class ScrollViewIndicatorStyle { Default, Black, White };

// A view whose bounds origin is the offset into a larger content. A finger
// that moves more than a few points drags the content; on release a fast
// drag decelerates (on the run loop's clock) and a paging view settles on a
// page. Animated offset changes apply at once and report their end after the
// animation's duration.
//
// Who drags is the window's choice: a touch that begins anywhere inside
// scroll views (on a cell, a button, a title) is meant for the view it
// landed on. When that is a control (a button, a title) and a scroll view
// around it that can scroll delays content touches, the control hears of
// the touch only after kContentTouchDelay, or (began and ended together)
// when the finger lifts sooner: a swipe never presses it. Once the finger
// has moved kDragThreshold points the window hands it to the innermost
// scroll view that can scroll in the direction the finger took (sideways or
// up and down): a view that never heard of the touch hears nothing, one that
// did gets touchesCancelled (unless the scroll view cannot cancel content
// touches), and the scroll view follows the finger until it lifts. A touch
// that never moved that far stays a tap of the view it landed on.
class ScrollView : public View {
public:
    ScrollView();
    explicit ScrollView(const gfx::Rect& frame);
    ~ScrollView() override;

    ScrollViewDelegate* delegate() const { return delegate_; }
    void setDelegate(ScrollViewDelegate* delegate) { delegate_ = delegate; }

    gfx::Size contentSize() const { return contentSize_; }
    void setContentSize(gfx::Size size);
    gfx::Point contentOffset() const { return bounds().origin; }
    void setContentOffset(gfx::Point offset);
    void setContentOffset(gfx::Point offset, bool animated);
    gfx::EdgeInsets contentInset() const { return contentInset_; }
    // What shows at the top of the visible area (a plain table's floating
    // titles) depends on the inset too: a change re-places it.
    void setContentInset(const gfx::EdgeInsets& inset);
    gfx::EdgeInsets scrollIndicatorInsets() const { return indicatorInsets_; }
    void setScrollIndicatorInsets(const gfx::EdgeInsets& inset) { indicatorInsets_ = inset; }

    // Smallest and largest offsets the content may rest at.
    gfx::Point minimumContentOffset() const;
    gfx::Point maximumContentOffset() const;

    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool on) { pagingEnabled_ = on; }
    bool bounces() const { return bounces_; }
    void setBounces(bool on) { bounces_ = on; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool on) { alwaysBounceVertical_ = on; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool on) { alwaysBounceHorizontal_ = on; }
    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool on) { scrollEnabled_ = on; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontal_; }
    void setShowsHorizontalScrollIndicator(bool on) { showsHorizontal_ = on; }
    bool showsVerticalScrollIndicator() const { return showsVertical_; }
    void setShowsVerticalScrollIndicator(bool on) { showsVertical_ = on; }
    ScrollViewIndicatorStyle indicatorStyle() const { return indicatorStyle_; }
    void setIndicatorStyle(ScrollViewIndicatorStyle s) { indicatorStyle_ = s; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool on) { scrollsToTop_ = on; }
    // Whether a touch that lands on the content reaches it only after
    // kContentTouchDelay (or at once when it lifts sooner), so that a swipe
    // that scrolls never presses what the finger started on.
    bool delaysContentTouches() const { return delaysContentTouches_; }
    void setDelaysContentTouches(bool on) { delaysContentTouches_ = on; }
    // Whether a drag may still take a touch that the content already has
    // (after the delay); when false, a touch the content holds stays with it.
    bool canCancelContentTouches() const { return canCancelContentTouches_; }
    void setCanCancelContentTouches(bool on) { canCancelContentTouches_ = on; }
    bool isDirectionalLockEnabled() const { return directionalLock_; }
    void setDirectionalLockEnabled(bool on) { directionalLock_ = on; }
    double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(double rate) { decelerationRate_ = rate; }

    bool isTracking() const { return tracking_; }
    bool isDragging() const { return dragging_; }
    bool isDecelerating() const { return decelerating_; }

    // Whether a drag sideways (up and down) moves the content: there is more
    // content than room that way, or the view bounces that way anyway.
    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    // Whether a drag that starts on view (a descendant) may take the touch
    // from it. True except for views that follow a finger themselves
    // (sliders, pickers) and waiting overlays, which hold every touch.
    virtual bool touchesShouldCancelInContentView(const View& view) const;

    // The window's side of a drag (see above): the finger, which landed at
    // start (window coordinates), has moved far enough; it moves; it lifts
    // or is cancelled.
    void beginDragging(gfx::Point start);
    void dragTouchMoved(const Touch& touch);
    void endDragging();

    // Scrolls the least needed to show rect (content coordinates).
    void scrollRectToVisible(const gfx::Rect& rect, bool animated);
    // The status-bar tap: scrolls to the top when allowed.
    void scrollToTop();
    void flashScrollIndicators() {}

    // How long an animated scroll and a deceleration take.
    static constexpr double kScrollAnimationDuration = 0.3;
    static constexpr double kDecelerationDuration = 0.5;
    // A finger must move this far before the content follows (and before a
    // touch stops counting as a tap).
    static constexpr double kDragThreshold = 8;
    // How long a touch on delaying content waits to see whether it scrolls.
    static constexpr double kContentTouchDelay = 0.15;

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

protected:
    // Hooks for subclasses (a table follows its offset; also called when the
    // inset changes); call the base.
    virtual void contentOffsetDidChange() {}
    // A touch that did not become a drag ended: a tap at p (content
    // coordinates).
    virtual void tapAt(gfx::Point p, const Touch& touch) {}
    virtual void touchDownAt(gfx::Point p) {}
    // The touch became a drag (of this or another scroll view) or was
    // cancelled: no tap comes.
    virtual void touchCancelledByDrag() {}

    gfx::Point clampedOffset(gfx::Point offset) const;

private:
    ScrollViewDelegate* delegate_ = nullptr;
    gfx::Size contentSize_;
    gfx::EdgeInsets contentInset_;
    gfx::EdgeInsets indicatorInsets_;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool alwaysBounceVertical_ = false;
    bool alwaysBounceHorizontal_ = false;
    bool scrollEnabled_ = true;
    bool showsHorizontal_ = true;
    bool showsVertical_ = true;
    ScrollViewIndicatorStyle indicatorStyle_ = ScrollViewIndicatorStyle::Default;
    bool scrollsToTop_ = true;
    bool delaysContentTouches_ = true;
    bool canCancelContentTouches_ = true;
    bool directionalLock_ = false;
    double decelerationRate_ = 0.998;

    bool tracking_ = false;
    bool dragging_ = false;
    bool decelerating_ = false;
    gfx::Point touchStart_;
    gfx::Point offsetAtStart_;
    gfx::Point lastDelta_;
    std::uint64_t pendingTimer_ = 0;

    void cancelPending();
    void stopDecelerating();
    void settle(gfx::Point target);
};

} // namespace ui
