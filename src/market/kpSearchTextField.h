#pragma once

#include "ui/TextField.h"
#include "ui/View.h"

// The text field of the stock search bar: ASCII keyboard, no
// autocorrection, a Search return key, a rounded border with the clear
// button while editing.
class kpSearchTextField : public ui::TextField {
public:
    kpSearchTextField();

    // Held for an on-screen keypad; no screen sets them.
    ui::TextFieldDelegate* textFieldDelegate() const { return textFieldDelegate_; }
    void setTextFieldDelegate(ui::TextFieldDelegate* delegate) { textFieldDelegate_ = delegate; }
    ui::View* keyboard() const { return keyboard_; }
    void setKeyboard(ui::View* keyboard) { keyboard_ = keyboard; }

private:
    ui::TextFieldDelegate* textFieldDelegate_ = nullptr; // not owned
    ui::View* keyboard_ = nullptr;                       // not owned
};
