/*
 * Ties a root view, made on first use, to a tree of child controllers and a chain of modal
 * presentations, and passes appearance and rotation callbacks through them. Children and the
 * presented controller are held by shared_ptr, while parent_, presenting_ and a view's controller_
 * are plain back pointers that must be cleared when a link ends. Appearance changes come as a
 * begin and end pair, with the view entering or leaving the window in between. A controller let go
 * by its parent or presenter is held until a later loop turn, since it may be the one running.
 */
#include "ui/ViewController.h"

#include "foundation/RunLoop.h"
#include "ui/Animation.h"
#include "ui/Application.h"
#include "ui/NavigationController.h"
#include "ui/Screen.h"
#include "ui/SnapshotView.h"
#include "ui/TabBarController.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

ViewController::ViewController() = default;

ViewController::~ViewController() {
    // The view, the children and the presented controller can have other owners and live on, so
    // their pointers to this object are cleared. The view's is left alone if another controller
    // has taken it over.
    if (view_ && view_->controller_ == this) view_->controller_ = nullptr;
    for (auto& child : children_)
        child->parent_ = nullptr;
    if (presented_) presented_->presenting_ = nullptr;
}

// ---- The view

View* ViewController::view() {
    // An override of loadView may set no view, hence the plain fallback. viewDidLoad runs with
    // view_ set, so it can call view() freely; loadView must not call it before setting a view, or
    // loading would start again without end.
    if (!view_) {
        loadView();
        if (!view_) setView(View::create(Screen::mainScreen().applicationFrame()));
        viewDidLoad();
    }
    return view_.get();
}

std::shared_ptr<View> ViewController::viewShared() {
    // Called to make sure the view is loaded; its result is not needed.
    view();
    return view_;
}

void ViewController::setView(std::shared_ptr<View> view) {
    if (view_ && view_->controller_ == this) view_->controller_ = nullptr;
    view_ = std::move(view);
    if (view_) view_->controller_ = this;
}

void ViewController::loadView() {
    auto v = View::create(Screen::mainScreen().applicationFrame());
    v->setBackgroundColor(gfx::Color::whiteColor());
    setView(std::move(v));
}

void ViewController::didReceiveMemoryWarning() {
    // A view in a window is in use and stays. One dropped here is loaded again by the next view().
    if (view_ && !view_->window()) unloadView();
}

void ViewController::unloadView() {
    viewWillUnload();
    // Needs a loaded view. Moving it out leaves view_ empty when viewDidUnload runs, while old
    // keeps the view alive until the end.
    auto old = std::move(view_);
    if (old->controller_ == this) old->controller_ = nullptr;
    viewDidUnload();
}

// ---- Titles and items

void ViewController::setTitle(std::string title) {
    title_ = std::move(title);
    navigationItem_.setTitle(title_);
    // An item that does not exist yet needs no update: tabBarItemShared makes it from title_ when
    // first asked.
    if (tabBarItem_) tabBarItem_->setTitle(title_);
}

TabBarItem& ViewController::tabBarItem() {
    return *tabBarItemShared();
}

const std::shared_ptr<TabBarItem>& ViewController::tabBarItemShared() {
    if (!tabBarItem_) tabBarItem_ = std::make_shared<TabBarItem>(title_, nullptr, 0);
    return tabBarItem_;
}

void ViewController::setTabBarItem(std::shared_ptr<TabBarItem> item) {
    tabBarItem_ = std::move(item);
}

// ---- Family

NavigationController* ViewController::navigationController() const {
    // The search starts at the parent, so a navigation controller does not find itself, and the
    // nearest one wins when they are nested.
    for (const ViewController* vc = parent_; vc; vc = vc->parent_) {
        if (auto* nav = dynamic_cast<NavigationController*>(const_cast<ViewController*>(vc))) return nav;
    }
    return nullptr;
}

TabBarController* ViewController::tabBarController() const {
    for (const ViewController* vc = parent_; vc; vc = vc->parent_) {
        if (auto* tab = dynamic_cast<TabBarController*>(const_cast<ViewController*>(vc))) return tab;
    }
    return nullptr;
}

