#pragma once

#include <optional>

#include "gfx/Geometry.h"

namespace foundation {
class Value;
}

namespace ui {

class TextInput;

// Names of the keyboard's notifications (posted on the default notification
// centre with object null) and the keys of their user info.
inline constexpr const char* UIKeyboardWillShowNotification = "UIKeyboardWillShowNotification";
inline constexpr const char* UIKeyboardDidShowNotification = "UIKeyboardDidShowNotification";
inline constexpr const char* UIKeyboardWillHideNotification = "UIKeyboardWillHideNotification";
inline constexpr const char* UIKeyboardDidHideNotification = "UIKeyboardDidHideNotification";
// Frames as dictionaries {"x", "y", "width", "height"} in screen points.
inline constexpr const char* UIKeyboardFrameBeginUserInfoKey = "UIKeyboardFrameBeginUserInfoKey";
inline constexpr const char* UIKeyboardFrameEndUserInfoKey = "UIKeyboardFrameEndUserInfoKey";
inline constexpr const char* UIKeyboardBoundsUserInfoKey = "UIKeyboardBoundsUserInfoKey";
inline constexpr const char* UIKeyboardAnimationDurationUserInfoKey =
    "UIKeyboardAnimationDurationUserInfoKey";

// Reads a frame entry (UIKeyboardFrameEndUserInfoKey, ...) from a keyboard
// notification's user info.
std::optional<gfx::Rect> keyboardFrameFromUserInfo(const foundation::Value& userInfo, const char* key);

// The on-screen keyboard (or the input view that replaces it): shown while a
// text input is first responder. Text fields call show() when they begin
// editing and hide() when they end; the keyboard posts the will/did
// notifications. Headless, it is a frame and a state; the SDL host and the
// test driver type into the first responder.
class Keyboard {
public:
    static Keyboard& shared();

    static constexpr double kHeight = 216;

    // Shows the keyboard for input (no notification when it is already shown
    // at the same height).
    void show(const TextInput& input);
    void hide();
    bool isShown() const { return shown_; }
    // Screen coordinates; empty when hidden.
    gfx::Rect frame() const { return shown_ ? frame_ : gfx::Rect{}; }

    void resetForTesting() {
        shown_ = false;
        frame_ = {};
    }

private:
    bool shown_ = false;
    gfx::Rect frame_;
};

} // namespace ui
