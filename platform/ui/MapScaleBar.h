#pragma once

#include <string>

#include "ui/View.h"

namespace ui {

// The map's scale: a bar of a round length with its label, right-aligned in
// the view. Takes no touches.
class MapScaleBar : public View {
public:
    static constexpr double kMaxBarWidth = 80;

    explicit MapScaleBar(const gfx::Rect& frame = {});
    // Shows the longest round length that fits kMaxBarWidth points.
    void setMetersPerPoint(double metersPerPoint);
    const std::string& label() const { return label_; }
    double barWidth() const { return barWidth_; }
    // Light ink for the satellite ground.
    void setDark(bool dark);

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    std::string displayedText() const override { return label_; }

private:
    std::string label_;
    double barWidth_ = 0;
    bool dark_ = false;
};

} // namespace ui
