#include "ui/Window.h"

#include <algorithm>
#include <cmath>

#include "foundation/RunLoop.h"
#include "ui/Animation.h"
#include "ui/Application.h"
#include "ui/Control.h"
#include "ui/Event.h"
#include "ui/KeyboardView.h"
#include "ui/Modal.h"
#include "ui/Screen.h"
#include "ui/ScrollView.h"
#include "ui/Touch.h"
#include "ui/ViewController.h"

namespace ui {

namespace {

// The dimmed layer under a modal; it swallows touches so nothing below a
// modal can be pressed.
class ModalBackdrop : public View {
public:
    using View::View;
    void touchesBegan(const TouchSet&, const Event&) override {}
    void touchesMoved(const TouchSet&, const Event&) override {}
    void touchesEnded(const TouchSet&, const Event&) override {}
    void touchesCancelled(const TouchSet&, const Event&) override {}
};

// Rectangles closer than this many points are merged into one repaint.
constexpr double kMergeSlack = 8;
// ... as long as the merged area is at most this many times the two areas.
constexpr double kMergeWaste = 2;
constexpr std::size_t kMaxDirtyRects = 8;

} // namespace

Window::Window() : Window(Screen::mainScreen().bounds()) {}

Window::Window(const gfx::Rect& frame) : View(frame) {
    setWindowRecursively(this);
    Application::sharedApplication().addWindow(this);
}

Window::~Window() {
    Application::sharedApplication().removeWindow(this);
    // Release what the window holds while it is still whole: controllers and
    // views that go with it may still report to it on the way out.
    closing_ = true;
    cancelHoldTimers();
    for (auto& m : modals_)
        m->shownIn_ = nullptr;
    modals_.clear();
    backdrops_.clear();
    rootViewController_.reset();
    removeAllSubviews();
}

void Window::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (controller == rootViewController_) return;
    auto old = std::move(rootViewController_);
    rootViewController_ = std::move(controller);
    if (old && old->isViewLoaded()) {
        old->beginAppearanceTransition(false, false);
        old->view()->removeFromSuperview();
        old->endAppearanceTransition();
    }
    if (rootViewController_) {
        View* v = rootViewController_->view();
        v->setFrame(rootViewController_->wantsFullScreenLayout() ? bounds()
                                                                 : Screen::mainScreen().applicationFrame());
        rootViewController_->beginAppearanceTransition(true, false);
        insertSubview(rootViewController_->viewShared(), 0);
        rootViewController_->endAppearanceTransition();
    }
    if (old) foundation::RunLoop::main().post([keep = std::move(old)] {});
}

void Window::makeKeyWindow() {
    Application::sharedApplication().setKeyWindow(this);
}

void Window::makeKeyAndVisible() {
    makeKeyWindow();
    setHidden(false);
    invalidateRect(bounds());
}

bool Window::isKeyWindow() const {
    return Application::sharedApplication().keyWindow() == this;
}

void Window::sendEvent(const Event& event) {
    dispatch(event);
}

bool Window::noteDragCandidate(const std::shared_ptr<Touch>& touch, View* hit) {
    std::erase_if(drags_, [](const DragCandidate& d) { return d.touch.expired(); });
    DragCandidate candidate{touch, touch->locationInWindow(), {}, {}};
    bool delay = false;
    bool onControl = false;
    for (View* v = hit; v && v != this; v = v->superview()) {
        auto* scroll = dynamic_cast<ScrollView*>(v);
        if (scroll && scroll->isUserInteractionEnabled() && scroll->touchesShouldCancelInContentView(*hit)) {
            candidate.scrollViews.push_back(scroll->weak_from_this());
            // Held: touches for a control in content that can scroll. A
            // scroll view's own touches (a table's rows, which act only
            // when the finger lifts) go on at once.
            if (onControl && scroll->delaysContentTouches() &&
                (scroll->canScrollHorizontally() || scroll->canScrollVertically()))
                delay = true;
        }
        if (dynamic_cast<Control*>(v)) onControl = true;
    }
    if (candidate.scrollViews.empty()) return false;
    if (delay) {
        candidate.held = true;
        std::weak_ptr<Touch> weak = touch;
        candidate.holdTimer = foundation::RunLoop::main().schedule(ScrollView::kContentTouchDelay, [this, weak] {
            auto t = weak.lock();
            auto it = std::find_if(drags_.begin(), drags_.end(),
                                   [&](const DragCandidate& d) { return t && d.touch.lock() == t; });
            if (it == drags_.end()) return;
            it->holdTimer = 0;
            releaseHeldTouch(*it, t);
        });
    }
    drags_.push_back(std::move(candidate));
    return delay;
}

