/*
 * Declares a two-state control of fixed size whose stored state drives both its drawing and its
 * displayed text. Touches are acted on at release.
 */
#pragma once

#include "ui/Control.h"

namespace ui {

// An on/off switch (94 x 27). A tap flips it and sends ValueChanged.
class Switch : public Control {
public:
    Switch();
    explicit Switch(const gfx::Rect& frame);

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    gfx::Color onTintColor() const { return onTint_; }
    void setOnTintColor(gfx::Color c);

    static constexpr gfx::Size kSize{94, 27};

    // Takes over the origin only; the size passed in is ignored.
    void setFrame(const gfx::Rect& frame) override;
    void endTrackingWithTouch(Touch* touch, const Event* event) override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    std::string displayedText() const override { return on_ ? "ON" : "OFF"; }

private:
    bool on_ = false;
    gfx::Color onTint_ = gfx::Color::rgb255(0, 127, 234);
};

} // namespace ui
