#pragma once

#include <string>

namespace ui {

class View;

enum class KeyboardType {
    Default,
    ASCIICapable,
    NumbersAndPunctuation,
    URL,
    NumberPad,
    PhonePad,
    NamePhonePad,
    EmailAddress,
    DecimalPad,
};

enum class ReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };

enum class TextAutocapitalizationType { None, Words, Sentences, AllCharacters };
enum class TextAutocorrectionType { Default, No, Yes };
enum class KeyboardAppearance { Default, Alert };

// What a view that takes typed text implements (a text field, a text view), so
// that the keyboard, the SDL host and the test driver can type into whichever
// is first responder.
class TextInput {
public:
    virtual ~TextInput() = default;

    // One typed key: the text goes through the editor's change test character
    // by character (each character is one replacement of the selection).
    virtual void insertText(const std::string& text) = 0;
    // Pasted text: one replacement of the selection.
    virtual void paste(const std::string& text) = 0;
    // The backspace key: removes the character before the caret.
    virtual void deleteBackward() = 0;
    // The return (or Done) key.
    virtual void pressReturn() = 0;
    virtual bool hasText() const = 0;

    virtual KeyboardType keyboardType() const { return KeyboardType::Default; }
    virtual ReturnKeyType returnKeyType() const { return ReturnKeyType::Default; }
    virtual bool isSecureTextEntry() const { return false; }
    // A view shown in place of the system keyboard (a custom keypad), if any.
    virtual View* inputView() const { return nullptr; }
    virtual View* inputAccessoryView() const { return nullptr; }
};

} // namespace ui
