#pragma once

#include <memory>
#include <string>

namespace ui {

class Window;

// Shows a window's view tree in a desktop window at scale 2: the mouse acts
// as one finger (press, drag, release; a double click is a double tap), and
// with the control key held as two fingers that pinch about the point
// pressed (dragging away from it spreads them, towards it closes them);
// typed text and the return and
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

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace ui
