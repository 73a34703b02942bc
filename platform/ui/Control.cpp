/*
 * Keeps a control's state flags and turns touches into control events for registered actions. Each
 * touch handler follows the first touch of its set, updates tracking and highlight, and only then
 * sends events, so actions see the new state. Handlers hold a shared reference to the control,
 * because an action may drop the last other one.
 */
#include "ui/Control.h"

#include "ui/Event.h"
#include "ui/Touch.h"

namespace ui {

// Registrations are not merged: adding the same target twice calls it twice.
void Control::addTarget(const void* target, Action action, ControlEvents events) {
    if (!action || !any(events)) return;
    entries_.push_back(std::make_shared<Entry>(Entry{target, std::move(action), events}));
}

void Control::removeTarget(const void* target, ControlEvents events) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        Entry& e = **it;
        if (target == nullptr || e.target == target) {
            // Clears only the given bits: an entry for TouchDown | TouchUpInside (65) that loses
            // TouchDown keeps 64 and stays listed.
            e.events = ControlEvents(std::uint32_t(e.events) & ~std::uint32_t(events));
            if (!any(e.events)) {
                // Tells a send in progress, whose snapshot still holds this entry, to skip it.
                e.removed = true;
                it = entries_.erase(it);
                continue;
            }
        }
        ++it;
    }
}

// Null matches only entries registered with null here, whereas in removeTarget it matches every
// entry.
bool Control::hasTarget(const void* target, ControlEvents events) const {
    for (const auto& e : entries_)
        if (e->target == target && any(e->events & events)) return true;
    return false;
}

ControlEvents Control::allControlEvents() const {
    ControlEvents all = ControlEvents::None;
    for (const auto& e : entries_)
        all = all | e->events;
    return all;
}

void Control::sendActionsForControlEvents(ControlEvents events) {
    // The action may remove this control or its targets: keep both the
    // control and a snapshot of the entries, and skip entries removed on the
    // way.
    const auto keep = weak_from_this().lock();
    // Copies pointers, not entries, so removals show at once, while an entry added by an action
    // waits for the next send.
    const auto snapshot = entries_;
    for (const auto& e : snapshot) {
        if (e->removed || !any(e->events & events)) continue;
        e->action(this);
    }
}

void Control::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Set directly, so an override of setHighlighted is not called on this path.
    if (!enabled) highlighted_ = false;
    setNeedsDisplay();
}

void Control::setSelected(bool selected) {
    if (selected == selected_) return;
    selected_ = selected;
    setNeedsDisplay();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    setNeedsDisplay();
}

ControlState Control::state() const {
    ControlState s = ControlState::Normal;
    if (highlighted_) s = s | ControlState::Highlighted;
    if (!enabled_) s = s | ControlState::Disabled;
    if (selected_) s = s | ControlState::Selected;
    return s;
}

void Control::setContentHorizontalAlignment(ContentHorizontalAlignment a) {
    horizontalAlignment_ = a;
    setNeedsLayout();
    setNeedsDisplay();
}

void Control::setContentVerticalAlignment(ContentVerticalAlignment a) {
    verticalAlignment_ = a;
    setNeedsLayout();
    setNeedsDisplay();
}

bool Control::insideWithSlop(const Touch& touch) const {
    // Negative insets grow the rectangle: 100 by 40 bounds accept touches over 240 by 180.
    return bounds().insetBy(-kTouchSlop, -kTouchSlop).contains(touch.locationInView(this));
}

View* Control::hitTest(gfx::Point point, const Event* event) {
    if (!enabled_) return nullptr;
    return View::hitTest(point, event);
}

void Control::touchesBegan(const TouchSet& touches, const Event& event) {
    if (touches.empty() || !enabled_) return;
    const auto keep = weak_from_this().lock();
    Touch& touch = *touches.front();
    touchInside_ = true;
    tracking_ = beginTrackingWithTouch(touch, event);
    setHighlighted(true);
    // A second tap sends both bits in one call, so an entry registered for both runs once.
    sendActionsForControlEvents(touch.tapCount() > 1
                                    ? ControlEvents::TouchDown | ControlEvents::TouchDownRepeat
                                    : ControlEvents::TouchDown);
}

void Control::touchesMoved(const TouchSet& touches, const Event& event) {
    if (touches.empty() || !enabled_) return;
    const auto keep = weak_from_this().lock();
    Touch& touch = *touches.front();
    const bool wasInside = touchInside_;
    touchInside_ = insideWithSlop(touch);
    setHighlighted(touchInside_);
    // Once this returns false, tracking stays off until a new touch begins, but drag events are
    // still sent.
    if (tracking_) tracking_ = continueTrackingWithTouch(touch, event);
    ControlEvents ev = touchInside_ ? ControlEvents::TouchDragInside : ControlEvents::TouchDragOutside;
    // Crossing the edge adds to the drag event: leaving sends TouchDragOutside | TouchDragExit
    // together.
    if (wasInside != touchInside_)
        ev = ev | (touchInside_ ? ControlEvents::TouchDragEnter : ControlEvents::TouchDragExit);
    sendActionsForControlEvents(ev);
}

void Control::touchesEnded(const TouchSet& touches, const Event& event) {
    if (touches.empty()) return;
    const auto keep = weak_from_this().lock();
    Touch& touch = *touches.front();
    touchInside_ = insideWithSlop(touch);
    if (tracking_) endTrackingWithTouch(&touch, &event);
    tracking_ = false;
    setHighlighted(false);
    // A control disabled during the touch still ends its tracking above, but sends no touch-up
    // event.
    if (!enabled_) return;
    sendActionsForControlEvents(touchInside_ ? ControlEvents::TouchUpInside : ControlEvents::TouchUpOutside);
    // Cleared after the send, so an action can still read isTouchInside().
    touchInside_ = false;
}

// Checks neither the touch set nor the enabled flag, so a disabled control also resets and sends
// TouchCancel.
void Control::touchesCancelled(const TouchSet& touches, const Event& event) {
    const auto keep = weak_from_this().lock();
    if (tracking_) cancelTrackingWithEvent(&event);
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEvents::TouchCancel);
}

} // namespace ui