void Window::releaseHeldTouch(DragCandidate& candidate, const std::shared_ptr<Touch>& touch) {
    if (!candidate.held) return;
    candidate.held = false;
    if (candidate.holdTimer != 0) {
        foundation::RunLoop::main().cancel(candidate.holdTimer);
        candidate.holdTimer = 0;
    }
    View* v = touch->view();
    if (!v) return;
    const auto hold = v->weak_from_this().lock();
    const TouchPhase phase = touch->phase();
    touch->setPhase(TouchPhase::Began);
    Event event(EventType::Touches, foundation::RunLoop::main().now());
    event.addTouch(touch);
    v->touchesBegan({touch.get()}, event);
    touch->setPhase(phase);
}

void Window::cancelHoldTimers() {
    for (auto& d : drags_)
        if (d.holdTimer != 0) foundation::RunLoop::main().cancel(d.holdTimer);
    drags_.clear();
}

bool Window::routeDrag(const std::shared_ptr<Touch>& touch, const Event& event) {
    auto it = std::find_if(drags_.begin(), drags_.end(),
                           [&](const DragCandidate& d) { return d.touch.lock() == touch; });
    if (it == drags_.end()) return false;
    const TouchPhase phase = touch->phase();
    auto dragging = std::dynamic_pointer_cast<ScrollView>(it->dragging.lock());
    if (!dragging && phase == TouchPhase::Moved) {
        const gfx::Point p = touch->locationInWindow();
        const double dx = p.x - it->start.x, dy = p.y - it->start.y;
        // A held touch that has not moved far enough stays held.
        if (std::hypot(dx, dy) < ScrollView::kDragThreshold) return it->held;
        // The innermost scroll view that moves the way the finger went
        // takes the drag; failing that, one that moves the other way. One
        // that may not cancel content touches leaves a touch the content
        // already has with the content.
        const bool sideways = std::abs(dx) > std::abs(dy);
        for (int pass = 0; pass < 2 && !dragging; ++pass) {
            const bool horizontal = pass == 0 ? sideways : !sideways;
            for (const auto& weak : it->scrollViews) {
                auto scroll = std::dynamic_pointer_cast<ScrollView>(weak.lock());
                if (!scroll || scroll->window() != this) continue;
                if (!it->held && !scroll->canCancelContentTouches()) continue;
                if (horizontal ? scroll->canScrollHorizontally() : scroll->canScrollVertically()) {
                    dragging = scroll;
                    break;
                }
            }
        }
        if (!dragging) {
            // Nothing scrolls: the touch stays with its view, which now
            // hears of it if it had not yet.
            auto candidate = std::move(*it);
            drags_.erase(it);
            if (candidate.held) releaseHeldTouch(candidate, touch);
            return false;
        }
        it->dragging = dragging;
        if (it->held) {
            // The view the finger landed on never heard of the touch.
            it->held = false;
            if (it->holdTimer != 0) foundation::RunLoop::main().cancel(it->holdTimer);
            it->holdTimer = 0;
        } else if (View* landed = touch->view()) {
            // The view the finger landed on loses the touch: no tap, no
            // button press comes of it.
            const auto hold = landed->weak_from_this().lock();
            landed->touchesCancelled({touch.get()}, event);
        }
        touch->setView(dragging.get());
        dragging->beginDragging(it->start);
    }
    if (!dragging) {
        if (it->held) {
            if (phase == TouchPhase::Cancelled) {
                // Cancelled before its view heard of it: nothing to tell.
                if (it->holdTimer != 0) foundation::RunLoop::main().cancel(it->holdTimer);
                drags_.erase(it);
                return true;
            }
            if (phase == TouchPhase::Ended) {
                // A quick tap: the view hears the touch begin and end now.
                auto candidate = std::move(*it);
                drags_.erase(it);
                releaseHeldTouch(candidate, touch);
                return false;
            }
            return true;
        }
        if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled) drags_.erase(it);
        return false;
    }
    switch (phase) {
    case TouchPhase::Moved:
        dragging->dragTouchMoved(*touch);
        break;
    case TouchPhase::Ended:
    case TouchPhase::Cancelled:
        drags_.erase(it);
        dragging->endDragging();
        break;
    default:
        break;
    }
    return true;
}

