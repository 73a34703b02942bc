#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ui/TextInput.h"
#include "ui/View.h"

namespace ui {

// The drawn phone keyboard at the bottom of the window while a text input
// is first responder (see Keyboard). Its keys are pressed by touch (the
// mouse in the window): a key acts when the finger lifts on it, and what it
// types goes to the first responder as a physical key would.
//
// Layouts: letters (with a one-shot shift), digits and punctuation, and the
// number pad that numeric fields ask for.
class KeyboardView : public View {
public:
    enum class Layout { Letters, Symbols, NumberPad, DecimalPad };
    enum class KeyKind { Character, Shift, Backspace, Mode, Space, Return, Blank };

    struct Key {
        KeyKind kind = KeyKind::Character;
        std::string label; // what the key shows
        std::string text;   // what a character key types
        gfx::Rect frame;    // in the keyboard's coordinates
    };

    explicit KeyboardView(const gfx::Rect& frame = {});

    // The layout a field's keyboard type starts in.
    static Layout layoutFor(KeyboardType type);
    Layout keyboardLayout() const { return layout_; }
    void setKeyboardLayout(Layout layout);
    bool isShifted() const { return shifted_; }
    // The title of the return key (from the first responder's return key
    // type).
    void setReturnKeyType(ReturnKeyType type);

    // Keys of the current layout, placed in the current bounds.
    const std::vector<Key>& keys() const;
    // The key under p (the keyboard's coordinates): the nearest key of the
    // row, so gaps between keys still press one.
    const Key* keyAt(gfx::Point p) const;
    // The key showing label, if the layout has one.
    const Key* keyLabelled(const std::string& label) const;
    // Acts as a lifted finger on the key does.
    void pressKey(const Key& key);

    void setFrame(const gfx::Rect& frame) override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

private:
    Layout layout_ = Layout::Letters;
    bool shifted_ = false;
    std::string returnTitle_ = "return";
    mutable std::vector<Key> keys_;
    mutable bool keysValid_ = false;
    std::optional<std::size_t> pressed_;

    void invalidateKeys();
    void buildKeys() const;
    std::optional<std::size_t> indexAt(gfx::Point p) const;
};

} // namespace ui
