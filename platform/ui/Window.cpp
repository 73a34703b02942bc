#include "ui/Window.h"

#include <algorithm>
#include <cmath>

#include "foundation/RunLoop.h"
#include "ui/Application.h"
#include "ui/Event.h"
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

void Window::noteDragCandidate(const std::shared_ptr<Touch>& touch, View* hit) {
    std::erase_if(drags_, [](const DragCandidate& d) { return d.touch.expired(); });
    DragCandidate candidate{touch, touch->locationInWindow(), {}, {}};
    for (View* v = hit; v && v != this; v = v->superview()) {
        auto* scroll = dynamic_cast<ScrollView*>(v);
        if (scroll && scroll->isUserInteractionEnabled() && scroll->touchesShouldCancelInContentView(*hit))
            candidate.scrollViews.push_back(scroll->weak_from_this());
    }
    if (!candidate.scrollViews.empty()) drags_.push_back(std::move(candidate));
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
        if (std::hypot(dx, dy) < ScrollView::kDragThreshold) return false;
        // The innermost scroll view that moves the way the finger went
        // takes the drag; failing that, one that moves the other way.
        const bool sideways = std::abs(dx) > std::abs(dy);
        for (int pass = 0; pass < 2 && !dragging; ++pass) {
            const bool horizontal = pass == 0 ? sideways : !sideways;
            for (const auto& weak : it->scrollViews) {
                auto scroll = std::dynamic_pointer_cast<ScrollView>(weak.lock());
                if (!scroll || scroll->window() != this) continue;
                if (horizontal ? scroll->canScrollHorizontally() : scroll->canScrollVertically()) {
                    dragging = scroll;
                    break;
                }
            }
        }
        if (!dragging) {
            // Nothing scrolls: the touch stays with its view.
            drags_.erase(it);
            return false;
        }
        it->dragging = dragging;
        // The view the finger landed on loses the touch: no tap, no button
        // press comes of it.
        if (View* landed = touch->view()) {
            const auto hold = landed->weak_from_this().lock();
            landed->touchesCancelled({touch.get()}, event);
        }
        touch->setView(dragging.get());
        dragging->beginDragging(it->start);
    }
    if (!dragging) {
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
        if (hit && event.allTouches().size() == 1) noteDragCandidate(touch, hit);
    }
    // Drags go to their scroll view; the rest is delivered per view and
    // phase, holding each view while it handles its touches.
    std::vector<std::shared_ptr<Touch>> plain;
    for (const auto& touch : event.allTouches()) {
        if (!drags_.empty() && touch->phase() != TouchPhase::Began && routeDrag(touch, event)) continue;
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
    backdrop->setBackgroundColor(
        gfx::Color::black().withAlpha(modal->modalKind() == ModalKind::Other ? 0 : 0.4));
    modals_.push_back(modal);
    backdrops_.push_back(backdrop);
    addSubview(backdrop);
    modal->modalWillShow(*this);
    addSubview(modal->modalView().sharedFromThis());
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

void Window::didAddSubview(View* subview) {
    if (modals_.empty()) return;
    for (std::size_t i = 0; i < modals_.size(); ++i) {
        if (subview == backdrops_[i].get() || subview == &modals_[i]->modalView()) return;
    }
    // Keep shown modals above anything added later.
    for (std::size_t i = 0; i < modals_.size(); ++i) {
        bringSubviewToFront(backdrops_[i].get());
        bringSubviewToFront(&modals_[i]->modalView());
    }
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
