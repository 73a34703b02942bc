/*
 * Declares a slider that keeps its value between two movable bounds and reports changes made by
 * touch. The tracking overrides and drawRect share the two geometry methods, so what is drawn and
 * what the finger hits stay in step. Setters that affect the look ask for a repaint, while
 * setContinuous only alters when events go out.
 */
#pragma once

#include <memory>

#include "ui/Control.h"

namespace ui {

// A value between a minimum and a maximum chosen by dragging a thumb along a
// track. Dragging sends ValueChanged as the value moves (or once on release
// when not continuous).
class Slider : public Control {
public:
    Slider();
    explicit Slider(const gfx::Rect& frame);

    double value() const { return value_; }
    // Clamped to [minimumValue, maximumValue].
    void setValue(double value, bool animated = false);
    double minimumValue() const { return min_; }
    void setMinimumValue(double v);
    double maximumValue() const { return max_; }
    void setMaximumValue(double v);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool on) { continuous_ = on; }

    void setMinimumTrackTintColor(gfx::Color c) { minTint_ = c, setNeedsDisplay(); }
    void setMaximumTrackTintColor(gfx::Color c) { maxTint_ = c, setNeedsDisplay(); }
    // An image is stored for ControlState::Normal only; it is drawn at its own size, centred where
    // the plain thumb would be.
    void setThumbImage(std::shared_ptr<const gfx::Image> image, ControlState state);
    void setMinimumTrackImage(std::shared_ptr<const gfx::Image> image, ControlState state);
    void setMaximumTrackImage(std::shared_ptr<const gfx::Image> image, ControlState state);

    gfx::Rect trackRectForBounds(const gfx::Rect& bounds) const;
    gfx::Rect thumbRectForBounds(const gfx::Rect& bounds, const gfx::Rect& track, double value) const;

    bool beginTrackingWithTouch(Touch& touch, const Event& event) override;
    bool continueTrackingWithTouch(Touch& touch, const Event& event) override;
    void endTrackingWithTouch(Touch* touch, const Event* event) override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

    // Sets the thumb's diameter and also how far the track is inset, so changing it moves both.
    static constexpr double kThumbSize = 23;

private:
    // Kept within min_ and max_ by the setters, which also keep min_ from exceeding max_.
    double value_ = 0;
    double min_ = 0;
    double max_ = 1;
    bool continuous_ = true;
    // Cleared when a touch begins and set by moveTo, so a touch that leaves the value alone sends
    // no event on release.
    bool changedWhileTracking_ = false;
    gfx::Color minTint_ = gfx::Color::rgb255(0, 122, 230);
    gfx::Color maxTint_ = gfx::Color::white(0.75);
    // While an image is null, drawRect paints that part itself, using the tints for the track.
    std::shared_ptr<const gfx::Image> thumbImage_;
    std::shared_ptr<const gfx::Image> minTrackImage_;
    std::shared_ptr<const gfx::Image> maxTrackImage_;

    void moveTo(const Touch& touch);
};

} // namespace ui
