/*
 * Turns a touch on a tab control into one call of the wired action. touchesBegan clears hasAction_
 * and schedules performTabBarSelector; lifting the finger cancels that delayed call and fires
 * directly, and hasAction_ turns the lift into a no-op when the hold has already fired. A
 * cancelled touch drops the pending call without firing.
 */
#include "shell/kpTabBase.h"

#include "foundation/DelayedCall.h"

namespace {
constexpr const char* kPerform = "performTabBarSelector";
}

kpTabBase::kpTabBase(std::shared_ptr<kpbaseTabItem> item) : item_(std::move(item)) {}

kpTabBase::~kpTabBase() {
    foundation::cancelPreviousPerformRequests(this);
}

void kpTabBase::addTabTarget(const void* target, TabAction action) {
    target_ = target;
    action_ = std::move(action);
}

void kpTabBase::removeTabTarget(const void* target) {
    // A target that has since been replaced by another addTabTarget must not wipe the newer
    // wiring.
    if (target != target_) return;
    target_ = nullptr;
    action_ = nullptr;
}

void kpTabBase::performTabBarSelector() {
    if (hasAction_) return;
    hasAction_ = true;
    if (target_ && action_) {
        // Keeps the control alive if the action drops the last other reference to it.
        const auto keep = sharedFromThis();
        action_(this);
    }
}

void kpTabBase::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    ui::Control::touchesBegan(touches, event);
    hasAction_ = false;
    foundation::cancelPreviousPerformRequests(this, kPerform);
    foundation::performAfterDelay(this, kPerform, kHoldDelay, [this] { performTabBarSelector(); });
}

void kpTabBase::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    const auto keep = sharedFromThis();
    ui::Control::touchesEnded(touches, event);
    foundation::cancelPreviousPerformRequests(this, kPerform);
    performTabBarSelector();
}

void kpTabBase::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
    ui::Control::touchesCancelled(touches, event);
    foundation::cancelPreviousPerformRequests(this, kPerform);
}
