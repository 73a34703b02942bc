/*
 * Works out the keyboard's frame for a text input, places the drawn keyboard if drawing is on, and
 * announces the change. Showing and hiding each post a will and a did notification around the
 * change of state, so observers of the first still see the old state. Notifications go out whether
 * or not a keyboard is drawn.
 */
#include "ui/KeyboardNotifications.h"

#include "foundation/NotificationCenter.h"
#include "foundation/Value.h"
#include "ui/Screen.h"
#include "ui/Application.h"
#include "ui/KeyboardView.h"
#include "ui/TextInput.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

namespace {

foundation::Value frameValue(const gfx::Rect& r) {
    return foundation::Value::dictionary(
        {{"x", r.x()}, {"y", r.y()}, {"width", r.width()}, {"height", r.height()}});
}

foundation::Value userInfo(const gfx::Rect& begin, const gfx::Rect& end) {
    return foundation::Value::dictionary(
        {{UIKeyboardFrameBeginUserInfoKey, frameValue(begin)},
         {UIKeyboardFrameEndUserInfoKey, frameValue(end)},
         {UIKeyboardBoundsUserInfoKey, frameValue({0, 0, end.width(), end.height()})},
         {UIKeyboardAnimationDurationUserInfoKey, 0.25}});
}

} // namespace

std::optional<gfx::Rect> keyboardFrameFromUserInfo(const foundation::Value& info, const char* key) {
    const foundation::Value& f = info[key];
    // A missing or malformed entry gives no frame rather than a zero one.
    if (!f.isDictionary()) return std::nullopt;
    return gfx::Rect(f["x"].realValue(), f["y"].realValue(), f["width"].realValue(), f["height"].realValue());
}

Keyboard& Keyboard::shared() {
    static Keyboard keyboard;
    return keyboard;
}

void Keyboard::show(const TextInput& input) {
    const gfx::Rect screen = Screen::mainScreen().bounds();
    double height = kHeight;
    if (const View* custom = input.inputView()) height = custom->bounds().height();
    // An accessory adds to the height: 216 plus 44 makes 260, so on a 480 point screen the frame
    // starts at y 220.
    if (const View* accessory = input.inputAccessoryView()) height += accessory->bounds().height();
    const gfx::Rect end(0, screen.height() - height, screen.width(), height);
    // Another field may want other keys even where the frame stays.
    placeView(input, height);
    if (shown_ && end == frame_) return;
    // When hidden it rises from just below the screen; when already shown it moves from its
    // present frame.
    const gfx::Rect begin = shown_ ? frame_ : gfx::Rect(0, screen.height(), screen.width(), height);
    auto& center = foundation::NotificationCenter::defaultCenter();
    center.post(UIKeyboardWillShowNotification, nullptr, userInfo(begin, end));
    shown_ = true;
    frame_ = end;
    center.post(UIKeyboardDidShowNotification, nullptr, userInfo(begin, end));
}

void Keyboard::hide() {
    if (!shown_) return;
    removeView();
    const gfx::Rect begin = frame_;
    // Slides down by its own height, which puts it just off the bottom of the screen.
    const gfx::Rect end = begin.offsetBy(0, begin.height());
    auto& center = foundation::NotificationCenter::defaultCenter();
    center.post(UIKeyboardWillHideNotification, nullptr, userInfo(begin, end));
    shown_ = false;
    center.post(UIKeyboardDidHideNotification, nullptr, userInfo(begin, end));
}

KeyboardView* Keyboard::view() const {
    // A view that was made earlier but is now out of any window counts as none.
    return view_ && view_->window() ? view_.get() : nullptr;
}

void Keyboard::setDrawsKeyboard(bool on) {
    drawn_ = on;
    if (!on) removeView();
}

void Keyboard::placeView(const TextInput& input, double height) {
    Window* window = Application::sharedApplication().keyWindow();
    if (!window || !drawn_) return;
    // The view is made once and reused; keys, return key and frame are set afresh for each input.
    if (!view_) view_ = View::create<KeyboardView>();
    view_->setKeyboardLayout(KeyboardView::layoutFor(input.keyboardType()));
    view_->setReturnKeyType(input.returnKeyType());
    const gfx::Rect wb = window->bounds();
    view_->setFrame({wb.minX(), wb.maxY() - height, wb.width(), height});
    if (view_->superview() != window) window->addSubview(view_);
    window->restackKeyboard();
}

void Keyboard::removeView() {
    if (view_ && view_->superview()) view_->removeFromSuperview();
}

// Also turns drawing off and drops the view, so nothing carries over to the next test.
void Keyboard::resetForTesting() {
    removeView();
    view_.reset();
    shown_ = false;
    drawn_ = false;
    frame_ = {};
}

} // namespace ui
