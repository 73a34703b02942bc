#pragma once

#include "shell/kpCustomTextField.h"

// The trade side's number-pad field for prices and amounts: the quote
// screens' kpCustomTextField under its trade name. While focused it turns
// the number pad's empty key into "." unless a keyboard delegate
// (kbDelegate) takes care of the keyboard.
class KBCustomTextField : public kpCustomTextField {
public:
    using kpCustomTextField::kpCustomTextField;

    kpCustomTextFieldDelegate* kbDelegate() const { return kpDelegate(); }
    void setKbDelegate(kpCustomTextFieldDelegate* delegate) { setKpDelegate(delegate); }
};
