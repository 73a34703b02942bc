/*
 * Keeps a stack of child controllers and shows the top one under a navigation bar. Pushes, pops
 * and setViewControllers() first change the child list and then call show(), which ends a running
 * transition, refills the bar from the children, switches the content, starts a slide where motion
 * is drawn and tells the delegate. The child list decides what the bar holds: a press on the back
 * button comes in through shouldPopItem() and pops the controller, not the bar's item.
 */
#include "ui/NavigationController.h"

#include <algorithm>

#include "foundation/RunLoop.h"
#include "ui/Animation.h"
#include "ui/ContainerContent.h"
#include "ui/Screen.h"
#include "ui/SnapshotView.h"
#include "ui/TabBarController.h"

namespace ui {

NavigationController::NavigationController() = default;

NavigationController::NavigationController(std::shared_ptr<ViewController> root) {
    // show() is not needed yet: navigationBar() collects the items of children added before the
    // bar exists, and loadView() lays out the top one.
    if (root) addChildViewController(std::move(root));
}

NavigationController::~NavigationController() {
    // The transition's completion captures this, so it must not be left to run after the
    // controller is gone.
    Animation::cancel(transition_);
    // The view or a caller may still hold the bar. Its delegate pointer leads here and its items
    // belong to the children, so both are cleared before the base class lets the children go.
    if (bar_) {
        bar_->setDelegate(nullptr);
        bar_->setItems({});
    }
}

// Makes the bar on first use, so it can be styled before the view is loaded. syncBarItems() does
// nothing while there is no bar, hence the call here to catch up with the stack.
NavigationBar& NavigationController::navigationBar() {
    if (!bar_) {
        bar_ = View::create<NavigationBar>(
            gfx::Rect(0, 0, Screen::mainScreen().bounds().width(), NavigationBar::kHeight));
        bar_->setDelegate(this);
        syncBarItems();
    }
    return *bar_;
}

void NavigationController::loadView() {
    auto container =
        View::create<ContainerView>(Screen::mainScreen().applicationFrame(), [this] { layoutContent(); });
    container->setBackgroundColor(gfx::Color::whiteColor());
    container->setClipsToBounds(true);
    NavigationBar& bar = navigationBar();
    bar.setFrame({0, 0, container->bounds().width(), NavigationBar::kHeight});
    container->addSubview(bar_);
    setView(container);
    // Has to follow setView(), as layoutContent() returns at once while no view is loaded.
    layoutContent();
}

ViewController* NavigationController::topViewController() const {
    const auto& stack = childViewControllers();
    return stack.empty() ? nullptr : stack.back().get();
}

ViewController* NavigationController::visibleViewController() const {
    ViewController* top = topViewController();
    if (!top) return nullptr;
    // Follows the presentations to their end: if the top presents A and A presents B, the result
    // is B.
    while (top->presentedViewController())
        top = top->presentedViewController();
    return top;
}

std::vector<ViewController*> NavigationController::childrenOnScreen() const {
    if (ViewController* top = topViewController()) return {top};
    return {};
}

bool NavigationController::shouldAutorotateToInterfaceOrientation(InterfaceOrientation o) const {
    ViewController* top = topViewController();
    return top ? top->acceptsOrientation(o) : ViewController::shouldAutorotateToInterfaceOrientation(o);
}

InterfaceOrientationMask NavigationController::supportedInterfaceOrientations() const {
    ViewController* top = topViewController();
    return top ? top->supportedInterfaceOrientations() : ViewController::supportedInterfaceOrientations();
}

void NavigationController::syncBarItems() {
    if (!bar_) return;
    std::vector<NavigationItem*> items;
    for (const auto& vc : childViewControllers())
        items.push_back(&vc->navigationItem());
    bar_->setItems(std::move(items));
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated) {
    // Refused pushes return before anything changes, so neither the bar nor the delegate hears of
    // them. A controller can be on the stack only once.
    if (!controller || controller.get() == this) return;
    const auto& stack = childViewControllers();
    if (std::find(stack.begin(), stack.end(), controller) != stack.end()) return;
    ViewController* from = topViewController();
    addChildViewController(std::move(controller));
    show(from, animated);
}

std::shared_ptr<ViewController> NavigationController::popViewControllerAnimated(bool animated) {
    const auto& stack = childViewControllers();
    if (stack.size() < 2) return nullptr;
    // Taken before the removal, since the child list may hold the last reference and show() still
    // needs the outgoing controller for the picture of its view.
    std::shared_ptr<ViewController> gone = stack.back();
    gone->removeFromParentViewController();
    show(gone.get(), animated);
    return gone;
}

std::vector<std::shared_ptr<ViewController>>
NavigationController::popToRootViewControllerAnimated(bool animated) {
    const auto& stack = childViewControllers();
    if (stack.empty()) return {};
    return popToViewController(stack.front().get(), animated);
}

std::vector<std::shared_ptr<ViewController>>
NavigationController::popToViewController(ViewController* controller, bool animated) {
    // A copy, because the removals below change the child list while these iterators are in use.
    // An unknown controller, or the one already on top, gives an empty result. Going to b from {a,
    // b, c, d} removes d, then c, and returns {c, d} in stack order.
    const auto stack = childViewControllers();
    auto it =
        std::find_if(stack.begin(), stack.end(), [&](const auto& vc) { return vc.get() == controller; });
    if (it == stack.end() || it + 1 == stack.end()) return {};
    std::vector<std::shared_ptr<ViewController>> gone(it + 1, stack.end());
    ViewController* from = stack.back().get();
    for (auto g = gone.rbegin(); g != gone.rend(); ++g)
        (*g)->removeFromParentViewController();
    show(from, animated);
    return gone;
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers,
                                              bool animated) {
    ViewController* from = topViewController();
    // Hold the old ones until the switch is done.
    const auto old = childViewControllers();
    for (const auto& vc : old)
        if (std::find(controllers.begin(), controllers.end(), vc) == controllers.end())
            vc->removeFromParentViewController();
    for (auto& vc : controllers) {
        if (!vc || vc.get() == this) continue;
        // A controller that stays is taken out and added again at the end, which puts the children
        // in the order given. Going from {a, b, c} to {c, a} drops b first, then moves c and a
        // behind what is left. For a repeated controller the last place counts.
        if (vc->parentViewController() == this) vc->removeFromParentViewController();
        addChildViewController(vc);
    }
    const bool fromGone = from && std::none_of(controllers.begin(), controllers.end(),
                                               [&](const auto& vc) { return vc.get() == from; });
    show(from, animated);
    // The empty task carries a copy of the old list, so the outgoing controllers are released when
    // the main run loop gets to it and not inside this call, which one of them may have made.
    if (fromGone) foundation::RunLoop::main().post([old] {});
}

void NavigationController::setNavigationBarHidden(bool hidden, bool) {
    if (hidden == barHidden_) return;
    barHidden_ = hidden;
    layoutContent();
}

void NavigationController::show(ViewController* from, bool animated) {
    // A push or pop still on its way ends before the next begins.
    Animation::finish(transition_);
    transition_ = 0;
    syncBarItems();
    ViewController* to = topViewController();
    // Read before the switch: the stack has already changed, but shown_ still names the page on
    // screen.
    ViewController* before = shown_;
    // What leaves is drawn moving away from a picture of it, taken while it
    // is still in place.
    std::shared_ptr<View> leaving;
    // A picture is taken only when a different page was showing and its view lies in this
    // container, in a window. A setViewControllers() call that keeps the same top therefore does
    // not slide.
    if (animated && Animation::drawsMotion() && isViewLoaded() && view()->window() && before && to != before &&
        before->isViewLoaded() && before->view()->superview() == view())
        leaving = SnapshotView::of(*before->view());
    const bool switched = switchContentChild(
        *this, shown_, to, animated,
        [&] {
            if (to && delegate_) delegate_->willShowViewController(*this, *to, animated);
        },
        [this] { layoutContent(); });
    // Without a switch there is no slide and no didShow call.
    if (!switched) return;
    if (leaving && shown_) {
        // A push leaves the old page in the stack; a pop takes it out.
        const auto& stack = childViewControllers();
        const bool push = std::any_of(stack.begin(), stack.end(), [&](const auto& vc) { return vc.get() == before; });
        slide(std::move(leaving), push);
    }
    if (to && delegate_) delegate_->didShowViewController(*this, *to, animated);
    if (TabBarController* tabs = tabBarController()) tabs->layoutContent();
    (void)from;
}

// Moves the new page in from one container width away while the picture of the old one leaves on
// the other side. At a width of 320, a push takes the new page from x 320 to 0 and the picture
// from 0 to -320; a pop mirrors both.
void NavigationController::slide(std::shared_ptr<View> leaving, bool push) {
    View* container = view();
    View* coming = shown_->view();
    const gfx::Rect end = coming->frame();
    const double w = container->bounds().width();
    // Below the bar, so that the picture passes under it.
    container->insertSubviewBelow(leaving, bar_.get());
    coming->setFrame(end.offsetBy(push ? w : -w, 0));
    const gfx::Rect gone = leaving->frame().offsetBy(push ? -w : w, 0);
    // The completion holds the picture weakly, so it does not keep it alive once the container has
    // let it go.
    std::weak_ptr<View> weakLeaving = leaving;
    transition_ = Animation::animateWithDuration(
        kTransitionDuration, 0, AnimationOptions::CurveEaseInOut,
        [&] {
            coming->setFrame(end);
            leaving->setFrame(gone);
        },
        [this, weakLeaving](bool) {
            // Back to 0, so that the next show() has no ended transition to finish.
            transition_ = 0;
            if (auto l = weakLeaving.lock()) l->removeFromSuperview();
        });
}

void NavigationController::layoutContent() {
    if (!isViewLoaded()) return;
    View* container = view();
    const gfx::Rect b = container->bounds();
    NavigationBar& bar = navigationBar();
    if (bar.superview() != container) container->addSubview(bar_);
    bar.setHidden(barHidden_);
    bar.setFrame({0, 0, b.width(), NavigationBar::kHeight});
    View* content = placeContentChild(*container, shown_, topViewController(), bar_.get());
    if (!content) return;
    const double y = barHidden_ ? 0 : NavigationBar::kHeight;
    // The content gets what the bar leaves: in a container 460 high it starts at 44 and is 416
    // high, or fills all 460 with the bar hidden. The lower bound stops a container shorter than
    // the bar from giving a negative height.
    content->setFrame({0, y, b.width(), std::max(0.0, b.height() - y)});
}

// Pops the controller through the virtual member, so a subclass override sees back presses too.
// show() has by then refilled the bar from the shorter stack, and false keeps the bar from popping
// once more.
bool NavigationController::shouldPopItem(NavigationBar&, NavigationItem&) {
    popViewControllerAnimated(true);
    return false;
}

} // namespace ui
