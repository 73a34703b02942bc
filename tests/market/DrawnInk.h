#pragma once

// What a view draws, read as ink: a test draws the view and, alone, what one
// part of it should show, and compares that part of the two.

#include "gfx/Context.h"
#include "gfx/Surface.h"

#include <functional>
#include <memory>
#include <vector>

namespace markettest {

// A surface of w × h points (two pixels a point) holding what draw put on it.
inline std::shared_ptr<gfx::Surface> drawnOn(double w, double h, const std::function<void(gfx::Context&)>& draw) {
    auto surface = std::make_shared<gfx::Surface>(gfx::Size{w, h}, 2);
    gfx::Context ctx(*surface);
    draw(ctx);
    return surface;
}

// The colours, weighted by their cover, of the pixels from x0 to x1 and y0
// to y1 points, row by row.
inline std::vector<float> inkIn(const gfx::Surface& surface, double x0, double x1, double y0, double y1) {
    std::vector<float> ink;
    for (int y = int(2 * y0); y < int(2 * y1); ++y)
        for (int x = int(2 * x0); x < int(2 * x1); ++x) {
            const gfx::Color c = surface.pixel(x, y);
            ink.insert(ink.end(), {float(c.r * c.a), float(c.g * c.a), float(c.b * c.a)});
        }
    return ink;
}

} // namespace markettest
