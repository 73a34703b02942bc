/*
 * Shows a spinner and a text side by side, centred as a pair, over an optional rounded box or
 * banner colour. The style is read once in init to choose the colours of both subviews, and again
 * in drawRect for the box. sizeThatFits gives the pair plus padding; layoutSubviews and drawRect
 * both centre on the bounds, so the box surrounds the pair.
 */
#include "ui/ActivityLabel.h"

#include <algorithm>

#include "gfx/Context.h"
#include "gfx/Surface.h" // before Context.h, which names PixelFormat
#include "ui/ActivityIndicatorView.h"
#include "ui/Label.h"

namespace ui {

namespace {
constexpr double kPad = 10;
constexpr double kGap = 8;
} // namespace

ActivityLabel::ActivityLabel(const gfx::Rect& frame, ActivityLabelStyle style, std::string text)
    : View(frame), style_(style) {
    init(std::move(text));
}

ActivityLabel::ActivityLabel(ActivityLabelStyle style, std::string text) : style_(style) {
    init(std::move(text));
}

ActivityLabel::~ActivityLabel() = default;

bool ActivityLabel::boxed() const {
    return style_ == ActivityLabelStyle::BlackBox || style_ == ActivityLabelStyle::WhiteBox ||
           style_ == ActivityLabelStyle::BlueBox;
}

void ActivityLabel::init(std::string text) {
    setOpaque(false);
    // The two styles that get gray content; the rest use white.
    const bool light = style_ == ActivityLabelStyle::Gray || style_ == ActivityLabelStyle::WhiteBox;
    spinner_ = View::create<ActivityIndicatorView>(light ? ActivityIndicatorViewStyle::Gray
                                                         : ActivityIndicatorViewStyle::White);
    // The spinner is in no window yet, so this only marks it as animating; its timer starts once
    // it reaches one.
    spinner_->startAnimating();
    label_ = View::create<Label>();
    label_->setBackgroundColor(std::nullopt);
    label_->setFont(gfx::Font::boldSystem(17));
    label_->setTextColor(light ? gfx::Color::gray() : gfx::Color::whiteColor());
    label_->setText(std::move(text));
    addSubview(spinner_);
    addSubview(label_);
    if (style_ == ActivityLabelStyle::BlackBanner) setBackgroundColor(gfx::Color::black().withAlpha(0.7));
}

const std::string& ActivityLabel::text() const {
    return label_->text();
}

void ActivityLabel::setText(std::string text) {
    label_->setText(std::move(text));
    setNeedsLayout();
}

const gfx::Font& ActivityLabel::font() const {
    return label_->font();
}

void ActivityLabel::setFont(gfx::Font font) {
    label_->setFont(std::move(font));
    setNeedsLayout();
}

bool ActivityLabel::isAnimating() const {
    return spinner_->isAnimating();
}

void ActivityLabel::setIsAnimating(bool animating) {
    // Stopping hides the spinner under its default setting, but its frame still counts in sizing
    // and layout, so the text does not shift.
    if (animating)
        spinner_->startAnimating();
    else
        spinner_->stopAnimating();
}

gfx::Size ActivityLabel::sizeThatFits(gfx::Size) const {
    const gfx::Size t = label_->sizeThatFits({});
    const gfx::Size s = spinner_->frame().size;
    // A 20 by 20 spinner with text of 100 by 21 needs 20 + 8 + 100 + 20 = 148 by 41. When the text
    // has no width, the gap is left out as well.
    return {s.width + (t.width > 0 ? kGap + t.width : 0) + 2 * kPad, std::max(s.height, t.height) + 2 * kPad};
}

void ActivityLabel::layoutSubviews() {
    const gfx::Rect b = bounds();
    const gfx::Size s = spinner_->frame().size;
    // The text gives way when space is short, down to zero but not below. In a width of 100 with a
    // 20 wide spinner, text of 100 is cut to 52; the pair is then 80 wide and starts at 10, just
    // inside the padding.
    const double tw =
        std::min(label_->sizeThatFits({}).width, std::max(0.0, b.width() - s.width - kGap - 2 * kPad));
    const double total = s.width + (tw > 0 ? kGap + tw : 0);
    const double x = b.midX() - total / 2;
    spinner_->setFrame({x, b.midY() - s.height / 2, s.width, s.height});
    label_->setFrame({x + s.width + kGap, 0, tw, b.height()});
}

void ActivityLabel::drawRect(gfx::Context& ctx, const gfx::Rect& rect) {
    if (!boxed()) return;
    // The box takes its size from the content, not from the bounds, so a view stretched over a
    // whole screen still shows a small box in its middle.
    const gfx::Size need = sizeThatFits({});
    const gfx::Rect b = bounds();
    const gfx::Rect box{b.midX() - need.width / 2, b.midY() - need.height / 2, need.width, need.height};
    const gfx::Color fill = style_ == ActivityLabelStyle::WhiteBox  ? gfx::Color::white(1, 0.9)
                            : style_ == ActivityLabelStyle::BlueBox ? gfx::Color::rgb255(40, 80, 160, 0.9)
                                                                    : gfx::Color::black().withAlpha(0.75);
    ctx.beginPath();
    ctx.addRoundedRect(box, 8);
    ctx.setFillColor(fill);
    ctx.fillPath();
}

} // namespace ui
