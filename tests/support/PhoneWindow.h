#pragma once

#include <memory>

#include "foundation/RunLoop.h"
#include "shell/GlobalConfig.h"
#include "ui/Animation.h"
#include "ui/Application.h"
#include "ui/KeyboardNotifications.h"
#include "ui/TestDriver.h"
#include "ui/Window.h"

namespace testsupport {

// A key window of the phone's size, with the screen size recorded as
// start-up records it; forgets the application's state on exit.
struct PhoneWindow {
    std::shared_ptr<ui::Window> window;
    std::unique_ptr<ui::TestDriver> driver;

    PhoneWindow() {
        ui::Application::sharedApplication().resetForTesting();
        ui::Animation::resetForTesting();
        Settings().screenWidth = 320;
        Settings().screenHeight = 480;
        window = std::make_shared<ui::Window>(gfx::Rect{0, 0, 320, 480});
        window->setBackgroundColor(gfx::Color::whiteColor());
        window->makeKeyAndVisible();
        driver = std::make_unique<ui::TestDriver>(window.get());
    }
    ~PhoneWindow() {
        driver.reset();
        window->removeAllSubviews();
        foundation::RunLoop::main().poll();
        ui::Application::sharedApplication().resetForTesting();
        ui::Keyboard::shared().resetForTesting();
        ui::Animation::resetForTesting();
    }
    void advance(double seconds) { foundation::RunLoop::main().advance(seconds); }
};

} // namespace testsupport
