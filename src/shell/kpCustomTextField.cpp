/*
 * Keeps a small tree of key views beside the text field and makes what the key view types the
 * field's extra keyboard characters. The constructors build the tree; gaining focus then either
 * informs the delegate or turns the empty key into a "." key, and losing focus informs the
 * delegate or empties the key again. All key operations first look the key up by name and give
 * null, or no text, when it is missing.
 */
#include "shell/kpCustomTextField.h"

#include "ui/Button.h"
#include "ui/Label.h"

ui::Button* kpCustomTextField::KeyView::customButton() const {
    // The lock's temporary owner is gone on return, so the pointer is good just as long as the
    // view tree or another owner holds the button.
    return custom_.lock().get();
}

kpCustomTextField::kpCustomTextField() {
    buildKeyboard();
}

kpCustomTextField::kpCustomTextField(const gfx::Rect& frame) : ui::TextField(frame) {
    buildKeyboard();
}

void kpCustomTextField::buildKeyboard() {
    // The number pad's bottom row: empty key, "0", delete (106 x 54 each).
    keyboard_ = ui::View::create<ui::View>(gfx::Rect{0, 0, 320, 216});
    // The row starts at 162 and is 54 high, so it ends at the pad's full height of 216. Its one
    // key view fills the left 106 points.
    auto bottomRow = ui::View::create<ui::View>(gfx::Rect{0, 162, 320, 54});
    bottomRow->addSubview(ui::View::create<KeyView>(gfx::Rect{0, 0, 106, 54}, kNumberPadEmptyKey));
    keyboard_->addSubview(bottomRow);
}

bool kpCustomTextField::becomeFirstResponder() {
    const bool ok = ui::TextField::becomeFirstResponder();
    // A refused request brings no keyboard up: nothing to tell or change.
    if (!ok) return false;
    if (kpDelegate_) {
        kpDelegate_->keyboardShow(*this);
    } else {
        modifyKeyView(kNumberPadEmptyKey, ".", ".", "String");
    }
    return ok;
}

bool kpCustomTextField::resignFirstResponder() {
    const bool ok = ui::TextField::resignFirstResponder();
    if (kpDelegate_) {
        kpDelegate_->keyboardHide(*this);
    } else {
        modifyKeyView(kNumberPadEmptyKey, std::nullopt, std::nullopt, "None");
    }
    return ok;
}

kpCustomTextField::KeyView* kpCustomTextField::findKeyView(const std::optional<std::string>& keyName,
                                                           ui::View& inView) {
    for (const auto& sub : inView.subviews()) {
        if (auto* key = dynamic_cast<KeyView*>(sub.get())) {
            // A key view whose name differs is skipped without searching its own subviews; other
            // views are searched before their next sibling.
            if (!keyName || key->name() == *keyName) return key;
            continue;
        }
        if (KeyView* found = findKeyView(keyName, *sub)) return found;
    }
    return nullptr;
}

kpCustomTextField::KeyView* kpCustomTextField::findKeyView(const std::optional<std::string>& keyName) {
    return findKeyView(keyName, *keyboard_);
}

kpCustomTextField::KeyView* kpCustomTextField::modifyKeyView(const std::string& keyName,
                                                             const std::optional<std::string>& display,
                                                             const std::optional<std::string>& represent,
                                                             const std::string& interaction) {
    KeyView* key = findKeyView(keyName);
    // An unknown key returns before the extra characters are touched, so the field goes on typing
    // what it typed before.
    if (!key) return nullptr;
    key->setRepresentedString(represent);
    key->setDisplayString(display);
    key->setInteractionType(interaction);
    key->setNeedsDisplay();
    // What the key types is what the field's keyboard can type.
    setExtraKeyboardCharacters(interaction == "String" && represent ? *represent : std::string());
    return key;
}

kpCustomTextField::KeyView* kpCustomTextField::addCustomButton(const std::string& keyName, const std::string& title,
                                                               std::function<void()> action) {
    KeyView* key = findKeyView(keyName);
    if (!key || !key->superview()) return nullptr;
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    // The button becomes a sibling of the key, in the same superview, so the key's frame fits it
    // without conversion.
    button->setFrame(key->frame());
    button->setTitle(title, ui::ControlState::Normal);
    button->titleLabel().setFont(gfx::Font::boldSystem(17));
    button->setTitleColor(gfx::Color::darkGray(), ui::ControlState::Normal);
    button->setTitleColor(gfx::Color::black(), ui::ControlState::Highlighted);
    button->setShowsTouchWhenHighlighted(true);
    if (action)
        button->addTarget(nullptr, [action = std::move(action)](ui::Control*) { action(); },
                          ui::ControlEvents::TouchUpInside);
    key->superview()->addSubview(button);
    // The key keeps a weak reference; the superview's subview list is what owns the button.
    key->setCustomButton(button);
    return key;
}

kpCustomTextField::KeyView* kpCustomTextField::delCustomButton(const std::string& keyName) {
    KeyView* key = findKeyView(keyName);
    if (!key) return nullptr;
    // If the button is already gone, the weak reference yields null and the removal is skipped, so
    // a repeated call does no harm.
    if (ui::Button* button = key->customButton()) button->removeFromSuperview();
    key->setCustomButton({});
    return key;
}

std::optional<std::string> kpCustomTextField::keyText(const std::string& keyName) const {
    // Uses the static search with the keyboard passed in, because the one-argument findKeyView is
    // not const and cannot be called here.
    const KeyView* key = findKeyView(keyName, *keyboard_);
    if (!key || key->interactionType() != "String" || !key->representedString()) return std::nullopt;
    return key->representedString();
}
