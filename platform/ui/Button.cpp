/*
 * Shows a title, an image and a background that depend on the control's state. Values set per
 * state go into the slots of values_; slot() picks one for a state and lookup() fills gaps from
 * other slots. Each change of a value or state runs updateContent(), which copies the current
 * title and image into the two subviews and asks for layout and drawing. layoutSubviews() then
 * places both as one block, while drawRect() paints the background, the built-in shapes and the
 * touch glow.
 */
#include "ui/Button.h"

#include <algorithm>

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/Surface.h" // before Context.h, which names PixelFormat
#include "ui/ImageView.h"
#include "ui/Label.h"

namespace ui {

namespace {
const gfx::Color kRoundedTitle = gfx::Color::rgb255(50, 79, 133);
const gfx::Color kRoundedBorder = gfx::Color::white(0.6);
// How dark a held button's picture and background become (a black veil of
// this opacity).
constexpr double kHeldDarkening = 0.25;
} // namespace

Button::Button() {
    init();
}

Button::Button(const gfx::Rect& frame) : Control(frame) {
    init();
}

// The type must be stored before init() runs, because init() picks the font and colours from it.
Button::Button(ButtonType type) : type_(type) {
    init();
}

Button::~Button() = default;

std::shared_ptr<Button> Button::buttonWithType(ButtonType type) {
    auto b = View::create<Button>(type);
    if (type == ButtonType::DetailDisclosure || type == ButtonType::InfoLight ||
        type == ButtonType::InfoDark || type == ButtonType::ContactAdd) {
        // These types draw a small round symbol, so they start with a fixed size instead of an
        // empty frame.
        b->setFrame({0, 0, 22, 22});
    }
    return b;
}

void Button::init() {
    setOpaque(false);
    titleLabel_ = View::create<Label>();
    titleLabel_->setBackgroundColor(std::nullopt);
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setLineBreakMode(LineBreakMode::TailTruncation);
    imageView_ = View::create<ImageView>();
    // The image view goes in before the label, so the title lies on top where they overlap.
    addSubview(imageView_);
    addSubview(titleLabel_);
    if (type_ == ButtonType::RoundedRect) {
        titleLabel_->setFont(gfx::Font::boldSystem(15));
        values_[0].titleColor = kRoundedTitle;
        // White while held, to be readable on the blue gradient that drawRect() paints for a held
        // rounded button.
        values_[1].titleColor = gfx::Color::whiteColor();
    } else {
        titleLabel_->setFont(gfx::Font::boldSystem(18));
        values_[0].titleColor = gfx::Color::whiteColor();
    }
    updateContent();
}

// Maps a combination of state flags to an index: 0 normal, 1 highlighted, 2 disabled, 3 selected,
// 4 selected and highlighted. Disabled beats the rest, so disabled and selected together give 2.
int Button::slot(ControlState state) {
    const bool h = any(state & ControlState::Highlighted);
    const bool s = any(state & ControlState::Selected);
    if (any(state & ControlState::Disabled)) return 2;
    if (s && h) return 4;
    if (s) return 3;
    if (h) return 1;
    return 0;
}

// Returns the state's own value or the nearest fallback. The field function yields an optional or
// a pointer, and both test false when unset. An optional holding an empty string counts as set, so
// an empty title for the highlighted state hides the title while held instead of falling back to
// the normal one.
template <class F>
auto Button::lookup(ControlState state, F field) const -> decltype(field(values_[0])) {
    const int i = slot(state);
    if (auto v = field(values_[static_cast<std::size_t>(i)])) return v;
    // Selected and highlighted falls back to selected, then to normal.
    if (i == 4) {
        if (auto v = field(values_[3])) return v;
    }
    // Slots 1, 2 and 3 fall straight back to normal; a disabled button that is also selected does
    // not try the selected value. The result may still be unset.
    return field(values_[0]);
}

void Button::setTitle(std::optional<std::string> title, ControlState state) {
    // Passing nullopt clears the slot, which brings the fallback back into use.
    values_[static_cast<std::size_t>(slot(state))].title = std::move(title);
    updateContent();
}

std::optional<std::string> Button::titleForState(ControlState state) const {
    return lookup(state, [](const StateValues& v) { return v.title; });
}

void Button::setTitleColor(std::optional<gfx::Color> color, ControlState state) {
    values_[static_cast<std::size_t>(slot(state))].titleColor = color;
    updateContent();
}

std::optional<gfx::Color> Button::titleColorForState(ControlState state) const {
    return lookup(state, [](const StateValues& v) { return v.titleColor; });
}

void Button::setTitleShadowColor(std::optional<gfx::Color> color, ControlState state) {
    values_[static_cast<std::size_t>(slot(state))].shadowColor = color;
    updateContent();
}

std::optional<gfx::Color> Button::titleShadowColorForState(ControlState state) const {
    return lookup(state, [](const StateValues& v) { return v.shadowColor; });
}

void Button::setImage(std::shared_ptr<const gfx::Image> image, ControlState state) {
    values_[static_cast<std::size_t>(slot(state))].image = std::move(image);
    updateContent();
}

std::shared_ptr<const gfx::Image> Button::imageForState(ControlState state) const {
    return lookup(state, [](const StateValues& v) { return v.image; });
}

void Button::setBackgroundImage(std::shared_ptr<const gfx::Image> image, ControlState state) {
    values_[static_cast<std::size_t>(slot(state))].background = std::move(image);
    updateContent();
}

std::shared_ptr<const gfx::Image> Button::backgroundImageForState(ControlState state) const {
    return lookup(state, [](const StateValues& v) { return v.background; });
}

std::string Button::currentTitle() const {
    return titleForState(state()).value_or("");
}

gfx::Color Button::currentTitleColor() const {
    // White is the last resort when neither the state nor the normal slot has a colour.
    return titleColorForState(state()).value_or(gfx::Color::whiteColor());
}

std::shared_ptr<const gfx::Image> Button::currentImage() const {
    return imageForState(state());
}

std::shared_ptr<const gfx::Image> Button::currentBackgroundImage() const {
    return backgroundImageForState(state());
}

void Button::setContentEdgeInsets(const gfx::EdgeInsets& e) {
    contentInsets_ = e;
    // Insets change only where the parts lie, so layout is enough and the content need not be
    // chosen again.
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const gfx::EdgeInsets& e) {
    titleInsets_ = e;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const gfx::EdgeInsets& e) {
    imageInsets_ = e;
    setNeedsLayout();
}

void Button::setAdjustsImageWhenHighlighted(bool on) {
    adjustsHighlighted_ = on;
    updateContent();
}

// Picks the picture to draw for an image or a background: the given one, or a darkened copy while
// the button is held and has no picture of its own for that. The field tells which of the two
// kinds to check, and each kind has its own cache.
std::shared_ptr<const gfx::Image> Button::shownPicture(std::shared_ptr<const gfx::Image> picture,
                                                       std::shared_ptr<const gfx::Image> StateValues::*field,
                                                       Darkened& cache) const {
    if (!picture || !isHighlighted() || !adjustsHighlighted_) return picture;
    // Held while selected, the selected-and-held picture is the own one.
    if (values_[isSelected() ? 4 : 1].*field) return picture;
    // The copy is made once per source picture and reused on later presses; a different source
    // pointer replaces it.
    if (cache.source != picture) cache = {picture, picture->darkened(kHeldDarkening)};
    // Falls back to the plain picture if no darkened one could be had.
    return cache.darkened ? cache.darkened : picture;
}

void Button::setDarkensBackgroundWhenHighlighted(bool on) {
    darkensBackground_ = on;
    setNeedsDisplay();
}

void Button::drawPressedVeil(gfx::Context& ctx, const gfx::Rect& shape, double radius) {
    // The clip to the shape must not outlast the veil, so the graphics state is saved and restored
    // around it.
    ctx.saveGState();
    if (radius > 0)
        ctx.addRoundedRect(shape, radius);
    else
        ctx.addRect(shape);
    ctx.clip();
    ctx.setFillColor(gfx::Color::black().withAlpha(kHeldDarkening));
    ctx.fillRect(shape);
    ctx.restoreGState();
}

void Button::setEnabled(bool enabled) {
    // The base class goes first, because updateContent() reads the new state from it.
    Control::setEnabled(enabled);
    updateContent();
}

void Button::setSelected(bool selected) {
    Control::setSelected(selected);
    updateContent();
}

void Button::setHighlighted(bool highlighted) {
    // Repeated calls with the same value end here, which spares a new layout and drawing.
    if (highlighted == isHighlighted()) return;
    Control::setHighlighted(highlighted);
    updateContent();
}

// Brings both subviews in line with the current state. It has to run after any change to values_
// or to the state, since the subviews hold copies.
void Button::updateContent() {
    const std::string title = currentTitle();
    titleLabel_->setText(title);
    titleLabel_->setHidden(title.empty());
    gfx::Color color = currentTitleColor();
    titleLabel_->setTextColor(color);
    titleLabel_->setShadowColor(titleShadowColorForState(state()));
    // The label itself stays enabled; the look of a disabled title comes from the colour in slot 2
    // or its fallback.
    titleLabel_->setEnabled(true);
    imageView_->setImage(shownPicture(currentImage(), &StateValues::image, darkImage_));
    imageView_->setHidden(!currentImage());
    imageView_->setAlpha(!isEnabled() && adjustsDisabled_ ? 0.5 : 1);
    // A new title or image can change the sizes and so the positions, while the background is
    // painted by drawRect() and needs a redraw.
    setNeedsLayout();
    setNeedsDisplay();
}

gfx::Rect Button::contentRectForBounds(const gfx::Rect& b) const {
    return b.inset(contentInsets_);
}

namespace {

// Gives the left edge for a block of width w. In an area from 0 to 100 a block of 40 starts at 0
// for Left, 60 for Right and 30 otherwise. Callers handle Fill before they come here.
double alignX(ContentHorizontalAlignment a, const gfx::Rect& area, double w) {
    switch (a) {
    case ContentHorizontalAlignment::Left:
        return area.minX();
    case ContentHorizontalAlignment::Right:
        return area.maxX() - w;
    default:
        return area.midX() - w / 2;
    }
}

// The same for the top edge and a height h.
double alignY(ContentVerticalAlignment a, const gfx::Rect& area, double h) {
    switch (a) {
    case ContentVerticalAlignment::Top:
        return area.minY();
    case ContentVerticalAlignment::Bottom:
        return area.maxY() - h;
    default:
        return area.midY() - h / 2;
    }
}

} // namespace

// Places the image as the left part of a block made of image and title. With content 100 wide, an
// image of 20 and a title of 30, the block is 50 wide and, centred, the image starts at 25.
// Without an image the rectangle is empty.
gfx::Rect Button::imageRectForContentRect(const gfx::Rect& content) const {
    auto img = currentImage();
    if (!img) return {};
    const gfx::Size s = img->size();
    const double titleW =
        titleLabel_->text().empty()
            ? 0
            : std::min(content.width(), titleLabel_->sizeThatFits({content.width(), 0}).width);
    // Capped at the content width, so a long title cannot push the image out on the left: 20 + 90
    // in 100 counts as 100 and the image starts at 0.
    const double total = std::min(content.width(), s.width + titleW);
    const double x = contentHorizontalAlignment() == ContentHorizontalAlignment::Fill
                         ? content.minX()
                         : alignX(contentHorizontalAlignment(), content, total);
    const double y = contentVerticalAlignment() == ContentVerticalAlignment::Fill
                         ? content.minY()
                         : alignY(contentVerticalAlignment(), content, s.height);
    gfx::Rect r{x, y, s.width, s.height};
    // Vertical Fill stretches the height only; the image keeps its own width even with horizontal
    // Fill.
    if (contentVerticalAlignment() == ContentVerticalAlignment::Fill) r.size.height = content.height();
    // Applied last, so these insets change the image's rectangle without moving the title.
    return r.inset(imageInsets_);
}

// Places the title to the right of the image, using the same block as imageRectForContentRect().
// In that example the block starts at 25 and the title at 25 + 20 = 45.
gfx::Rect Button::titleRectForContentRect(const gfx::Rect& content) const {
    if (titleLabel_->text().empty()) return {};
    auto img = currentImage();
    const double imageW = img ? img->size().width : 0;
    // An image wider than the content leaves 0 for the title, never a negative width.
    const double avail = std::max(0.0, content.width() - imageW);
    gfx::Size s = titleLabel_->sizeThatFits({avail, 0});
    s.width = std::min(s.width, avail);
    // The height is held to the content but never cut below one line: with content 10 high and a
    // line of 22, the title keeps 22 and, centred, sticks out 6 above and below.
    s.height = std::min(s.height, std::max(content.height(), titleLabel_->font().lineHeight()));
    const double total = imageW + s.width;
    double x = content.minX() + imageW;
    if (contentHorizontalAlignment() == ContentHorizontalAlignment::Fill) {
        // With Fill the title takes all the room that the image leaves.
        s.width = avail;
    } else {
        x = alignX(contentHorizontalAlignment(), content, total) + imageW;
    }
    const double y = contentVerticalAlignment() == ContentVerticalAlignment::Fill
                         ? content.minY()
                         : alignY(contentVerticalAlignment(), content, s.height);
    if (contentVerticalAlignment() == ContentVerticalAlignment::Fill) s.height = content.height();
    return gfx::Rect{x, y, s.width, s.height}.inset(titleInsets_);
}

void Button::layoutSubviews() {
    const gfx::Rect content = contentRectForBounds(bounds());
    imageView_->setFrame(imageRectForContentRect(content));
    titleLabel_->setFrame(titleRectForContentRect(content));
}

// Ignores the proposed size and returns the natural one. A rounded button with a 20 by 20 image, a
// 40 by 22 title and insets of 5 all round gets 60 + 10 + 24 = 94 wide, and 22 + 10 = 32 high,
// raised to 37.
gfx::Size Button::sizeThatFits(gfx::Size) const {
    gfx::Size s = titleLabel_->text().empty() ? gfx::Size{} : titleLabel_->sizeThatFits({});
    if (auto img = currentImage()) {
        s.width += img->size().width;
        s.height = std::max(s.height, img->size().height);
    }
    if (auto bg = currentBackgroundImage()) {
        // The background lies behind the content, so it sets a minimum size instead of adding to
        // it.
        s.width = std::max(s.width, bg->size().width);
        s.height = std::max(s.height, bg->size().height);
    }
    s.width += contentInsets_.left + contentInsets_.right;
    s.height += contentInsets_.top + contentInsets_.bottom;
    if (type_ == ButtonType::RoundedRect) s = {s.width + 24, std::max(s.height, 37.0)};
    return s;
}

void Button::drawRect(gfx::Context& ctx, const gfx::Rect& rect) {
    const gfx::Rect b = bounds();
    // The first match decides what is painted: a background picture, then the veil over a held
    // background colour, then the shape of the button's type. A rounded button with a background
    // picture therefore shows no plate or border.
    if (auto bg = shownPicture(currentBackgroundImage(), &StateValues::background, darkBackground_)) {
        bg->drawInRect(ctx, b, !isEnabled() && adjustsDisabled_ ? 0.5 : 1);
    } else if (darkensBackground_ && isHighlighted() && backgroundColor() && !backgroundColor()->isClear()) {
        // The radius is limited to half the shorter side, so a 100 by 30 button with a corner
        // radius of 20 gets a veil with 15.
        drawPressedVeil(ctx, b, std::min(layer().cornerRadius(), std::min(b.width(), b.height()) / 2));
    } else if (type_ == ButtonType::RoundedRect) {
        // Half a point inwards, so the border, 1 wide and centred on the outline, stays inside the
        // bounds.
        const gfx::Rect r = b.insetBy(0.5, 0.5);
        ctx.saveGState();
        ctx.beginPath();
        ctx.addRoundedRect(r, 8);
        if (isHighlighted()) {
            ctx.clip();
            ctx.drawLinearGradient(
                gfx::Gradient::twoStop(gfx::Color::rgb255(5, 140, 245), gfx::Color::rgb255(1, 93, 230)),
                {0, r.minY()}, {0, r.maxY()});
        } else {
            // The fill comes before the stroke, which leaves the border's inner half visible on
            // top of the white.
            ctx.setFillColor(gfx::Color::whiteColor());
            ctx.fillPath();
            ctx.beginPath();
            ctx.addRoundedRect(r, 8);
            ctx.setLineWidth(1);
            ctx.setStrokeColor(kRoundedBorder);
            ctx.strokePath();
        }
        ctx.restoreGState();
    } else if (type_ == ButtonType::DetailDisclosure || type_ == ButtonType::InfoDark ||
               type_ == ButtonType::InfoLight || type_ == ButtonType::ContactAdd) {
        // Leaves a margin of 1 on the shorter side: a 22 by 22 button gets a circle of 20 from 1
        // to 21.
        const double d = std::min(b.width(), b.height()) - 2;
        const gfx::Rect circle{b.midX() - d / 2, b.midY() - d / 2, d, d};
        ctx.setFillColor(type_ == ButtonType::InfoLight ? gfx::Color::whiteColor()
                                                        : gfx::Color::rgb255(36, 112, 216));
        ctx.fillEllipseInRect(circle);
        ctx.setStrokeColor(type_ == ButtonType::InfoLight ? gfx::Color::rgb255(36, 112, 216)
                                                          : gfx::Color::whiteColor());
        ctx.setLineWidth(2);
        if (type_ == ButtonType::ContactAdd) {
            // Each arm of the plus reaches a quarter of the diameter from the centre, so a circle
            // of 20 has bars 10 long.
            ctx.strokeLine({b.midX() - d / 4, b.midY()}, {b.midX() + d / 4, b.midY()});
            ctx.strokeLine({b.midX(), b.midY() - d / 4}, {b.midX(), b.midY() + d / 4});
        } else if (type_ == ButtonType::DetailDisclosure) {
            // The arrow is an open line of two strokes with its tip to the right of the centre.
            ctx.beginPath();
            ctx.moveTo(b.midX() - d / 8, b.midY() - d / 4);
            ctx.addLineTo(b.midX() + d / 8, b.midY());
            ctx.addLineTo(b.midX() - d / 8, b.midY() + d / 4);
            ctx.strokePath();
        } else {
            ctx.strokeLine({b.midX(), b.midY() - d / 12}, {b.midX(), b.midY() + d / 4});
            ctx.fillEllipseInRect({b.midX() - 1.5, b.midY() - d / 4 - 1.5, 3, 3});
        }
    }
    if (showsTouch_ && isHighlighted()) {
        // A soft white glow in the middle of the button.
        const double r = std::max(10.0, std::min(b.width(), b.height()) / 2);
        ctx.saveGState();
        // The glow needs only the square around its circle. A 60 by 30 button has a radius of 15;
        // very small buttons still get 10, which may reach past their edges.
        ctx.clipToRect({b.midX() - r, b.midY() - r, 2 * r, 2 * r});
        ctx.drawRadialGradient(gfx::Gradient::twoStop(gfx::Color::white(1, 0.8), gfx::Color::white(1, 0)),
                               b.center(), 0, b.center(), r);
        ctx.restoreGState();
    }
}

} // namespace ui
