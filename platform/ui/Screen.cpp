/*
 * Provides the one shared screen and the area below the status bar, 320 x 460 of 320 x 480.
 */
#include "ui/Screen.h"

#include "ui/Application.h"

namespace ui {

Screen& Screen::mainScreen() {
    static Screen screen;
    return screen;
}

gfx::Rect Screen::applicationFrame() const {
    if (Application::sharedApplication().isStatusBarHidden()) return bounds();
    return {0, kStatusBarHeight, size_.width, size_.height - kStatusBarHeight};
}

} // namespace ui
