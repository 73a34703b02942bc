#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gfx/Color.h"
#include "ui/SegmentedControl.h"

// A segmented control drawn with gradient segments: the plain and bordered
// styles are drawn here (a vertical gradient per state with its own bottom
// colour, an inner shadow on the chosen segment, separators and a border);
// the other styles are left to the platform.
class kpMCSegmentControl : public ui::SegmentedControl {
public:
    kpMCSegmentControl();
    explicit kpMCSegmentControl(const std::vector<std::string>& titles);
    explicit kpMCSegmentControl(const gfx::Rect& frame);

    // The item and background colours live in the base control, so that the
    // styles it draws itself show them too; unset ones read as the defaults
    // below.
    gfx::Color selectedItemColor() const;
    void setSelectedItemColor(gfx::Color c);
    gfx::Color unselectedItemColor() const;
    void setUnselectedItemColor(gfx::Color c);
    gfx::Color selectedBackgroundColor() const;
    void setSelectedBackgroundColor(gfx::Color c);
    gfx::Color unselectedBackgroundColor() const;
    void setUnselectedBackgroundColor(gfx::Color c);
    gfx::Color selectedGradientBottomColor() const { return selectedGradientBottomColor_; }
    void setSelectedGradientBottomColor(gfx::Color c);
    gfx::Color unselectedGradientBottomColor() const { return unselectedGradientBottomColor_; }
    void setUnselectedGradientBottomColor(gfx::Color c);

    // The plain and bordered styles are drawn by this class.
    bool mustCustomize() const;
    // Width of one segment: the control's width over the segments, rounded
    // up (the last one is cut by the clip).
    double segmentWidth() const;

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    gfx::Color selectedGradientBottomColor_ = gfx::Color::rgb255(18, 86, 178);
    gfx::Color unselectedGradientBottomColor_ = gfx::Color::rgb255(78, 84, 92);

    void init();
};
