#include "ui/TextView.h"

#include <algorithm>
#include <chrono>
#include <limits>

#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "gfx/Context.h"
#include "gfx/Surface.h" // before Context.h, which names PixelFormat
#include "gfx/Text.h"
#include "gfx/TextLines.h"
#include "ui/KeyboardNotifications.h"

namespace ui {

TextView::TextView() : font_(gfx::Font::system(17)) {
    setBackgroundColor(gfx::Color::whiteColor());
}

TextView::TextView(const gfx::Rect& frame) : ScrollView(frame), font_(gfx::Font::system(17)) {
    setBackgroundColor(gfx::Color::whiteColor());
}

void TextView::setText(std::string text) {
    text_ = foundation::text::isValidUtf8(text) ? std::move(text) : foundation::text::sanitizeUtf8(text);
    forgetParagraphs();
    updateContentSize();
    setNeedsDisplay();
}

void TextView::setFont(gfx::Font font) {
    font_ = std::move(font);
    forgetParagraphs();
    updateContentSize();
    setNeedsDisplay();
}

void TextView::setTextColor(gfx::Color c) {
    textColor_ = c;
    setNeedsDisplay();
}

void TextView::setTextAlignment(TextAlignment a) {
    alignment_ = a;
    setNeedsDisplay();
}

void TextView::setEditable(bool on) {
    editable_ = on;
    if (!on && isFirstResponder()) resignFirstResponder();
}

TextView::~TextView() {
    if (layoutTimer_) foundation::RunLoop::main().cancel(layoutTimer_);
}

double TextView::wrapWidth() const {
    return std::max(1.0, bounds().width() - 2 * kInset);
}

double TextView::textHeight() const {
    if (text_.empty()) return 0;
    const double w = wrapWidth();
    if (laidOutByParagraphs()) {
        layOutPieces(w, std::numeric_limits<double>::infinity(), 0);
        return pieceTops_.back();
    }
    return gfx::wrappedHeight(text_, font_, w, gfx::LineBreak::WordWrap);
}

bool TextView::isLaidOut() const {
    return !laidOutByParagraphs() || (pieceWidth_ == wrapWidth() && piecesDone_);
}

namespace {

// How long a turn of the loop lays out a long text past what is in view.
constexpr double kLayoutTurnSeconds = 0.04;

// Short texts compared without a call (most paragraphs of a long text are).
bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a.size() > 16) return a == b;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// The text a piece beginning at `start` lays out: its paragraph's rest and
// the length of the line break after it (0 at the text's end), or, where
// that is longer than a run, a run's bytes of it cut at a character
// (`cut`). The breaks are the ones the whole text's layout breaks
// paragraphs at: LF, CR, CR LF and U+2029.
struct PieceText {
    std::string_view text;
    std::size_t breakBytes = 0;
    bool cut = false;
};

PieceText pieceTextAt(std::string_view text, std::size_t start) {
    const std::size_t limit = std::min(text.size(), start + TextView::kRunBytes);
    for (std::size_t i = start; i < limit; ++i) {
        const char c = text[i];
        if (c == '\n') return {text.substr(start, i - start), 1, false};
        if (c == '\r') return {text.substr(start, i - start), i + 1 < text.size() && text[i + 1] == '\n' ? 2u : 1u, false};
        if (c == '\xE2' && text.substr(i + 1, 2) == "\x80\xA9") return {text.substr(start, i - start), 3, false};
    }
    if (limit == text.size()) return {text.substr(start), 0, false};
    std::size_t end = limit;
    while (end > start && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return {text.substr(start, end - start), 0, true};
}

} // namespace

void TextView::forgetParagraphs() {
    pieceStarts_ = {};
    pieceTops_ = {};
    measured_ = {};
    measuredLast_ = false;
    nextPiece_ = 0;
    piecesDone_ = false;
    pieceWidth_ = -1;
}

// Each paragraph wraps on its own: the text's lines are its paragraphs'
// lines, one under another. Paragraphs of the same text (most often short
// ones) are measured once.
double TextView::paragraphHeight(std::string_view paragraph, double width) const {
    constexpr std::size_t kMostKept = 4096;
    if (!measuredLast_ || !sameText(paragraph, lastParagraph_)) {
        auto it = measured_.find(paragraph);
        if (it == measured_.end()) {
            if (measured_.size() >= kMostKept) measured_.clear();
            it = measured_.emplace(paragraph, gfx::wrappedHeight(paragraph, font_, width, gfx::LineBreak::WordWrap))
                     .first;
        }
        lastParagraph_ = paragraph;
        lastParagraphHeight_ = it->second;
        measuredLast_ = true;
    }
    return lastParagraphHeight_;
}

// A piece is whole paragraphs, up to kParagraphsPerPiece of them and about
// kRunBytes, each under the one before (its top the sum of the heights
// above it, added in order), or a run of a long paragraph's lines. A long
// paragraph's run ends where the last of its lines that begins
// kLookaheadBytes before the run's end begins: the lines before it break as
// they would in the whole paragraph, having its next characters after them.
void TextView::layOutPiece(double width) const {
    const std::size_t start = nextPiece_;
    PieceText piece = pieceTextAt(text_, start);
    double top = pieceTops_.back();
    if (!piece.cut) {
        for (std::size_t paragraphs = 1;; ++paragraphs) {
            top += paragraphHeight(piece.text, width);
            nextPiece_ = std::size_t(piece.text.data() - text_.data()) + piece.text.size() + piece.breakBytes;
            piecesDone_ = piece.breakBytes == 0;
            if (piecesDone_ || paragraphs >= kParagraphsPerPiece || nextPiece_ - start >= kRunBytes) break;
            piece = pieceTextAt(text_, nextPiece_);
            if (piece.cut) break;
        }
    } else {
        gfx::LineStart at = gfx::lineStartAtOrBefore(piece.text, font_, width, gfx::LineBreak::WordWrap,
                                                     piece.text.size() - std::min(piece.text.size(), kLookaheadBytes));
        // A run of fewer lines: the last line's beginning; a run of one line
        // (of characters that take no room) ends where it is cut.
        if (at.index == 0)
            at = gfx::lineStartAtOrBefore(piece.text, font_, width, gfx::LineBreak::WordWrap, piece.text.size());
        if (at.index == 0)
            at = {piece.text.size(), gfx::wrappedHeight(piece.text, font_, width, gfx::LineBreak::WordWrap)};
        top += at.top;
        nextPiece_ = start + at.index;
    }
    pieceStarts_.push_back(std::uint32_t(start));
    pieceTops_.push_back(top);
}

void TextView::layOutPieces(double width, double coverTo, double budgetSeconds) const {
    if (pieceWidth_ != width) {
        // As many pieces as the text's paragraphs fill, whole or in runs,
        // at most: kept where they are laid out, never moved. (A piece of
        // whole paragraphs ends at kParagraphsPerPiece of them, at kRunBytes
        // or before a long paragraph.)
        std::size_t breaks = 0;
        for (const char c : text_)
            breaks += (c == '\n') | (c == '\r') | (c == '\xE2');
        const std::size_t most = breaks / kParagraphsPerPiece + 2 * (text_.size() / kRunBytes) +
                                 text_.size() / (kRunBytes - kLookaheadBytes) * 4 + 3;
        pieceStarts_.clear();
        pieceStarts_.reserve(most);
        pieceTops_.clear();
        pieceTops_.reserve(most + 1);
        pieceTops_.push_back(0);
        measured_.clear();
        measuredLast_ = false;
        nextPiece_ = 0;
        piecesDone_ = false;
        pieceWidth_ = width;
    }
    const auto began = std::chrono::steady_clock::now();
    while (!piecesDone_) {
        // A piece (a run of lines or many short paragraphs) is worth a look
        // at the clock.
        if (pieceTops_.back() > coverTo) {
            const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - began;
            if (spent.count() >= budgetSeconds) break;
        }
        layOutPiece(width);
    }
    if (piecesDone_) {
        measured_ = {};
        measuredLast_ = false;
    }
}

bool TextView::layOutLater() {
    if (layoutTimer_ && foundation::RunLoop::main().isScheduled(layoutTimer_)) return true;
    std::weak_ptr<View> self = weak_from_this();
    if (self.expired()) return false; // not held where the loop could look
    layoutTimer_ = foundation::RunLoop::main().schedule(0, [self] {
        auto view = self.lock();
        if (!view) return;
        auto& text = static_cast<TextView&>(*view);
        text.layoutTimer_ = 0;
        text.updateContentSize();
        if (text.textDelegate_) text.textDelegate_->textViewDidLayOutMore(text);
    });
    return true;
}

void TextView::updateContentSize() {
    double height = 0;
    if (laidOutByParagraphs()) {
        const double w = wrapWidth();
        layOutPieces(w, bounds().maxY() - kInset, kLayoutTurnSeconds);
        if (!piecesDone_ && !layOutLater()) layOutPieces(w, std::numeric_limits<double>::infinity(), 0);
        height = pieceTops_.back();
    } else {
        height = textHeight();
    }
    setContentSize({bounds().width(), height + 2 * kInset});
    const gfx::Point clamped = clampedOffset(contentOffset());
    if (!(clamped == contentOffset())) setContentOffset(clamped);
}

void TextView::setFrame(const gfx::Rect& frame) {
    const double oldWidth = bounds().width();
    ScrollView::setFrame(frame);
    if (oldWidth != bounds().width()) updateContentSize();
}

bool TextView::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!editable_) return false;
    if (textDelegate_ && !textDelegate_->textViewShouldBeginEditing(*this)) return false;
    if (!ScrollView::becomeFirstResponder()) return false;
    editing_ = true;
    Keyboard::shared().show(*this);
    if (textDelegate_) textDelegate_->textViewDidBeginEditing(*this);
    setNeedsDisplay();
    return true;
}

