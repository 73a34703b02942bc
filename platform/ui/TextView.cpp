#include "ui/TextView.h"

#include <algorithm>

#include "foundation/Text.h"
#include "gfx/Context.h"
#include "gfx/Surface.h" // before Context.h, which names PixelFormat
#include "gfx/Text.h"
#include "ui/KeyboardNotifications.h"

namespace ui {

TextView::TextView() : font_(gfx::Font::system(17)) {
    setBackgroundColor(gfx::Color::whiteColor());
}

TextView::TextView(const gfx::Rect& frame) : ScrollView(frame), font_(gfx::Font::system(17)) {
    setBackgroundColor(gfx::Color::whiteColor());
}

void TextView::setText(std::string text) {
    text_ = foundation::text::sanitizeUtf8(text);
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

double TextView::textHeight() const {
    if (text_.empty()) return 0;
    const double w = std::max(1.0, bounds().width() - 2 * kInset);
    if (laidOutByParagraphs()) {
        layOutParagraphs(w);
        return paragraphTops_.back();
    }
    return gfx::measureText(text_, font_, w, gfx::LineBreak::WordWrap).height;
}

namespace {

// Short texts compared without a call (most paragraphs of a long text are).
bool sameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a.size() > 16) return a == b;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

} // namespace

void TextView::forgetParagraphs() {
    paragraphStarts_ = {};
    paragraphTops_ = {};
    paragraphWidth_ = -1;
}

// Each paragraph wraps on its own: the text's lines are its paragraphs'
// lines, one under another. Paragraphs of the same text (most often short
// ones) are measured once.
void TextView::layOutParagraphs(double width) const {
    if (paragraphWidth_ == width && !paragraphTops_.empty()) return;
    if (paragraphStarts_.empty()) {
        paragraphStarts_.push_back(0);
        for (std::size_t at = text_.find('\n'); at != std::string::npos; at = text_.find('\n', at + 1))
            paragraphStarts_.push_back(std::uint32_t(at + 1));
        paragraphStarts_.push_back(std::uint32_t(text_.size() + 1));
        paragraphStarts_.shrink_to_fit();
    }
    constexpr std::size_t kMostKept = 4096;
    std::unordered_map<std::string_view, double> measured;
    const std::size_t count = paragraphStarts_.size() - 1;
    paragraphTops_.assign(count + 1, 0);
    double y = 0;
    std::string_view last; // the paragraph measured last, and its height
    double lastHeight = 0;
    for (std::size_t i = 0; i < count; ++i) {
        paragraphTops_[i] = y;
        const std::string_view paragraph(text_.data() + paragraphStarts_[i],
                                         paragraphStarts_[i + 1] - 1 - paragraphStarts_[i]);
        if (i == 0 || !sameText(paragraph, last)) {
            auto it = measured.find(paragraph);
            if (it == measured.end()) {
                if (measured.size() >= kMostKept) measured.clear();
                it = measured
                         .emplace(paragraph, gfx::measureText(paragraph, font_, width, gfx::LineBreak::WordWrap).height)
                         .first;
            }
            last = paragraph;
            lastHeight = it->second;
        }
        y += lastHeight;
    }
    paragraphTops_[count] = y;
    paragraphWidth_ = width;
}

void TextView::updateContentSize() {
    setContentSize({bounds().width(), textHeight() + 2 * kInset});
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
        // The paragraphs that reach into the view, each where the whole
        // text would put it.
        layOutParagraphs(w);
        const std::size_t count = paragraphStarts_.size() - 1;
        const double top = b.y() - kInset, bottom = b.maxY() - kInset;
        auto first = std::upper_bound(paragraphTops_.begin(), paragraphTops_.begin() + std::ptrdiff_t(count), top);
        std::size_t i = first == paragraphTops_.begin() ? 0 : std::size_t(first - paragraphTops_.begin()) - 1;
        for (; i < count && paragraphTops_[i] < bottom; ++i) {
            const std::string_view paragraph(text_.data() + paragraphStarts_[i],
                                             paragraphStarts_[i + 1] - 1 - paragraphStarts_[i]);
            const double height = paragraphTops_[i + 1] - paragraphTops_[i];
            if (paragraph.empty()) continue;
            gfx::drawTextInRect(ctx, paragraph, {kInset, kInset + paragraphTops_[i], w, std::max(height, font_.lineHeight())},
                                font_, textColor_, alignment_, gfx::LineBreak::WordWrap, 0);
        }
        return;
    }
    gfx::drawTextInRect(ctx, text_, {kInset, kInset, w, std::max(textHeight(), font_.lineHeight())}, font_,
                        textColor_, alignment_, gfx::LineBreak::WordWrap, 0);
}

} // namespace ui
