/*
 * Flips a boolean when a touch is released inside and draws it as a knob at one end of a pill with
 * a word in the rest. The size is fixed at kSize, whatever frame is given. A tap goes through
 * setOn and then sends ValueChanged, while code calling setOn directly sends nothing.
 */
#include "ui/Switch.h"

#include "gfx/Context.h"
#include "gfx/Surface.h" // before Context.h, which names PixelFormat
#include "gfx/Text.h"

namespace ui {

Switch::Switch() : Control(gfx::Rect{{0, 0}, kSize}) {
    setOpaque(false);
}

Switch::Switch(const gfx::Rect& frame) : Control(frame) {
    setOpaque(false);
    // The base constructor has taken the frame as given; this call puts the fixed size in its
    // place.
    setFrame(frame);
}

void Switch::setFrame(const gfx::Rect& frame) {
    // A switch keeps its own size.
    Control::setFrame({frame.origin, kSize});
}

void Switch::setOn(bool on, bool animated) {
    if (on_ == on) return;
    on_ = on;
    setNeedsDisplay();
}

void Switch::setOnTintColor(gfx::Color c) {
    onTint_ = c;
    setNeedsDisplay();
}

void Switch::endTrackingWithTouch(Touch* touch, const Event* event) {
    // A finger that slides off before lifting leaves the switch as it was.
    if (!isTouchInside()) return;
    auto self = sharedFromThis();
    // The state changes before the event goes out, so handlers calling isOn() see the new one.
    // self keeps the switch alive through them.
    setOn(!on_, true);
    sendActionsForControlEvents(ControlEvents::ValueChanged);
}

void Switch::drawRect(gfx::Context& ctx, const gfx::Rect& rect) {
    // Half a point of inset keeps the 1-point outline inside the bounds.
    const gfx::Rect b = bounds().insetBy(0.5, 0.5);
    const double r = b.height() / 2;
    ctx.beginPath();
    ctx.addRoundedRect(b, r);
    ctx.setFillColor(on_ ? onTint_ : gfx::Color::white(0.93));
    ctx.fillPath();
    ctx.beginPath();
    ctx.addRoundedRect(b, r);
    ctx.setLineWidth(1);
    ctx.setStrokeColor(gfx::Color::white(0.6));
    ctx.strokePath();
    const gfx::Font f = gfx::Font::boldSystem(15);
    const double knob = b.height();
    // The word gets the space the knob leaves. At 94 by 27 the pill is 93 by 26, so the knob takes
    // 26 and the word 67.
    const gfx::Rect label = on_ ? gfx::Rect{b.x(), b.y(), b.width() - knob, b.height()}
                                : gfx::Rect{b.x() + knob, b.y(), b.width() - knob, b.height()};
    gfx::drawTextInRect(ctx, on_ ? "ON" : "OFF",
                        {label.x(), label.midY() - f.lineHeight() / 2, label.width(), f.lineHeight()}, f,
                        on_ ? gfx::Color::whiteColor() : gfx::Color::white(0.45), gfx::TextAlignment::Center,
                        gfx::LineBreak::Clip, 1);
    const gfx::Rect k{on_ ? b.maxX() - knob : b.x(), b.y(), knob, knob};
    ctx.setFillColor(gfx::Color::white(0.98));
    ctx.fillEllipseInRect(k);
    ctx.setStrokeColor(gfx::Color::white(0.55));
    ctx.strokeEllipseInRect(k);
}

} // namespace ui
