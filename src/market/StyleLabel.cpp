/*
 * Draws text as a gradient seen through the shapes of its letters, with a shadow and outline on
 * request. Changes of text, font or frame refit the label and end in resetGradient, which notes
 * whether a gradient can be drawn and asks for a repaint; drawTextInRect then builds the gradient
 * anew. Without a size or colours, drawing falls back to the plain label.
 */
#include "market/StyleLabel.h"

#include "gfx/Context.h"
#include "gfx/Text.h"

namespace {

gfx::Gradient gradientOf(const std::vector<gfx::Color>& colors) {
    gfx::Gradient g;
    const std::size_t n = colors.size();
    // Three colours land at 0, 0.5 and 1. A single one is put at 0 here and again at 1 below,
    // which gives a flat fill.
    for (std::size_t i = 0; i < n; ++i)
        g.stops.push_back({n > 1 ? double(i) / double(n - 1) : 0.0, colors[i]});
    if (n == 1) g.stops.push_back({1.0, colors[0]});
    return g;
}

} // namespace

StyleLabel::StyleLabel() : ui::Label(gfx::Rect{}) {}

std::shared_ptr<StyleLabel> StyleLabel::initWithText(const std::string& text, std::vector<gfx::Color> colors) {
    auto label = ui::View::create<StyleLabel>();
    label->setHasStroke(false);
    label->setStrokeColor(gfx::Color::black());
    label->hasShadow_ = true;
    label->shadowRadius_ = 4.0;
    label->shadowOffset_ = {1.0, 2.0};
    label->setBackgroundColor(std::nullopt);
    label->setOpaque(false);
    label->colors_ = std::move(colors);
    // The base setter is called so that the label is fitted once, by redrawLabel below, when the
    // colours are already in place.
    label->ui::Label::setText(text);
    label->redrawLabel();
    return label;
}

void StyleLabel::setText(std::string text) {
    ui::Label::setText(std::move(text));
    redrawLabel();
}

void StyleLabel::setFont(gfx::Font font) {
    ui::Label::setFont(std::move(font));
    redrawLabel();
}

void StyleLabel::setColors(std::vector<gfx::Color> colors) {
    colors_ = std::move(colors);
    resetGradient();
}

// Text of 60 by 18 with the default shadow gives 60 + 4 + 1 = 65 by 18 + 4 + 2 = 24.
gfx::Size StyleLabel::fittedSize() const {
    const gfx::Size text = gfx::measureText(this->text(), font());
    return {text.width + shadowRadius_ + shadowOffset_.width, text.height + shadowRadius_ + shadowOffset_.height};
}

void StyleLabel::setFrame(const gfx::Rect& frame) {
    ui::Label::setFrame({frame.origin, fittedSize()});
    resetGradient();
}

void StyleLabel::redrawLabel() {
    ui::Label::setFrame({frame().origin, fittedSize()});
    resetGradient();
}

void StyleLabel::resetGradient() {
    // Depends on the current bounds and colours, so this has to run after either changes.
    gradientReady_ = bounds().width() > 0 && bounds().height() > 0 && !colors_.empty();
    setNeedsDisplay();
}

gfx::ImagePtr StyleLabel::gradientImageWithColors(const std::vector<gfx::Color>& colors, gfx::Size size) {
    if (colors.empty() || size.width <= 0 || size.height <= 0) return nullptr;
    gfx::BitmapContext ctx(size, 2);
    ctx.drawLinearGradient(gradientOf(colors), {0, 0}, {0, size.height});
    return ctx.image();
}

void StyleLabel::setHasShadow(bool on) {
    hasShadow_ = on;
    if (on) redrawLabel();
    setNeedsDisplay();
}

void StyleLabel::setShadowOffset(gfx::Size offset, double radius) {
    shadowOffset_ = offset;
    shadowRadius_ = radius;
    hasShadow_ = true;
    setNeedsDisplay();
}

void StyleLabel::setHasStroke(bool on) {
    hasStroke_ = on;
    setNeedsDisplay();
}

void StyleLabel::setStrokeColor(std::optional<gfx::Color> color) {
    strokeColor_ = color;
    hasStroke_ = !color;
    setNeedsDisplay();
}

void StyleLabel::drawTextInRect(gfx::Context& ctx, const gfx::Rect& rect) {
    if (!gradientReady_) {
        ui::Label::drawTextInRect(ctx, rect);
        return;
    }
    const gfx::Font f = effectiveFont();
    // Centres one line of text: a rect 24 high and a line of 18 start the text 3 below the top.
    const gfx::Point at{rect.x(), rect.y() + (rect.height() - f.lineHeight()) / 2};
    ctx.saveGState();
    if (hasShadow_) ctx.setShadow(shadowOffset_, shadowRadius_, gfx::Color::black());
    // The layer makes the shadow fall from the finished text as a whole; without it the fill and
    // the outline would each cast their own.
    ctx.beginTransparencyLayer();
    ctx.saveGState();
    ctx.beginPath();
    gfx::addTextToPath(ctx, text(), at, f);
    ctx.clip();
    ctx.drawLinearGradient(gradientOf(colors_), {0, bounds().y()}, {0, bounds().maxY()});
    ctx.restoreGState();
    if (hasStroke_) {
        // Stroked after the clip is lifted, since half of the line's width lies outside the
        // letters and would be cut off.
        ctx.beginPath();
        gfx::addTextToPath(ctx, text(), at, f);
        ctx.setStrokeColor(gfx::Color::black());
        ctx.setLineWidth(1);
        ctx.strokePath();
    }
    ctx.endTransparencyLayer();
    ctx.restoreGState();
}
