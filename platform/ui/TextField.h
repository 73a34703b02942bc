#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "gfx/Font.h"
#include "ui/Control.h"
#include "ui/TextAlignment.h"
#include "ui/TextInput.h"

namespace ui {

class TextField;

// A span of text in UTF-16 units, as the change test reports it.
struct TextRange {
    std::size_t location = 0;
    std::size_t length = 0;
    friend bool operator==(const TextRange&, const TextRange&) = default;
};

// Asked and told about a text field's editing. Only the members overridden
// do anything; the questions answer yes by default. Not owned: the owner
// clears it (setDelegate(nullptr)) before the delegate goes away.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField& textField) { return true; }
    virtual void textFieldDidBeginEditing(TextField& textField) {}
    virtual bool textFieldShouldEndEditing(TextField& textField) { return true; }
    virtual void textFieldDidEndEditing(TextField& textField) {}
    // May the text in range become string? Asked once per typed character,
    // once for a whole paste, and for each backspace (with an empty string).
    virtual bool shouldChangeCharactersInRange(TextField& textField, TextRange range,
                                               const std::string& string) {
        return true;
    }
    virtual bool textFieldShouldClear(TextField& textField) { return true; }
    virtual bool textFieldShouldReturn(TextField& textField) { return true; }
};

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

// Notification names a text field posts (the object is the field).
inline constexpr const char* kTextFieldTextDidBeginEditingNotification =
    "UITextFieldTextDidBeginEditingNotification";
inline constexpr const char* kTextFieldTextDidChangeNotification = "UITextFieldTextDidChangeNotification";
inline constexpr const char* kTextFieldTextDidEndEditingNotification =
    "UITextFieldTextDidEndEditingNotification";

// One line of editable text.
//
// A tap makes it first responder (when the delegate agrees), which begins
// editing: the keyboard (or the input view) comes up. Typed text goes in at
// the end, one character at a time, each through the delegate's change test;
// the system keyboard of the field's keyboard type can only type what its
// keys carry (the number pad types digits only). A paste goes through the
// test as one replacement. Return asks textFieldShouldReturn; when that
// agrees, EditingDidEndOnExit is sent, and a field with a target for that
// event gives up first responder (as the system does).
//
// Changes by the user send EditingChanged and post the text-did-change
// notification; setText() does neither.
class TextField : public Control, public TextInput {
public:
    // The corner radius of the RoundedRect border.
    static constexpr double kRoundedRadius = 7;
    TextField();
    explicit TextField(const gfx::Rect& frame);
    ~TextField() override;