void ViewController::addChildViewController(std::shared_ptr<ViewController> child) {
    if (!child || child.get() == this) return;
    // Already a child: returning keeps it from being listed twice.
    if (child->parent_ == this) return;
    if (child->parent_) child->removeFromParentViewController();
    child->parent_ = this;
    children_.push_back(std::move(child));
}

void ViewController::removeFromParentViewController() {
    if (!parent_) return;
    ViewController* parent = parent_;
    parent_ = nullptr;
    auto& list = parent->children_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == this) {
            // Held through the erase, which could otherwise destroy this controller in the middle
            // of its own method, then handed to an empty task that outlasts the call.
            auto keep = std::move(*it);
            list.erase(it);
            foundation::RunLoop::main().post([keep = std::move(keep)] {});
            return;
        }
    }
}

// ---- Modal presentation

void ViewController::presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                                           std::function<void()> completion) {
    // A controller presents one other at a time, and one that is already presented or has a parent
    // is refused. These early returns do not call completion.
    if (!controller || controller.get() == this || presented_) return;
    if (controller->presenting_ || controller->parent_) return;
    // isViewLoaded is asked first so that looking for a window does not load the view. Without
    // one, the key window serves.
    Window* window = isViewLoaded() ? view_->window() : nullptr;
    if (!window) window = Application::sharedApplication().keyWindow();
    if (!window) return;
    presented_ = std::move(controller);
    presented_->presenting_ = this;
    // May load the view, so presenting_ is set beforehand and viewDidLoad can already rely on it.
    View* v = presented_->view();
    v->setFrame(presented_->wantsFullScreenLayout() ? window->bounds()
                                                    : Screen::mainScreen().applicationFrame());
    // Both will callbacks run before the new view is added to the window, the presenter's first.
    beginAppearanceTransition(false, animated);
    presented_->beginAppearanceTransition(true, animated);
    window->addSubview(presented_->viewShared());
    if (animated && Animation::drawsMotion()) {
        const gfx::Rect end = v->frame();
        // Starts just below the window's lower edge: with a height of 480 and end.y() of 20 the
        // offset is 460, which puts the top at 480.
        v->setFrame(end.offsetBy(0, window->bounds().height() - end.y()));
        Animation::animateWithDuration(kPresentationDuration, 0, AnimationOptions::CurveEaseInOut,
                                       [v, end] { v->setFrame(end); });
    }
    presented_->endAppearanceTransition();
    endAppearanceTransition();
    if (completion) completion();
}

void ViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion) {
    // Works from either side, but a controller's own presentation goes first: with A presenting B
    // and B presenting C, a call on B dismisses C, not B.
    ViewController* presenter = presented_ ? this : presenting_;
    if (!presenter || !presenter->presented_) return;
    std::shared_ptr<ViewController> gone = presenter->presented_;
    // Whatever the leaving controller has presented is taken down first, without animation, so
    // that no link to it remains.
    if (gone->presented_) gone->dismissViewControllerAnimated(false);
    gone->beginAppearanceTransition(false, animated);
    presenter->beginAppearanceTransition(true, animated);
    if (gone->isViewLoaded()) {
        View* v = gone->view_.get();
        Window* window = v->window();
        if (animated && Animation::drawsMotion() && window && v->superview() == window) {
            // A picture of the leaving view sinks away in its place.
            if (auto picture = SnapshotView::of(*v)) {
                window->insertSubviewAbove(picture, v);
                const gfx::Rect down = picture->frame().offsetBy(0, window->bounds().height() - picture->frame().y());
                // The window owns the picture. A weak pointer lets it go with the window, in which
                // case there is nothing left to remove.
                std::weak_ptr<View> weak = picture;
                Animation::animateWithDuration(
                    kPresentationDuration, 0, AnimationOptions::CurveEaseInOut,
                    [&picture, down] { picture->setFrame(down); },
                    [weak](bool) {
                        if (auto p = weak.lock()) p->removeFromSuperview();
                    });
            }
        }
        // The real view leaves at once and only the picture moves, so viewDidDisappear finds the
        // view already out of the window.
        v->removeFromSuperview();
    }
    gone->endAppearanceTransition();
    presenter->endAppearanceTransition();
    // Cut after the did callbacks, which can still read the links, and before completion, which
    // may therefore present another controller from the same presenter.
    gone->presenting_ = nullptr;
    presenter->presented_.reset();
    // The dismissed controller may be the caller: release it on the next turn.
    foundation::RunLoop::main().post([keep = std::move(gone)] {});
    if (completion) completion();
}

