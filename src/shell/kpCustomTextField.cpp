#include "shell/kpCustomTextField.h"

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

bool kpCustomTextField::modifyKeyView(const std::string& keyName, const std::optional<std::string>& display,
                                      const std::optional<std::string>& represent,
                                      const std::string& interaction) {
    if (keyName != kNumberPadEmptyKey) return false;
    if (interaction == "String" && represent) {
        setExtraKeyboardCharacters(*represent);
    } else {
        setExtraKeyboardCharacters({});
    }
    return true;
}

std::optional<std::string> kpCustomTextField::keyText(const std::string& keyName) const {
    if (keyName != kNumberPadEmptyKey || extraKeyboardCharacters().empty()) return std::nullopt;
    return extraKeyboardCharacters();
}
