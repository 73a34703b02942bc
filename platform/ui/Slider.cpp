/*
 * Turns a finger position into a number within a range and paints that number as a thumb on a
 * two-part track. Touches go through moveTo, which maps them onto the rectangle from
 * trackRectForBounds and stores the result with setValue. drawRect takes the same rectangle and
 * goes the other way, from value to thumb position. setValue sends no event; ValueChanged comes
 * only from the tracking methods.
 */
#include "ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/Surface.h" // before Context.h, which names PixelFormat
#include "ui/Touch.h"

namespace ui {

Slider::Slider() {
    setOpaque(false);
}

Slider::Slider(const gfx::Rect& frame) : Control(frame) {
    setOpaque(false);
}

void Slider::setValue(double value, bool animated) {
    if (!std::isfinite(value)) return;
    // std::clamp needs its low bound not to exceed its high one, hence the inner max.
    value = std::clamp(value, min_, std::max(min_, max_));
    if (value == value_) return;
    value_ = value;
    setNeedsDisplay();
}

void Slider::setMinimumValue(double v) {
    min_ = v;
    // The new bound wins over the old one: with a range of 0 to 1, a minimum of 5 makes the
    // maximum 5 too, and the value follows to 5.
    if (max_ < min_) max_ = min_;
    setValue(value_);
    value_ = std::clamp(value_, min_, max_);
}

void Slider::setMaximumValue(double v) {
    max_ = v;
    if (min_ > max_) min_ = max_;
    value_ = std::clamp(value_, min_, max_);
    setNeedsDisplay();
}

void Slider::setThumbImage(std::shared_ptr<const gfx::Image> image, ControlState state) {
    if (state == ControlState::Normal) thumbImage_ = std::move(image);
    setNeedsDisplay();
}

void Slider::setMinimumTrackImage(std::shared_ptr<const gfx::Image> image, ControlState state) {
    if (state == ControlState::Normal) minTrackImage_ = std::move(image);
    setNeedsDisplay();
}

void Slider::setMaximumTrackImage(std::shared_ptr<const gfx::Image> image, ControlState state) {
    if (state == ControlState::Normal) maxTrackImage_ = std::move(image);
    setNeedsDisplay();
}

// The track stops half a thumb short of each side, so the thumb's centre can reach both ends
// without leaving the bounds. Bounds 123 wide give a track 100 wide starting at 11.5.
gfx::Rect Slider::trackRectForBounds(const gfx::Rect& b) const {
    return {b.x() + kThumbSize / 2, b.midY() - 4.5, std::max(0.0, b.width() - kThumbSize), 9};
}

gfx::Rect Slider::thumbRectForBounds(const gfx::Rect& b, const gfx::Rect& track, double value) const {
    const double span = max_ - min_;
    // An empty range would divide by zero; the thumb then rests at the left end. Otherwise, on a
    // 100-wide track from 11.5, a value of 0.25 in 0 to 1 puts the centre at 36.5.
    const double t = span > 0 ? (value - min_) / span : 0;
    const double cx = track.x() + track.width() * t;
    return {cx - kThumbSize / 2, b.midY() - kThumbSize / 2, kThumbSize, kThumbSize};
}

void Slider::moveTo(const Touch& touch) {
    const gfx::Rect track = trackRectForBounds(bounds());
    // With no track width there is no position to compute, and the division below would fail.
    if (track.width() <= 0) return;
    const double t = std::clamp((touch.locationInView(this).x - track.x()) / track.width(), 0.0, 1.0);
    const double before = value_;
    setValue(min_ + (max_ - min_) * t);
    // Compares stored values, so a drag past the end of the track, which clamps to the same value,
    // sends nothing.
    if (value_ != before) {
        changedWhileTracking_ = true;
        if (continuous_) sendActionsForControlEvents(ControlEvents::ValueChanged);
    }
}

bool Slider::beginTrackingWithTouch(Touch& touch, const Event& event) {
    changedWhileTracking_ = false;
    // Holds the slider while moveTo runs, since a ValueChanged handler may drop the last other
    // reference to it.
    auto self = sharedFromThis();
    moveTo(touch);
    return true;
}

bool Slider::continueTrackingWithTouch(Touch& touch, const Event& event) {
    auto self = sharedFromThis();
    moveTo(touch);
    return true;
}

void Slider::endTrackingWithTouch(Touch* touch, const Event* event) {
    // When not continuous, the drag was only noted in the flag, and this is its single event.
    if (!continuous_ && changedWhileTracking_) sendActionsForControlEvents(ControlEvents::ValueChanged);
    changedWhileTracking_ = false;
}

void Slider::drawRect(gfx::Context& ctx, const gfx::Rect& rect) {
    const gfx::Rect b = bounds();
    const gfx::Rect track = trackRectForBounds(b);
    const gfx::Rect thumb = thumbRectForBounds(b, track, value_);
    // Both parts meet under the thumb's centre; the thumb is painted last and covers the joint.
    const gfx::Rect left{track.x(), track.y(), thumb.midX() - track.x(), track.height()};
    const gfx::Rect right{thumb.midX(), track.y(), track.maxX() - thumb.midX(), track.height()};
    if (minTrackImage_) {
        minTrackImage_->drawInRect(ctx, left);
    } else {
        ctx.beginPath();
        ctx.addRoundedRect(left, 4.5);
        ctx.setFillColor(minTint_);
        ctx.fillPath();
    }
    if (maxTrackImage_) {
        maxTrackImage_->drawInRect(ctx, right);
    } else {
        ctx.beginPath();
        ctx.addRoundedRect(right, 4.5);
        ctx.setFillColor(maxTint_);
        ctx.fillPath();
    }
    if (thumbImage_) {
        const gfx::Size s = thumbImage_->size();
        thumbImage_->drawInRect(ctx,
                                {thumb.midX() - s.width / 2, thumb.midY() - s.height / 2, s.width, s.height});
    } else {
        ctx.setFillColor(gfx::Color::white(isHighlighted() ? 0.85 : 0.98));
        ctx.fillEllipseInRect(thumb.insetBy(0.5, 0.5));
        ctx.setLineWidth(1);
        ctx.setStrokeColor(gfx::Color::white(0.55));
        ctx.strokeEllipseInRect(thumb.insetBy(0.5, 0.5));
    }
}

} // namespace ui