bool TextView::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (editing_ && textDelegate_ && !textDelegate_->textViewShouldEndEditing(*this)) return false;
    if (!ScrollView::resignFirstResponder()) return false;
    if (!editing_) return true;
    editing_ = false;
    if (!dynamic_cast<TextInput*>(Responder::firstResponder())) Keyboard::shared().hide();
    if (textDelegate_) textDelegate_->textViewDidEndEditing(*this);
    setNeedsDisplay();
    return true;
}

bool TextView::replace(TextRange range, const std::string& text) {
    const std::size_t length = foundation::text::utf16Length(text_);
    if (range.location > length) return false;
    range.length = std::min(range.length, length - range.location);
    if (textDelegate_ && !textDelegate_->shouldChangeTextInRange(*this, range, text)) return false;
    text_ = foundation::text::substringUtf16(text_, 0, range.location) + text +
            foundation::text::substringUtf16(text_, range.location + range.length);
    forgetParagraphs();
    updateContentSize();
    setNeedsDisplay();
    if (textDelegate_) textDelegate_->textViewDidChange(*this);
    return true;
}

void TextView::insertText(const std::string& input) {
    if (!editing_) return;
    const std::string text = foundation::text::sanitizeUtf8(input);
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : 4;
        n = std::min(n, text.size() - i);
        replace({foundation::text::utf16Length(text_), 0}, text.substr(i, n));
        i += n;
        if (!editing_) return;
    }
}

