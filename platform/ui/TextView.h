#pragma once

#include <cstdint>
#include <string>
#include <string_view>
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
    // A long text is laid out over several turns of the loop, the first
    // screen of it at once: told each time more of it is laid out and the
    // content size has grown.
    virtual void textViewDidLayOutMore(TextView& textView) {}
};

// Several lines of text, wrapped by words to the view's width and scrolled
// when longer than the view. Read-only unless editable; an editable view
// takes typed text at the end (return types a line break). A long text is
// laid out in pieces: paragraphs (between line breaks: LF, CR, CR LF or a
// paragraph separator) a few at a time, paragraphs of the same text measured once,
// and a long paragraph a run of its lines at a time, each run cut where a
// line begins and laid out with text to spare after it, so that its lines
// break where the whole paragraph's would. Only the pieces in view are
// drawn. What is in view is laid out at once, the rest a little on each
// turn of the loop after it (the content size grows until it is all laid
// out).
class TextView : public ScrollView, public TextInput {
public:
    TextView();
    explicit TextView(const gfx::Rect& frame);
    ~TextView() override;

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
    // Height the text takes at the view's width (without the margins); a
    // long text is laid out whole for it.
    double textHeight() const;
    // Texts longer than this are laid out by paragraphs.
    static constexpr std::size_t kParagraphTextBytes = 16 * 1024;
    // Paragraphs longer than this are laid out a run of lines at a time,
    // runs of about this many bytes less kLookaheadBytes.
    static constexpr std::size_t kRunBytes = 1024;
    static constexpr std::size_t kLookaheadBytes = 320;
    // Short paragraphs are laid out as pieces of up to this many.
    static constexpr std::size_t kParagraphsPerPiece = 64;
    // Whether the whole text is laid out (the content size is its own).
    bool isLaidOut() const;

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

    // A long text's pieces laid out so far, for the wrap width pieceWidth_
    // (negative: none): where each begins in text_, and its top from the
    // text's top (one more: the bottom of the last). A piece is a run of a
    // long paragraph's lines or up to kParagraphsPerPiece whole paragraphs. The next piece begins
    // at nextPiece_ unless piecesDone_.
    mutable std::vector<std::uint32_t> pieceStarts_;
    mutable std::vector<double> pieceTops_;
    mutable std::size_t nextPiece_ = 0;
    mutable bool piecesDone_ = false;
    mutable double pieceWidth_ = -1;
    // Heights of paragraphs measured, by their text (a few thousand kept).
    mutable std::unordered_map<std::string_view, double> measured_;
    // The paragraph measured last, and its height.
    mutable std::string_view lastParagraph_;
    mutable double lastParagraphHeight_ = 0;
    mutable bool measuredLast_ = false;
    std::uint64_t layoutTimer_ = 0;

    double wrapWidth() const;
    void updateContentSize();
    bool replace(TextRange range, const std::string& text);
    bool laidOutByParagraphs() const { return text_.size() > kParagraphTextBytes; }
    // Lays out pieces until the text is laid out down to coverTo and, past
    // it, for as long as budgetSeconds allow.
    void layOutPieces(double width, double coverTo, double budgetSeconds) const;
    void layOutPiece(double width) const;
    double paragraphHeight(std::string_view paragraph, double width) const;
    // Lays out more on the loop's next turn; false where it cannot.
    bool layOutLater();
    void forgetParagraphs();
};

} // namespace ui
