#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "ui/View.h"

namespace ui {

enum class ControlEvents : std::uint32_t {
    None = 0,
    TouchDown = 1 << 0,
    TouchDownRepeat = 1 << 1,
    TouchDragInside = 1 << 2,
    TouchDragOutside = 1 << 3,
    TouchDragEnter = 1 << 4,
    TouchDragExit = 1 << 5,
    TouchUpInside = 1 << 6,
    TouchUpOutside = 1 << 7,
    TouchCancel = 1 << 8,
    ValueChanged = 1 << 12,
    EditingDidBegin = 1 << 16,
    EditingChanged = 1 << 17,
    EditingDidEnd = 1 << 18,
    EditingDidEndOnExit = 1 << 19,
    AllTouchEvents = 0x00000FFF,
    AllEditingEvents = 0x000F0000,
    AllEvents = 0xFFFFFFFF,
};
constexpr ControlEvents operator|(ControlEvents a, ControlEvents b) {
    return ControlEvents(std::uint32_t(a) | std::uint32_t(b));
}
constexpr ControlEvents operator&(ControlEvents a, ControlEvents b) {
    return ControlEvents(std::uint32_t(a) & std::uint32_t(b));
}
constexpr bool any(ControlEvents e) {
    return std::uint32_t(e) != 0;
}

// A control's state; Normal is the absence of the others.
enum class ControlState : std::uint32_t {
    Normal = 0,
    Highlighted = 1 << 0,
    Disabled = 1 << 1,
    Selected = 1 << 2,
};
constexpr ControlState operator|(ControlState a, ControlState b) {
    return ControlState(std::uint32_t(a) | std::uint32_t(b));
}
constexpr ControlState operator&(ControlState a, ControlState b) {
    return ControlState(std::uint32_t(a) & std::uint32_t(b));
}
constexpr bool any(ControlState s) {
    return std::uint32_t(s) != 0;
}

enum class ContentHorizontalAlignment { Center, Left, Right, Fill };
enum class ContentVerticalAlignment { Center, Top, Bottom, Fill };

// Base of every control: enabled, selected and highlighted states, touch
// tracking, and target-action events.
//
// Targets are non-owning: whoever registers a target removes it
// (removeTarget(this)) before the target goes away. A target removed while an
// event is being sent is not called for the rest of that event. The control
// keeps itself alive while it sends, so an action may remove it from the
// screen.
class Control : public View {
public:
    using Action = std::function<void(Control* sender)>;

    Control() = default;
    explicit Control(const gfx::Rect& frame) : View(frame) {}

    // target is the identity used by removeTarget (may be null).
    void addTarget(const void* target, Action action, ControlEvents events);
    template <class T>
    void addTarget(T* target, void (T::*action)(), ControlEvents events) {
        addTarget(
            static_cast<const void*>(target), [target, action](Control*) { (target->*action)(); }, events);
    }
    template <class T, class Sender>
    void addTarget(T* target, void (T::*action)(Sender*), ControlEvents events) {
        static_assert(std::is_base_of_v<View, Sender> || std::is_same_v<Sender, void>);
        addTarget(
            static_cast<const void*>(target),
            [target, action](Control* sender) {
                if constexpr (std::is_same_v<Sender, void>) {
                    (target->*action)(sender);
                } else {
                    (target->*action)(dynamic_cast<Sender*>(sender));
                }
            },
            events);
    }
    // Removes target's actions for the events (all of them by default); a
    // null target removes every action for the events.
    void removeTarget(const void* target, ControlEvents events = ControlEvents::AllEvents);
    bool hasTarget(const void* target, ControlEvents events = ControlEvents::AllEvents) const;
    ControlEvents allControlEvents() const;

    // Calls every action registered for any of the events, in the order added.
    virtual void sendActionsForControlEvents(ControlEvents events);

    // ---- State
    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    ControlState state() const;

    ContentHorizontalAlignment contentHorizontalAlignment() const { return horizontalAlignment_; }
    void setContentHorizontalAlignment(ContentHorizontalAlignment a);
    ContentVerticalAlignment contentVerticalAlignment() const { return verticalAlignment_; }
    void setContentVerticalAlignment(ContentVerticalAlignment a);

    // ---- Tracking
    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }
    // Return false to stop tracking the touch.
    virtual bool beginTrackingWithTouch(Touch& touch, const Event& event) { return true; }
    virtual bool continueTrackingWithTouch(Touch& touch, const Event& event) { return true; }
    virtual void endTrackingWithTouch(Touch* touch, const Event* event) {}
    virtual void cancelTrackingWithEvent(const Event* event) {}

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;
    // A disabled control takes no touches.
    View* hitTest(gfx::Point point, const Event* event) override;

    // How far outside its bounds a dragged touch still counts as inside.
    static constexpr double kTouchSlop = 70;

private:
    struct Entry {
        const void* target;
        Action action;
        ControlEvents events;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    ContentHorizontalAlignment horizontalAlignment_ = ContentHorizontalAlignment::Center;
    ContentVerticalAlignment verticalAlignment_ = ContentVerticalAlignment::Center;

    bool insideWithSlop(const Touch& touch) const;
};

} // namespace ui