void Window::dispatch(const Event& event) {
    if (event.type() != EventType::Touches) return;
    // Bind new touches to the view they land on. A view that does not take
    // multiple touches gets only the first touch of a sequence.
    for (const auto& touch : event.allTouches()) {
        if (touch->phase() != TouchPhase::Began) continue;
        touch->setWindow(this);
        View* hit = hitTest(touch->locationInWindow(), &event);
        if (hit && !hit->isMultipleTouchEnabled()) {
            for (const auto& other : event.allTouches())
                if (other != touch && other->view() == hit) hit = nullptr;
        }
        touch->setView(hit);
    }
    // Drags go to their scroll view, held touches wait; the rest is
    // delivered per view and phase, holding each view while it handles its
    // touches.
    std::vector<std::shared_ptr<Touch>> plain;
    for (const auto& touch : event.allTouches()) {
        if (touch->phase() == TouchPhase::Began) {
            View* hit = touch->view();
            if (hit && event.allTouches().size() == 1 && noteDragCandidate(touch, hit)) continue;
        } else if (!drags_.empty() && routeDrag(touch, event)) {
            continue;
        }
        plain.push_back(touch);
    }
    std::vector<View*> views;
    std::vector<std::shared_ptr<View>> holds;
    for (const auto& touch : plain) {
        View* v = touch->view();
        if (!v || std::find(views.begin(), views.end(), v) != views.end()) continue;
        views.push_back(v);
        holds.push_back(v->weak_from_this().lock());
    }
    for (View* v : views) {
        TouchSet began, moved, ended, cancelled;
        for (const auto& touch : plain) {
            if (touch->view() != v) continue;
            switch (touch->phase()) {
            case TouchPhase::Began:
                began.push_back(touch.get());
                break;
            case TouchPhase::Moved:
                moved.push_back(touch.get());
                break;
            case TouchPhase::Stationary:
                break;
            case TouchPhase::Ended:
                ended.push_back(touch.get());
                break;
            case TouchPhase::Cancelled:
                cancelled.push_back(touch.get());
                break;
            }
        }
        if (!began.empty()) v->touchesBegan(began, event);
        if (!moved.empty()) v->touchesMoved(moved, event);
        if (!ended.empty()) v->touchesEnded(ended, event);
        if (!cancelled.empty()) v->touchesCancelled(cancelled, event);
    }
}

// ---- Modals

void Window::showModal(std::shared_ptr<Modal> modal) {
    if (!modal || modal->shownIn_) return;
    modal->shownIn_ = this;
    auto backdrop = View::create<ModalBackdrop>(bounds());
    // It dims the whole window as the window turns.
    backdrop->setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
    backdrop->setBackgroundColor(
        gfx::Color::black().withAlpha(modal->modalKind() == ModalKind::Other ? 0 : 0.4));
    modals_.push_back(modal);
    backdrops_.push_back(backdrop);
    addSubview(backdrop);
    modal->modalWillShow(*this);
    View& view = modal->modalView();
    addSubview(view.sharedFromThis());
    restackKeyboard();
    if (!Animation::drawsMotion()) return;
    // Drawn arriving: a sheet rises from the bottom, an alert swells into
    // place, and the dimming fades in.
    const double alpha = backdrop->alpha();
    backdrop->setAlpha(0);
    if (modal->modalKind() == ModalKind::ActionSheet) {
        const gfx::Rect end = view.frame();
        view.setFrame(end.offsetBy(0, bounds().height() - end.y()));
        Animation::animateWithDuration(kModalDuration, 0, AnimationOptions::CurveEaseOut, [&] {
            view.setFrame(end);
            backdrop->setAlpha(alpha);
        });
    } else {
        const double viewAlpha = view.alpha();
        const gfx::AffineTransform t = view.transform();
        view.setAlpha(0);
        view.setTransform(t.concat(gfx::AffineTransform::scale(1.1, 1.1)));
        Animation::animateWithDuration(kModalDuration, 0, AnimationOptions::CurveEaseOut, [&] {
            view.setAlpha(viewAlpha);
            view.setTransform(t);
            backdrop->setAlpha(alpha);
        });
    }
}