    TextFieldDelegate* delegate() const { return delegate_; }
    void setDelegate(TextFieldDelegate* delegate) { delegate_ = delegate; }

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string placeholder);
    const gfx::Font& font() const { return font_; }
    void setFont(gfx::Font font);
    gfx::Color textColor() const { return textColor_; }
    void setTextColor(gfx::Color color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment);
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle style);
    const std::shared_ptr<const gfx::Image>& background() const { return background_; }
    void setBackground(std::shared_ptr<const gfx::Image> image);
    bool adjustsFontSizeToFitWidth() const { return adjustsFontSize_; }
    void setAdjustsFontSizeToFitWidth(bool on) { adjustsFontSize_ = on; }
    double minimumFontSize() const { return minimumFontSize_; }
    void setMinimumFontSize(double size) { minimumFontSize_ = size; }

    TextFieldViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(TextFieldViewMode mode);
    bool clearsOnBeginEditing() const { return clearsOnBeginEditing_; }
    void setClearsOnBeginEditing(bool on) { clearsOnBeginEditing_ = on; }
    View* leftView() const { return leftView_.get(); }
    void setLeftView(std::shared_ptr<View> view);
    TextFieldViewMode leftViewMode() const { return leftViewMode_; }
    void setLeftViewMode(TextFieldViewMode mode);
    View* rightView() const { return rightView_.get(); }
    void setRightView(std::shared_ptr<View> view);
    TextFieldViewMode rightViewMode() const { return rightViewMode_; }
    void setRightViewMode(TextFieldViewMode mode);

    // ---- Keyboard
    KeyboardType keyboardType() const override { return keyboardType_; }
    void setKeyboardType(KeyboardType type) { keyboardType_ = type; }
    ReturnKeyType returnKeyType() const override { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType type) { returnKeyType_ = type; }
    bool isSecureTextEntry() const override { return secure_; }
    void setSecureTextEntry(bool secure);
    TextAutocapitalizationType autocapitalizationType() const { return autocapitalization_; }
    void setAutocapitalizationType(TextAutocapitalizationType t) { autocapitalization_ = t; }
    TextAutocorrectionType autocorrectionType() const { return autocorrection_; }
    void setAutocorrectionType(TextAutocorrectionType t) { autocorrection_ = t; }
    KeyboardAppearance keyboardAppearance() const { return keyboardAppearance_; }
    void setKeyboardAppearance(KeyboardAppearance a) { keyboardAppearance_ = a; }
    bool enablesReturnKeyAutomatically() const { return enablesReturnKeyAutomatically_; }
    void setEnablesReturnKeyAutomatically(bool on) { enablesReturnKeyAutomatically_ = on; }
    // Characters the keyboard offers beyond its type's own keys (a number
    // pad given a decimal-point key).
    const std::string& extraKeyboardCharacters() const { return extraKeys_; }
    void setExtraKeyboardCharacters(std::string chars) { extraKeys_ = std::move(chars); }
    // Whether the field's keyboard has a key for the character (one UTF-8
    // character).
    bool keyboardCanType(const std::string& character) const;

    View* inputView() const override { return inputView_.get(); }
    void setInputView(std::shared_ptr<View> view) { inputView_ = std::move(view); }
    View* inputAccessoryView() const override { return inputAccessoryView_.get(); }
    void setInputAccessoryView(std::shared_ptr<View> view) { inputAccessoryView_ = std::move(view); }

    bool isEditing() const { return editing_; }

    // ---- Responder
    bool canBecomeFirstResponder() const override;
    bool canResignFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    // ---- TextInput
    void insertText(const std::string& text) override;
    void paste(const std::string& text) override;
    void deleteBackward() override;
    void pressReturn() override;
    bool hasText() const override { return !text_.empty(); }

    // The clear button's press (as a tap on it gives).
    void clearByUser();

    // ---- Geometry
    gfx::Rect borderRectForBounds(const gfx::Rect& bounds) const { return bounds; }
    virtual gfx::Rect textRectForBounds(const gfx::Rect& bounds) const;
    virtual gfx::Rect placeholderRectForBounds(const gfx::Rect& bounds) const {
        return textRectForBounds(bounds);
    }
    virtual gfx::Rect editingRectForBounds(const gfx::Rect& bounds) const {
        return textRectForBounds(bounds);
    }
    virtual gfx::Rect clearButtonRectForBounds(const gfx::Rect& bounds) const;
    virtual gfx::Rect leftViewRectForBounds(const gfx::Rect& bounds) const;
    virtual gfx::Rect rightViewRectForBounds(const gfx::Rect& bounds) const;
    bool showsClearButton() const;

    // The text as drawn (bullets for secure entry).
    std::string displayedText() const override;

    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void layoutSubviews() override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    void setEnabled(bool enabled) override;

private:
    TextFieldDelegate* delegate_ = nullptr;
    std::string text_;
    std::string placeholder_;
    gfx::Font font_;
    gfx::Color textColor_ = gfx::Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    std::shared_ptr<const gfx::Image> background_;
    bool adjustsFontSize_ = false;
    double minimumFontSize_ = 0;
    TextFieldViewMode clearButtonMode_ = TextFieldViewMode::Never;
    bool clearsOnBeginEditing_ = false;
    std::shared_ptr<View> leftView_;
    TextFieldViewMode leftViewMode_ = TextFieldViewMode::Never;
    std::shared_ptr<View> rightView_;
    TextFieldViewMode rightViewMode_ = TextFieldViewMode::Never;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    bool secure_ = false;
    TextAutocapitalizationType autocapitalization_ = TextAutocapitalizationType::Sentences;
    TextAutocorrectionType autocorrection_ = TextAutocorrectionType::Default;
    KeyboardAppearance keyboardAppearance_ = KeyboardAppearance::Default;
    bool enablesReturnKeyAutomatically_ = false;
    std::string extraKeys_;
    std::shared_ptr<View> inputView_;
    std::shared_ptr<View> inputAccessoryView_;
    bool editing_ = false;
    bool changing_ = false;

    bool showsView(TextFieldViewMode mode) const;
    // Replaces range with string when the delegate agrees; true when done.
    bool replace(TextRange range, const std::string& string);
    void textChangedByUser();
};

} // namespace ui
