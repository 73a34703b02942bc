#pragma once

#include "gfx/Color.h"
#include "gfx/Path.h"

#include <cstddef>
#include <cstdint>

namespace gfx {
class Context;
}

// Collects the segments of one colour (in a path of its own, so several can
// be filled at once) and strokes them as one path: a chart
// line of a hundred points is one stroke with bevelled joins (smooth, and a
// fraction of the cost of a stroke per segment).
class kpChartStroke {
public:
    // antialiased: the price and indicator curves; otherwise crisp lines.
    kpChartStroke(gfx::Context& ctx, bool antialiased);
    kpChartStroke(const kpChartStroke&) = delete;
    kpChartStroke& operator=(const kpChartStroke&) = delete;

    // The next point of a line (joined to the previous point unless the line
    // was broken).
    void lineTo(std::int32_t x, std::int32_t y);
    // The line ends here; the next point starts a new piece.
    void breakLine() { open_ = false; }
    // One separate segment.
    void segment(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    // Paints what was collected in the colour and starts afresh.
    void stroke(gfx::Color color);
    bool empty() const { return path_.isEmpty(); }
    // The points collected so far.
    std::size_t points() const { return path_.elements().size(); }

private:
    gfx::Context& ctx_;
    bool antialiased_;
    bool open_ = false;
    gfx::Path path_;
};
