#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ui/TextField.h"

namespace ui {
class Button;
}

class kpCustomTextField;

// Told when a kpCustomTextField's keyboard comes up and goes away. A field
// with such a delegate leaves its keyboard as it is.
class kpCustomTextFieldDelegate {
public:
    virtual ~kpCustomTextFieldDelegate() = default;
    virtual void keyboardShow(kpCustomTextField& field) {}
    virtual void keyboardHide(kpCustomTextField& field) {}
};

// A text field whose number pad gains a decimal-point key while it edits
// (unless a delegate takes care of the keyboard).
//
// The phone's keyboard keys are private views of the system; this
// platform's keyboard instead takes extra characters per field. So the field
// keeps its own small key tree: a KeyView per key that can be changed, of
// which the number pad has one, its empty key (kNumberPadEmptyKey). The key
// operations below find and change those key views; what a key types is
// what the field's keyboard can type.
class kpCustomTextField : public ui::TextField {
public:
    static constexpr const char* kNumberPadEmptyKey = "NumberPad-Empty";

    // One changeable key of the field's keyboard.
    class KeyView : public ui::View {
    public:
        KeyView(const gfx::Rect& frame, std::string name) : ui::View(frame), name_(std::move(name)) {}
        const std::string& name() const { return name_; }
        const std::optional<std::string>& displayString() const { return display_; }
        const std::optional<std::string>& representedString() const { return represented_; }
        const std::string& interactionType() const { return interaction_; }
        void setDisplayString(std::optional<std::string> text) { display_ = std::move(text); }
        void setRepresentedString(std::optional<std::string> text) { represented_ = std::move(text); }
        void setInteractionType(std::string type) { interaction_ = std::move(type); }
        // The button laid over the key by addCustomButton, if any.
        ui::Button* customButton() const;
        void setCustomButton(std::weak_ptr<ui::Button> button) { custom_ = std::move(button); }
        std::string displayedText() const override { return display_.value_or(""); }

    private:
        std::string name_;
        std::optional<std::string> display_;
        std::optional<std::string> represented_;
        std::string interaction_ = "None";
        std::weak_ptr<ui::Button> custom_;
    };

    kpCustomTextField();
    explicit kpCustomTextField(const gfx::Rect& frame);

    kpCustomTextFieldDelegate* kpDelegate() const { return kpDelegate_; }
    void setKpDelegate(kpCustomTextFieldDelegate* delegate) { kpDelegate_ = delegate; }

    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // The first key view (depth first, in subview order) named so, or any
    // key view for no name; null when there is none.
    static KeyView* findKeyView(const std::optional<std::string>& keyName, ui::View& inView);
    // The same search in the field's keyboard.
    KeyView* findKeyView(const std::optional<std::string>& keyName);
    // Gives the key a text to show and type and an interaction type
    // ("String" types the text, "None" makes it an empty key). Null when the
    // keyboard has no such key.
    KeyView* modifyKeyView(const std::string& keyName, const std::optional<std::string>& display,
                           const std::optional<std::string>& represent, const std::string& interaction);
    // Lays a button over the key (the key's frame, bold 17-point dark grey
    // title, black while pressed) that runs the action on a tap; null when
    // the key is not found.
    KeyView* addCustomButton(const std::string& keyName, const std::string& title, std::function<void()> action);
    // Takes the key's button away again.
    KeyView* delCustomButton(const std::string& keyName);
    // The text the key types now, or none for an empty key.
    std::optional<std::string> keyText(const std::string& keyName) const;
    // The field's keyboard keys (never on screen).
    ui::View& keyboardView() const { return *keyboard_; }

    void logKeyView() {}

private:
    void buildKeyboard();

    kpCustomTextFieldDelegate* kpDelegate_ = nullptr;
    std::shared_ptr<ui::View> keyboard_;
};
