#pragma once

#include <optional>
#include <string>

#include "ui/TextField.h"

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
// The phone's keyboard keys are private views of the system; this platform's
// keyboard instead takes extra characters per field, so the key operations
// below act on the field's own keyboard: the empty key of the number pad
// (kNumberPadEmptyKey) is the one place a character can be added.
class kpCustomTextField : public ui::TextField {
public:
    static constexpr const char* kNumberPadEmptyKey = "NumberPad-Empty";

    using ui::TextField::TextField;

    kpCustomTextFieldDelegate* kpDelegate() const { return kpDelegate_; }
    void setKpDelegate(kpCustomTextFieldDelegate* delegate) { kpDelegate_ = delegate; }

    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // Gives the key a text to show and type and an interaction type
    // ("String" types the text, "None" makes it an empty key). False when
    // the keyboard has no such key.
    bool modifyKeyView(const std::string& keyName, const std::optional<std::string>& display,
                       const std::optional<std::string>& represent, const std::string& interaction);
    // The text the key types now, or none for an empty key.
    std::optional<std::string> keyText(const std::string& keyName) const;

    void logKeyView() {}

private:
    kpCustomTextFieldDelegate* kpDelegate_ = nullptr;
};
