#pragma once

#include <memory>
#include <vector>

#include "ui/Responder.h"

namespace ui {

class Touch;
class View;
class Window;

enum class EventType { Touches, Motion, RemoteControl };

// A touch event: every touch currently on the screen, each with its phase.
class Event {
public:
    Event() = default;
    Event(EventType type, double timestamp) : type_(type), timestamp_(timestamp) {}

    EventType type() const { return type_; }
    double timestamp() const { return timestamp_; }

    const std::vector<std::shared_ptr<Touch>>& allTouches() const { return touches_; }
    // The first touch of the event, or null when it carries none.
    Touch* anyTouch() const { return touches_.empty() ? nullptr : touches_.front().get(); }
    TouchSet touchesForView(const View* view) const;
    TouchSet touchesForWindow(const Window* window) const;

    void addTouch(std::shared_ptr<Touch> touch) { touches_.push_back(std::move(touch)); }
    void setTimestamp(double t) { timestamp_ = t; }

private:
    EventType type_ = EventType::Touches;
    double timestamp_ = 0;
    std::vector<std::shared_ptr<Touch>> touches_;
};

} // namespace ui
