/*
 * Measures and paints one line of text, either bare or on a rounded, shadowed pill. The style
 * selects the default font, the padding and the text colour, and font() and padding() feed both
 * sizeThatFits and drawRect, which keeps the measured size and the drawing in agreement. Setters
 * only request a repaint; the frame is left for the caller to fit again.
 */
#include "ui/StyledLabel.h"

#include <algorithm>
#include <cmath>

#include "gfx/Context.h"
#include "gfx/Surface.h" // before Context.h, which names PixelFormat
#include "gfx/Text.h"

namespace ui {

StyledLabel::StyledLabel(std::string text, LabelStyle style)
    : text_(std::move(text)), style_(style),
      textColor_(style == LabelStyle::Plain ? gfx::Color::black() : gfx::Color::whiteColor()) {
    setOpaque(false);
    setUserInteractionEnabled(false);
}

void StyledLabel::setText(std::string text) {
    text_ = std::move(text);
    setNeedsDisplay();
}

void StyledLabel::setStyle(LabelStyle style) {
    style_ = style;
    // Replaces any colour given earlier through setTextColor, so set the style first. A font or
    // tint that was set stays.
    textColor_ = style == LabelStyle::Plain ? gfx::Color::black() : gfx::Color::whiteColor();
    setNeedsDisplay();
}

gfx::Font StyledLabel::font() const {
    // A font set explicitly wins over the style's, whatever the style becomes later.
    if (font_) return *font_;
    switch (style_) {
    case LabelStyle::SmallBadge:
        return gfx::Font::boldSystem(12);
    case LabelStyle::Badge:
        return gfx::Font::boldSystem(14);
    case LabelStyle::LargeBadge:
        return gfx::Font::boldSystem(17);
    case LabelStyle::Plain:
        break;
    }
    return gfx::Font::system(17);
}

void StyledLabel::setFont(gfx::Font font) {
    font_ = std::move(font);
    setNeedsDisplay();
}

gfx::EdgeInsets StyledLabel::padding() const {
    switch (style_) {
    case LabelStyle::SmallBadge:
        return {2, 6, 2, 6};
    case LabelStyle::Badge:
        return {3, 7, 3, 7};
    case LabelStyle::LargeBadge:
        return {4, 9, 4, 9};
    case LabelStyle::Plain:
        break;
    }
    return {};
}

gfx::Size StyledLabel::sizeThatFits(gfx::Size) const {
    const gfx::Font f = font();
    const gfx::Size t = gfx::measureText(text_, f);
    const gfx::EdgeInsets p = padding();
    // The height comes from the font and not from the text, so an empty label still has room for
    // one line. Rounding up keeps a fractional width from truncating the text.
    gfx::Size s{std::ceil(t.width + p.left + p.right), std::ceil(f.lineHeight() + p.top + p.bottom)};
    // A badge is never narrower than it is high.
    if (isBadge()) s.width = std::max(s.width, s.height);
    return s;
}

void StyledLabel::drawRect(gfx::Context& ctx, const gfx::Rect& rect) {
    const gfx::Rect b = bounds();
    const gfx::Font f = font();
    if (isBadge()) {
        // The rim is stroked along the pill's edge, half of it outside; one point of inset is just
        // enough for the 2-point rim.
        const gfx::Rect pill = b.insetBy(1, 1);
        const double r = pill.height() / 2;
        // Limits the shadow to the fill; otherwise the rim and the text would cast one too.
        ctx.saveGState();
        ctx.setShadow({0, 1}, 2, gfx::Color::black().withAlpha(0.4));
        ctx.beginPath();
        ctx.addRoundedRect(pill, r);
        ctx.setFillColor(tint_);
        ctx.fillPath();
        ctx.restoreGState();
        ctx.beginPath();
        ctx.addRoundedRect(pill, r);
        ctx.setLineWidth(style_ == LabelStyle::SmallBadge ? 1.5 : 2);
        ctx.setStrokeColor(gfx::Color::whiteColor());
        ctx.strokePath();
    }
    const gfx::Rect area = b.inset(padding());
    gfx::drawTextInRect(ctx, text_, {area.x(), b.midY() - f.lineHeight() / 2, area.width(), f.lineHeight()},
                        f, textColor_, alignment_, gfx::LineBreak::TailTruncation, 1);
}

} // namespace ui