// ---- Rotation

bool ViewController::acceptsOrientation(InterfaceOrientation o) const {
    if (!shouldAutorotate()) return false;
    return shouldAutorotateToInterfaceOrientation(o) && maskContains(supportedInterfaceOrientations(), o);
}

void ViewController::rotateTo(InterfaceOrientation o, double duration) {
    if (o == orientation_) return;
    const InterfaceOrientation from = orientation_;
    // Collected once, so that each phase below reaches the same controllers. A phase finishes for
    // the whole chain before the next begins; orientation_ changes after the will callbacks and
    // before the resize, so layout code sees the new value.
    std::vector<ViewController*> chain;
    // This controller, the children on screen and the presented one, all in
    // the same sequence.
    std::function<void(ViewController*)> collect = [&](ViewController* vc) {
        chain.push_back(vc);
        for (auto* child : vc->childrenOnScreen())
            collect(child);
        if (vc->presented_) collect(vc->presented_.get());
    };
    collect(this);
    for (auto* vc : chain)
        vc->willRotateToInterfaceOrientation(o, duration);
    for (auto* vc : chain)
        vc->orientation_ = o;
    // Applies only to a view directly in its window, and only when width and height swap; a half
    // turn keeps the sizes.
    if (isViewLoaded() && view_->superview() && view_->superview() == view_->window() &&
        isLandscape(from) != isLandscape(o)) {
        // The root view turns with the screen: the window takes the turned
        // size, so that it draws and takes touches over the whole view, and
        // the view fills it below the status bar when that shows.
        Window* window = view_->window();
        const gfx::Rect w = window->frame();
        window->setFrame({w.x(), w.y(), w.height(), w.width()});
        const double top = wantsFullScreenLayout() || Application::sharedApplication().isStatusBarHidden()
                               ? 0
                               : Screen::kStatusBarHeight;
        // w still holds the size before the turn, so its height is the new width. From 320 by 480
        // with top at 20, the view gets {0, 20, 480, 300}.
        view_->setFrame({0, top, w.height(), w.width() - top});
    }
    for (auto* vc : chain)
        vc->willAnimateRotationToInterfaceOrientation(o, duration);
    for (auto* vc : chain)
        vc->didRotateFromInterfaceOrientation(from);
}

Responder* ViewController::nextResponder() const {
    // Reads view_ rather than view(), so that passing an event along does not load a view.
    if (view_ && view_->superview()) return view_->superview();
    return parent_;
}

// ---- Appearance

std::vector<ViewController*> ViewController::childrenOnScreen() const {
    // With an empty list, appearance and rotation calls stop at this controller, even if it has
    // children.
    return {};
}

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    // Already in the state asked for: phase 0 makes the matching end call do nothing, so a
    // repeated begin sends no second callback.
    if (appearing == visible_) {
        appearing_ = 0;
        return;
    }
    appearing_ = appearing ? 1 : -1;
    appearingAnimated_ = animated;
    if (appearing) {
        visible_ = true;
        viewWillAppear(animated);
    } else {
        viewWillDisappear(animated);
    }
    for (auto* child : childrenOnScreen())
        child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition() {
    const int phase = appearing_;
    // Cleared before the callbacks, so that a transition begun inside one keeps its own phase.
    appearing_ = 0;
    if (phase == 0) return;
    // Children get their did callbacks before this controller, the reverse of the will callbacks.
    for (auto* child : childrenOnScreen())
        child->endAppearanceTransition();
    if (phase > 0) {
        viewDidAppear(appearingAnimated_);
    } else {
        // Falls only here, at the end, so the controller still counts as visible during
        // viewWillDisappear.
        visible_ = false;
        viewDidDisappear(appearingAnimated_);
    }
}

} // namespace ui
