#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "gfx/Font.h"
#include "ui/ScrollView.h"
#include "ui/TextAlignment.h"
#include "ui/TextField.h"
#include "ui/TextInput.h"

namespace ui {

class TextView;

// Told of a text view's editing; only overridden members are used. Not
// owned: the owner clears it before it goes away. A text view's scroll
// callbacks go to its scroll-view delegate (ScrollView::setDelegate).
class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView& textView) { return true; }
    virtual void textViewDidBeginEditing(TextView& textView) {}
    virtual bool textViewShouldEndEditing(TextView& textView) { return true; }
    virtual void textViewDidEndEditing(TextView& textView) {}
    virtual bool shouldChangeTextInRange(TextView& textView, TextRange range, const std::string& text) {
        return true;
    }
    virtual void textViewDidChange(TextView& textView) {}
};

// Several lines of text, wrapped by words to the view's width and scrolled
// when longer than the view. Read-only unless editable; an editable view
// takes typed text at the end (return types a line break). A long text is
// laid out a paragraph (line-break to line-break) at a time, paragraphs of
// the same text measured once, and only the paragraphs in view are drawn.
class TextView : public ScrollView, public TextInput {
public:
    TextView();
    explicit TextView(const gfx::Rect& frame);

    TextViewDelegate* textViewDelegate() const { return textDelegate_; }
    void setTextViewDelegate(TextViewDelegate* delegate) { textDelegate_ = delegate; }

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const gfx::Font& font() const { return font_; }
    void setFont(gfx::Font font);
    gfx::Color textColor() const { return textColor_; }
    void setTextColor(gfx::Color c);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a);
    bool isEditable() const { return editable_; }
    void setEditable(bool on);
    bool isEditing() const { return editing_; }

    // Inner margin around the text.
    static constexpr double kInset = 8;
    // Height the text takes at the view's width (without the margins).
    double textHeight() const;
    // Texts longer than this are laid out by paragraphs.
    static constexpr std::size_t kParagraphTextBytes = 16 * 1024;

    bool canBecomeFirstResponder() const override { return editable_; }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void insertText(const std::string& text) override;
    void paste(const std::string& text) override;
    void deleteBackward() override;
    void pressReturn() override { insertText("\n"); }
    bool hasText() const override { return !text_.empty(); }

    void setFrame(const gfx::Rect& frame) override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    std::string displayedText() const override { return text_; }

protected:
    void tapAt(gfx::Point p, const Touch& touch) override;

private:
    TextViewDelegate* textDelegate_ = nullptr;
    std::string text_;
    gfx::Font font_;
    gfx::Color textColor_ = gfx::Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    bool editable_ = true;
    bool editing_ = false;

    // A long text's paragraphs: where each begins in text_ (and the end),
    // and its top from the text's top (and the text's height), for the
    // wrap width paragraphWidth_ (negative: not laid out).
    mutable std::vector<std::uint32_t> paragraphStarts_;
    mutable std::vector<double> paragraphTops_;
    mutable double paragraphWidth_ = -1;

    void updateContentSize();
    bool replace(TextRange range, const std::string& text);
    bool laidOutByParagraphs() const { return text_.size() > kParagraphTextBytes; }
    void layOutParagraphs(double width) const;
    void forgetParagraphs();
};

} // namespace ui
