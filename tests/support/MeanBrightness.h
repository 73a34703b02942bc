#pragma once

// How bright a part of a drawn window is: the mean of r + g + b over its
// pixels, one sample a point. A button held under a finger reads darker
// than the same button let go.

#include "gfx/Surface.h"
#include "ui/Renderer.h"

namespace testsupport {

// The mean over the points of `area` (window coordinates); 0 when empty.
inline double meanBrightness(const gfx::Surface& surface, const gfx::Rect& area) {
    double sum = 0;
    int n = 0;
    for (double y = area.minY(); y < area.maxY(); y += 1)
        for (double x = area.minX(); x < area.maxX(); x += 1, ++n) {
            const gfx::Color p = surface.pixelAt({x, y});
            sum += p.r + p.g + p.b;
        }
    return n ? sum / n : 0;
}

// The same after the renderer has drawn what changed.
inline double meanBrightness(ui::Renderer& renderer, const gfx::Rect& area) {
    renderer.render();
    return meanBrightness(renderer.surface(), area);
}

} // namespace testsupport
