#pragma once

#include <memory>

#include "gfx/Geometry.h"

namespace ui {

class View;
class Window;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

// One finger on the screen, from the moment it lands until it lifts. The
// window keeps the same Touch object for the whole sequence and updates it.
// The view it began in is held weakly: a view removed meanwhile reads as null.
class Touch {
public:
    Touch() = default;

    TouchPhase phase() const { return phase_; }
    int tapCount() const { return tapCount_; }
    double timestamp() const { return timestamp_; }
    // The view the touch began in (hit-tested), or null when gone.
    View* view() const;
    Window* window() const { return window_; }

    // Location in the coordinates of view (the window's coordinates when view
    // is null).
    gfx::Point locationInView(const View* view) const;
    gfx::Point previousLocationInView(const View* view) const;
    gfx::Point locationInWindow() const { return location_; }

    // Filled in by the window and by whoever produces events (host, test
    // driver).
    void setPhase(TouchPhase phase) { phase_ = phase; }
    void setTapCount(int count) { tapCount_ = count; }
    void setTimestamp(double t) { timestamp_ = t; }
    void setWindow(Window* window) { window_ = window; }
    void setView(View* view);
    // Moves the touch to a new window location, remembering the previous one.
    void moveTo(gfx::Point windowLocation);
    void setLocation(gfx::Point windowLocation) { location_ = previous_ = windowLocation; }

private:
    TouchPhase phase_ = TouchPhase::Began;
    int tapCount_ = 1;
    double timestamp_ = 0;
    Window* window_ = nullptr;
    // Views owned by shared_ptr are held weakly; others (a window) by plain
    // pointer.
    std::weak_ptr<View> view_;
    View* plainView_ = nullptr;
    gfx::Point location_;
    gfx::Point previous_;
};

} // namespace ui
