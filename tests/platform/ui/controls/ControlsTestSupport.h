#pragma once

#include <memory>

#include "foundation/RunLoop.h"
#include "ui/Application.h"
#include "ui/Event.h"
#include "ui/KeyboardNotifications.h"
#include "ui/Touch.h"
#include "ui/Window.h"

namespace uitest {

// A key window of the phone's size for one test; forgets itself on exit.
struct TestWindow {
    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
    TestWindow() { window->makeKeyAndVisible(); }
    ~TestWindow() {
        ui::Application::sharedApplication().resetForTesting();
        ui::Keyboard::shared().resetForTesting();
    }
    ui::Window* operator->() const { return window.get(); }
};

// One finger through the window, as the host sends it.
class Finger {
public:
    Finger(ui::Window& window, gfx::Point p) : window_(window), touch_(std::make_shared<ui::Touch>()) {
        touch_->setWindow(&window);
        touch_->setLocation(p);
        send(ui::TouchPhase::Began);
    }
    void moveTo(gfx::Point p) {
        touch_->moveTo(p);
        send(ui::TouchPhase::Moved);
    }
    void lift() { send(ui::TouchPhase::Ended); }
    void cancel() { send(ui::TouchPhase::Cancelled); }

private:
    void send(ui::TouchPhase phase) {
        touch_->setPhase(phase);
        ui::Event e(ui::EventType::Touches, foundation::RunLoop::main().now());
        e.addTouch(touch_);
        window_.sendEvent(e);
    }
    ui::Window& window_;
    std::shared_ptr<ui::Touch> touch_;
};

inline void tap(ui::Window& window, gfx::Point p) {
    Finger(window, p).lift();
}

// Drags from a to b in steps of a few points.
inline void drag(ui::Window& window, gfx::Point a, gfx::Point b, int steps = 10) {
    Finger f(window, a);
    for (int i = 1; i <= steps; ++i)
        f.moveTo({a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps});
    f.lift();
}

} // namespace uitest
