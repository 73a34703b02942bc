#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ui/View.h"

namespace ui {

class Event;
class Modal;
class Touch;
class ViewController;

// The root of a view tree. Touch events arrive at sendEvent(), which the
// window hit-tests (at a touch's start) and hands to the touched views; a
// subclass may override sendEvent() to see every touch (call the base to
// dispatch).
//
// The window also keeps the merged areas that need repainting, the stack of
// shown modals (alerts and sheets, topmost last) and its root view controller
// (owned).
class Window : public View {
public:
    Window();
    explicit Window(const gfx::Rect& frame);
    ~Window() override;

    const std::shared_ptr<ViewController>& rootViewController() const { return rootViewController_; }
    // Installs the controller's view as the window's first subview, filling
    // the window, and replaces the previous root controller.
    void setRootViewController(std::shared_ptr<ViewController> controller);

    void makeKeyWindow();
    void makeKeyAndVisible();
    bool isKeyWindow() const;

    // Dispatches a touch event: touches that begin are hit-tested and bound to
    // the view they land on; every touch then goes to its view's
    // touchesBegan/Moved/Ended/Cancelled. A touch that lands inside scroll
    // views and moves far enough becomes a drag of one of them (see
    // ScrollView): its view gets touchesCancelled and the scroll view the
    // rest of the touch.
    virtual void sendEvent(const Event& event);

    // ---- Modals
    // Shows the modal above everything else (and above earlier modals). The
    // window holds it until dismissModal. Showing one already shown does
    // nothing. Where motion is drawn, it arrives over kModalDuration.
    void showModal(std::shared_ptr<Modal> modal);
    static constexpr double kModalDuration = 0.25;
    // Takes the modal off the stack and the screen. Safe to call from the
    // modal's own member functions: it stays alive until the current call
    // returns to the run loop.
    void dismissModal(Modal& modal);
    const std::vector<std::shared_ptr<Modal>>& modals() const { return modals_; }
    // Keeps the drawn keyboard (a subview) above the page: above the
    // topmost modal that holds the first responder, else under every modal.
    void restackKeyboard();
    Modal* topModal() const { return modals_.empty() ? nullptr : modals_.back().get(); }

    // ---- Repainting
    // Records an area (window coordinates) to repaint; overlapping and nearby
    // areas are merged.
    void invalidateRect(const gfx::Rect& rect);
    const std::vector<gfx::Rect>& dirtyRects() const { return dirty_; }
    bool needsRepaint() const { return !dirty_.empty(); }
    // Returns the areas to repaint and forgets them.
    std::vector<gfx::Rect> takeDirtyRects();
    // Runs layoutIfNeeded over the whole tree (done before every paint).
    void layoutTree() { layoutIfNeeded(); }

    // Called after each time the window records a new area (a host's cue to
    // schedule a repaint). Null clears.
    void setRepaintHandler(std::function<void()> handler) { repaintHandler_ = std::move(handler); }

protected:
    void didAddSubview(View* subview) override;

private:
    std::shared_ptr<ViewController> rootViewController_;
    std::vector<std::shared_ptr<Modal>> modals_;
    std::vector<std::shared_ptr<View>> backdrops_;
    std::vector<gfx::Rect> dirty_;
    std::function<void()> repaintHandler_;
    bool closing_ = false;
    bool restacking_ = false;
    // Touches that landed inside scroll views: where they landed, the
    // enclosing scroll views (innermost first) and the one dragging, if any.
    struct DragCandidate {
        std::weak_ptr<Touch> touch;
        gfx::Point start;
        std::vector<std::weak_ptr<View>> scrollViews;
        std::weak_ptr<View> dragging;
        // The touched view has not heard of the touch yet (a scroll view
        // delays content touches); the timer that hands it over.
        bool held = false;
        std::uint64_t holdTimer = 0;
    };
    std::vector<DragCandidate> drags_;

    void dispatch(const Event& event);
    // Notes a touch that landed inside scroll views; true when its view is
    // to hear of it later (held).
    bool noteDragCandidate(const std::shared_ptr<Touch>& touch, View* hit);
    // Hands a held touch to its view now: touchesBegan, with the touch
    // reading as just begun.
    void releaseHeldTouch(DragCandidate& candidate, const std::shared_ptr<Touch>& touch);
    void cancelHoldTimers();
    // Handles the touch as a drag when it is one (or now becomes one);
    // false when it goes to its view as usual.
    bool routeDrag(const std::shared_ptr<Touch>& touch, const Event& event);
};

} // namespace ui
