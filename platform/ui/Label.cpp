#include "ui/Label.h"

#include <algorithm>
#include <cmath>

#include "gfx/Context.h"
#include "gfx/OneLineText.h"
#include "gfx/Surface.h" // before Context.h, which names PixelFormat
#include "gfx/Text.h"

namespace ui {

Label::Label() : font_(gfx::Font::system(17)) {
    setUserInteractionEnabled(false);
    setBackgroundColor(gfx::Color::whiteColor());
}

Label::Label(const gfx::Rect& frame) : View(frame), font_(gfx::Font::system(17)) {
    setUserInteractionEnabled(false);
    setBackgroundColor(gfx::Color::whiteColor());
}

void Label::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    setNeedsDisplay();
}

void Label::setFont(gfx::Font font) {
    font_ = std::move(font);
    setNeedsDisplay();
}

void Label::setTextColor(gfx::Color color) {
    textColor_ = color;
    setNeedsDisplay();
}

void Label::setHighlightedTextColor(std::optional<gfx::Color> color) {
    highlightedTextColor_ = color;
    if (highlighted_) setNeedsDisplay();
}

void Label::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    setNeedsDisplay();
}

void Label::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    setNeedsDisplay();
}

void Label::setTextAlignment(TextAlignment alignment) {
    alignment_ = alignment;
    setNeedsDisplay();
}

void Label::setLineBreakMode(LineBreakMode mode) {
    lineBreak_ = mode;
    setNeedsDisplay();
}

void Label::setNumberOfLines(int lines) {
    numberOfLines_ = std::max(0, lines);
    setNeedsDisplay();
}

void Label::setAdjustsFontSizeToFitWidth(bool on) {
    adjustsFontSize_ = on;
    setNeedsDisplay();
}

void Label::setMinimumFontSize(double size) {
    minimumFontSize_ = std::max(0.0, size);
    setNeedsDisplay();
}

void Label::setShadowColor(std::optional<gfx::Color> color) {
    shadowColor_ = color;
    setNeedsDisplay();
}

void Label::setShadowOffset(gfx::Size offset) {
    shadowOffset_ = offset;
    setNeedsDisplay();
}

gfx::Font Label::effectiveFont() const {
    if (!adjustsFontSize_ || numberOfLines_ != 1 || text_.empty()) return font_;
    const double width = bounds().width();
    if (width <= 0) return font_;
    const std::string_view text = gfx::oneLineShown(text_);
    const double natural = gfx::measureText(text, font_).width;
    if (natural <= width) return font_;
    // Text width grows with the size: scale down, then step to make sure.
    const double floorSize = std::max(1.0, std::min(minimumFontSize_, font_.size()));
    double size = std::max(floorSize, std::floor(font_.size() * width / natural * 2) / 2);
    gfx::Font f = font_.withSize(size);
    while (size > floorSize && gfx::measureText(text, f).width > width) {
        size = std::max(floorSize, size - 0.5);
        f = font_.withSize(size);
    }
    return f;
}

namespace {

// Several lines wrap (by characters when asked, else by words); the
// truncation modes then cut the last line.
gfx::LineBreak measureMode(LineBreakMode m) {
    return m == LineBreakMode::CharacterWrap ? gfx::LineBreak::CharWrap : gfx::LineBreak::WordWrap;
}

} // namespace

gfx::Rect Label::textRectForBounds(const gfx::Rect& bounds, int lines) const {
    if (text_.empty()) return {bounds.origin, {0, 0}};
    const gfx::Font f = effectiveFont();
    gfx::Size s;
    if (lines == 1) {
        s = {gfx::measureText(gfx::oneLineShown(text_), f).width, f.lineHeight()};
    } else {
        // Only whole lines that fit are drawn (at least one), and no more
        // than are allowed: no more are measured.
        const double fit = std::max(1.0, std::floor(std::min(bounds.height() / f.lineHeight(), 1e6)));
        const int shown = lines > 0 ? std::min(lines, int(fit)) : int(fit);
        s = gfx::measureText(text_, f, bounds.width(), measureMode(lineBreak_), shown);
        s.height = std::min(s.height, fit * f.lineHeight());
    }
    s.width = std::min(s.width, bounds.width());
    // Text is centred vertically in the bounds, as one block.
    return {bounds.x(), bounds.y() + std::max(0.0, (bounds.height() - s.height) / 2), s.width, s.height};
}

gfx::Size Label::sizeThatFits(gfx::Size size) const {
    if (text_.empty()) return {0, 0};
    const gfx::Font& f = font_;
    if (numberOfLines_ == 1) {
        const gfx::Size s = gfx::measureText(gfx::oneLineShown(text_), f);
        return {std::ceil(s.width), std::ceil(f.lineHeight())};
    }
    // As many lines as the label may show (as a screen shows at the most).
    const double maxWidth = size.width > 0 ? size.width : 1e6;
    const gfx::Size s = gfx::measureText(text_, f, maxWidth, measureMode(lineBreak_), numberOfLines_);
    return {std::ceil(s.width), std::ceil(s.height)};
}

void Label::drawTextInRect(gfx::Context& ctx, const gfx::Rect& rect) {
    if (text_.empty()) return;
    const gfx::Font f = effectiveFont();
    gfx::Color color = highlighted_ && highlightedTextColor_ ? *highlightedTextColor_ : textColor_;
    if (!enabled_) color = color.withAlpha(color.a * 0.45);
    const gfx::Rect r = textRectForBounds(rect, numberOfLines_);
    const gfx::Rect area{rect.x(), r.y(), rect.width(), r.height()};
    // Several lines with a truncation mode wrap and end the last line in "…".
    const gfx::LineBreak mode = toGfx(lineBreak_);
    const int lines = numberOfLines_ == 1 ? 1 : static_cast<int>(std::lround(r.height() / f.lineHeight()));
    // One line shows no more than its start, however long the text.
    const std::string_view text = numberOfLines_ == 1 ? gfx::oneLineShown(text_) : std::string_view(text_);
    if (shadowColor_ && !shadowColor_->isClear()) {
        gfx::drawTextInRect(ctx, text, area.offsetBy(shadowOffset_.width, shadowOffset_.height), f,
                            *shadowColor_, alignment_, mode, lines);
    }
    gfx::drawTextInRect(ctx, text, area, f, color, alignment_, mode, lines);
}

void Label::drawRect(gfx::Context& ctx, const gfx::Rect& rect) {
    drawTextInRect(ctx, bounds());
}

} // namespace ui
