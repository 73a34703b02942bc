/*
 * Wraps adding or removing a view in a push animation on the view that contains the change. Each
 * public method picks that container and a small closure, and transition runs the closure with or
 * without animation.
 */
#include "trade/framework/ViewUtility.h"

#include "ui/Animation.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace {

// The push of the side the caller names, at an even pace.
ui::AnimationOptions pushFrom(ViewUtility::SubType subType) {
    // Right is the starting value, so its case needs no assignment.
    ui::AnimationOptions push = ui::AnimationOptions::TransitionPushFromRight;
    switch (subType) {
    case ViewUtility::SubType::FromRight:
        break;
    case ViewUtility::SubType::FromLeft:
        push = ui::AnimationOptions::TransitionPushFromLeft;
        break;
    case ViewUtility::SubType::FromTop:
        push = ui::AnimationOptions::TransitionPushFromTop;
        break;
    case ViewUtility::SubType::FromBottom:
        push = ui::AnimationOptions::TransitionPushFromBottom;
        break;
    }
    return push | ui::AnimationOptions::CurveLinear;
}

// With no container there is nothing to animate, yet the change is still made.
void transition(ui::View* layerOwner, ViewUtility::SubType subType, const std::function<void()>& change) {
    if (layerOwner)
        ui::Animation::transitionWithView(layerOwner, ViewUtility::kDuration, pushFrom(subType), change);
    else
        change();
}

} // namespace

void ViewUtility::switchView(ui::ViewController& a, ui::ViewController& b, SubType subType) {
    ui::View* host = a.view();
    // Held as a shared pointer, so the closure keeps the view alive until it is added.
    auto shown = b.viewShared();
    transition(host, subType, [host, shown] { host->addSubview(shown); });
}

void ViewUtility::backView(ui::ViewController& controller, SubType subType) {
    // Asking for the view could load it just to remove it.
    if (!controller.isViewLoaded()) return;
    ui::View* view = controller.view();
    transition(view->superview(), subType, [view] { view->removeFromSuperview(); });
}

void ViewUtility::addView(ui::ViewController& controller, const std::shared_ptr<ui::View>& view, SubType subType) {
    ui::View* host = controller.view();
    transition(host, subType, [host, view] { host->addSubview(view); });
}

void ViewUtility::removeView(ui::ViewController& controller, ui::View& view, SubType subType) {
    // The animation runs on the parent of the controller's view. The closure holds the view by
    // reference, so the view must exist until the closure has run.
    ui::View* host = controller.isViewLoaded() ? controller.view()->superview() : nullptr;
    transition(host, subType, [&view] { view.removeFromSuperview(); });
}
