#pragma once

#include "gfx/Geometry.h"

namespace ui {

// The device's screen: 320 x 480 points at scale 2, or 320 x 568 when chosen
// (the taller phones).
class Screen {
public:
    static Screen& mainScreen();

    gfx::Rect bounds() const { return {0, 0, size_.width, size_.height}; }
    // The bounds less the status bar when it is shown.
    gfx::Rect applicationFrame() const;
    double scale() const { return 2; }

    // Chooses the screen size (before the window is made).
    void setSize(gfx::Size size) { size_ = size; }
    void useTallScreen(bool tall) { size_ = tall ? gfx::Size{320, 568} : gfx::Size{320, 480}; }

    static constexpr double kStatusBarHeight = 20;

private:
    gfx::Size size_{320, 480};
};

} // namespace ui
