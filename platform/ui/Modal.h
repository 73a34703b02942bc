#pragma once

#include <string>
#include <vector>

namespace ui {

class View;
class Window;

enum class ModalKind { Alert, ActionSheet, Other };

// What an alert, an action sheet or another modal panel implements so that
// the window can stack it above everything else and a test (or script) can
// read it and press its buttons.
//
// The window keeps a shown modal alive (it holds it by shared_ptr) until it is
// dismissed; the modal's view lies on top of the window's other subviews, the
// most recently shown topmost.
class Modal {
public:
    virtual ~Modal() = default;

    virtual ModalKind modalKind() const = 0;
    virtual std::string title() const = 0;
    virtual std::string message() const { return {}; }
    // In the order they are shown (an alert's cancel button first).
    virtual std::vector<std::string> buttonTitles() const = 0;
    // Presses button index as a user would (the delegate hears of it and the
    // modal dismisses itself). An index out of range does nothing and returns
    // false.
    virtual bool tapButton(int index) = 0;

    // The view the window puts on screen.
    virtual View& modalView() = 0;
    // Hooks around the window's stacking: place the view in the window before
    // it is shown; release anything tied to being shown after.
    virtual void modalWillShow(Window& window) {}
    virtual void modalDidDismiss() {}

    // Whether the window currently shows this modal.
    bool isModalShown() const { return shownIn_ != nullptr; }
    Window* modalWindow() const { return shownIn_; }

private:
    friend class Window;
    Window* shownIn_ = nullptr;
};

} // namespace ui