void TextView::paste(const std::string& text) {
    if (!editing_ || text.empty()) return;
    replace({foundation::text::utf16Length(text_), 0}, foundation::text::sanitizeUtf8(text));
}

void TextView::deleteBackward() {
    if (!editing_ || text_.empty()) return;
    std::size_t start = text_.size() - 1;
    while (start > 0 && (static_cast<unsigned char>(text_[start]) & 0xC0) == 0x80)
        --start;
    const std::size_t units = foundation::text::utf16Length(std::string_view(text_).substr(start));
    replace({foundation::text::utf16Length(text_) - units, units}, "");
}

void TextView::tapAt(gfx::Point, const Touch&) {
    if (editable_) becomeFirstResponder();
}

void TextView::drawRect(gfx::Context& ctx, const gfx::Rect& rect) {
    if (text_.empty()) return;
    const gfx::Rect b = bounds();
    const double w = std::max(1.0, b.width() - 2 * kInset);
    if (laidOutByParagraphs()) {
        // The pieces that reach into the view, each where the whole text
        // would put it.
        const double top = b.y() - kInset, bottom = b.maxY() - kInset;
        layOutPieces(w, bottom, 0);
        const std::size_t count = pieceStarts_.size();
        auto first = std::upper_bound(pieceTops_.begin(), pieceTops_.begin() + std::ptrdiff_t(count), top);
        std::size_t i = first == pieceTops_.begin() ? 0 : std::size_t(first - pieceTops_.begin()) - 1;
        // Of whole paragraphs, those from the last that begins at or above
        // the view's top (the first one at the text's top), each at its own
        // top.
        std::string_view measured;
        double measuredHeight = 0;
        for (; i < count && pieceTops_[i] < bottom; ++i) {
            const PieceText run = pieceTextAt(text_, pieceStarts_[i]);
            if (run.cut) {
                const double height = pieceTops_[i + 1] - pieceTops_[i];
                gfx::drawWrapped(ctx, run.text, {kInset, kInset + pieceTops_[i], w, std::max(height, font_.lineHeight())},
                                 font_, textColor_, alignment_, gfx::LineBreak::WordWrap);
                continue;
            }
            const std::size_t end = i + 1 < count ? pieceStarts_[i + 1] : nextPiece_;
            double paragraphTop = pieceTops_[i];
            for (PieceText paragraph = run; paragraphTop < bottom;) {
                if (measured.data() == nullptr || !sameText(paragraph.text, measured)) {
                    measured = paragraph.text;
                    measuredHeight = gfx::wrappedHeight(measured, font_, w, gfx::LineBreak::WordWrap);
                }
                const std::size_t next =
                    std::size_t(paragraph.text.data() - text_.data()) + paragraph.text.size() + paragraph.breakBytes;
                const bool last = next >= end || paragraph.breakBytes == 0;
                const double nextTop = paragraphTop + measuredHeight;
                const double height = nextTop - paragraphTop; // as the tops give it
                if ((nextTop > top || (last && i + 1 == count)) && !paragraph.text.empty())
                    gfx::drawWrapped(ctx, paragraph.text,
                                     {kInset, kInset + paragraphTop, w, std::max(height, font_.lineHeight())}, font_,
                                     textColor_, alignment_, gfx::LineBreak::WordWrap);
                if (last) break;
                paragraphTop = nextTop;
                paragraph = pieceTextAt(text_, next);
            }
        }
        return;
    }
    gfx::drawWrapped(ctx, text_, {kInset, kInset, w, std::max(textHeight(), font_.lineHeight())}, font_, textColor_,
                     alignment_, gfx::LineBreak::WordWrap);
}

} // namespace ui
