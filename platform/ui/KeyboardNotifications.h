#pragma once

#include <memory>
#include <optional>

#include "gfx/Geometry.h"

namespace foundation {
class Value;
}

namespace ui {

class KeyboardView;
class TextInput;
class Window;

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
// notifications and, where it is drawn (setDrawsKeyboard: on in the window,
// off by default for headless runs and tests that do not care), draws
// itself (a KeyboardView) at the bottom of the key window, over the page but
// under alerts and sheets (unless the editing field is in one). Its keys
// type into the first responder; so do the SDL host's physical keys and the
// test driver.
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
    // The drawn keyboard while shown (in the key window), else null.
    KeyboardView* view() const;
    void setDrawsKeyboard(bool on);
    bool drawsKeyboard() const { return drawn_; }

    void resetForTesting();

private:
    bool shown_ = false;
    bool drawn_ = false;
    gfx::Rect frame_;
    std::shared_ptr<KeyboardView> view_;

    void placeView(const TextInput& input, double height);
    void removeView();
};

} // namespace ui
