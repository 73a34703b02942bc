/*
 * Gathers joined points and separate segments in one path and paints them together. open_ tells
 * lineTo whether to join the next point to the last one or to start a new piece.
 */
#include "market/charts/kpChartStroke.h"

#include "gfx/Context.h"

kpChartStroke::kpChartStroke(gfx::Context& ctx, bool antialiased) : ctx_(ctx), antialiased_(antialiased) {}

void kpChartStroke::lineTo(std::int32_t x, std::int32_t y) {
    if (open_)
        path_.addLineTo(x, y);
    else
        path_.moveTo(x, y);
    open_ = true;
}

void kpChartStroke::segment(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    path_.moveTo(x1, y1);
    path_.addLineTo(x2, y2);
    open_ = false;
}

void kpChartStroke::stroke(gfx::Color color) {
    if (!path_.isEmpty()) {
        ctx_.beginPath();
        ctx_.addPath(path_);
        ctx_.setAntialias(antialiased_ ? gfx::Antialias::Fast : gfx::Antialias::None);
        ctx_.setStrokeColor(color);
        if (antialiased_) ctx_.setLineJoin(gfx::LineJoin::Bevel);
        ctx_.strokePath();
        // Puts the mitred join back so that later drawing in the same context does not inherit the
        // bevel.
        if (antialiased_) ctx_.setLineJoin(gfx::LineJoin::Miter);
    }
    path_.clear();
    open_ = false;
}