void Window::dismissModal(Modal& modal) {
    auto it = std::find_if(modals_.begin(), modals_.end(), [&](const auto& m) { return m.get() == &modal; });
    if (it == modals_.end()) return;
    const std::size_t i = std::size_t(it - modals_.begin());
    std::shared_ptr<Modal> keep = std::move(*it);
    std::shared_ptr<View> backdrop = std::move(backdrops_[i]);
    modals_.erase(it);
    backdrops_.erase(backdrops_.begin() + std::ptrdiff_t(i));
    backdrop->removeFromSuperview();
    View& view = keep->modalView();
    if (view.superview()) view.removeFromSuperview();
    keep->shownIn_ = nullptr;
    keep->modalDidDismiss();
    foundation::RunLoop::main().post([keep = std::move(keep)] {});
}

void Window::restackKeyboard() {
    if (restacking_) return;
    KeyboardView* keyboard = nullptr;
    for (const auto& sub : subviews())
        if (auto* k = dynamic_cast<KeyboardView*>(sub.get())) keyboard = k;
    if (!keyboard) return;
    const auto* editing = dynamic_cast<const View*>(Responder::firstResponder());
    std::size_t above = 0; // how many modals lie under the keyboard
    for (std::size_t i = 0; i < modals_.size(); ++i)
        if (editing && editing->isDescendantOfView(&modals_[i]->modalView())) above = i + 1;
    restacking_ = true;
    const auto hold = keyboard->sharedFromThis();
    if (above == modals_.size())
        bringSubviewToFront(keyboard);
    else
        insertSubviewBelow(hold, backdrops_[above].get());
    restacking_ = false;
}

void Window::didAddSubview(View* subview) {
    if (restacking_) return;
    bool modalPart = false;
    for (std::size_t i = 0; i < modals_.size(); ++i)
        if (subview == backdrops_[i].get() || subview == &modals_[i]->modalView()) modalPart = true;
    // Keep shown modals above anything added later, and the keyboard where
    // it belongs among them.
    if (!modalPart) {
        for (std::size_t i = 0; i < modals_.size(); ++i) {
            bringSubviewToFront(backdrops_[i].get());
            bringSubviewToFront(&modals_[i]->modalView());
        }
    }
    restackKeyboard();
}

// ---- Repainting

void Window::invalidateRect(const gfx::Rect& rect) {
    if (closing_) return;
    gfx::Rect r = rect.intersection(bounds()).integral();
    if (r.isEmpty()) return;
    const bool wasClean = dirty_.empty();
    // Merge with every area it touches (or nearly touches), repeatedly, since
    // a merged area may now reach others; but not where the merged area would
    // mostly be paint nobody asked for (a thin strip across a wide one).
    auto area = [](const gfx::Rect& a) { return a.width() * a.height(); };
    bool merged = true;
    while (merged) {
        merged = false;
        const gfx::Rect grown = r.insetBy(-kMergeSlack, -kMergeSlack);
        for (auto it = dirty_.begin(); it != dirty_.end(); ++it) {
            if (grown.intersects(*it) && area(r.united(*it)) <= kMergeWaste * (area(r) + area(*it)) + 1) {
                r = r.united(*it);
                dirty_.erase(it);
                merged = true;
                break;
            }
        }
    }
    dirty_.push_back(r);
    if (dirty_.size() > kMaxDirtyRects) {
        gfx::Rect all;
        for (const auto& d : dirty_)
            all = all.united(d);
        dirty_.assign(1, all);
    }
    if (wasClean && repaintHandler_) repaintHandler_();
}

std::vector<gfx::Rect> Window::takeDirtyRects() {
    std::vector<gfx::Rect> out;
    out.swap(dirty_);
    return out;
}

} // namespace ui
