#include "trade/framework/ViewUtility.h"

#include "ui/Animation.h"
#include "ui/View.h"
#include "ui/ViewController.h"

namespace {

ui::AnimationOptions pushFrom(ViewUtility::SubType subType) {
    return subType == ViewUtility::SubType::FromLeft ? ui::AnimationOptions::TransitionPushFromLeft
                                                     : ui::AnimationOptions::TransitionPushFromRight;
}

void transition(ui::View* layerOwner, ViewUtility::SubType subType, const std::function<void()>& change) {
    if (layerOwner)
        ui::Animation::transitionWithView(layerOwner, ViewUtility::kDuration, pushFrom(subType), change);
    else
        change();
}

} // namespace

void ViewUtility::switchView(ui::ViewController& a, ui::ViewController& b, SubType subType) {
    ui::View* host = a.view();
    auto shown = b.viewShared();
    transition(host, subType, [host, shown] { host->addSubview(shown); });
}

void ViewUtility::backView(ui::ViewController& controller, SubType subType) {
    if (!controller.isViewLoaded()) return;
    ui::View* view = controller.view();
    transition(view->superview(), subType, [view] { view->removeFromSuperview(); });
}

void ViewUtility::addView(ui::ViewController& controller, const std::shared_ptr<ui::View>& view, SubType subType) {
    ui::View* host = controller.view();
    transition(host, subType, [host, view] { host->addSubview(view); });
}

void ViewUtility::removeView(ui::ViewController& controller, ui::View& view, SubType subType) {
    ui::View* host = controller.isViewLoaded() ? controller.view()->superview() : nullptr;
    transition(host, subType, [&view] { view.removeFromSuperview(); });
}
