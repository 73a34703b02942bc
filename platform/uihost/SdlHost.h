#pragma once

#include <memory>
#include <string>

#include "gfx/Geometry.h"

namespace ui {

class Window;

enum class MouseAction { Press, Move, Release };

// Shows a window's view tree in a desktop window at scale 2: the mouse acts
// as one finger (press, drag, release; a double click is a double tap), and
// with the control key held as two fingers that pinch about the point
// pressed (dragging away from it spreads them, towards it closes them);
// the wheel scrolls what lies under the mouse (see scrollByWheel); typed
// text and the return and
// backspace keys go to the first responder, F1 rotates to landscape and back,
// F2/F3 send the app to the background and back to the foreground. SDL
// events are polled from the main run loop (every 16 ms), and the window is
// repainted when the view tree reports a change. Closing the window stops the
// run loop.
class SdlHost {
public:
    explicit SdlHost(Window& window, std::string title = "Quorvel");
    ~SdlHost();
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // Opens the desktop window and starts polling; false (with the reason in
    // error) when SDL cannot open a window.
    bool open(std::string* error = nullptr);
    // Stops polling and closes the window.
    void close();
    bool isOpen() const;

    // A mouse press, move (with the button down) or release at p (in
    // points), put on SDL's own event queue and handled at once, as if the
    // mouse had done it (scripts and tests drive the window this way).
    void sendMouse(MouseAction action, gfx::Point p);
    // Lays the view tree out and shows what changed, now (the poll does it
    // every 16 ms).
    void paint();
    // Writes what the window shows now (its presented pixels) as a PNG.
    bool writeScreenshot(const std::string& path, std::string* error = nullptr);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace ui
