#include "market/charts/kpChartStroke.h"

#include "gfx/Context.h"

kpChartStroke::kpChartStroke(gfx::Context& ctx, bool antialiased) : ctx_(ctx), antialiased_(antialiased) {
    ctx_.beginPath();
}

kpChartStroke::~kpChartStroke() {
    ctx_.beginPath();
}

void kpChartStroke::lineTo(std::int32_t x, std::int32_t y) {
    if (open_)
        ctx_.addLineTo(x, y);
    else
        ctx_.moveTo(x, y);
    open_ = true;
    empty_ = false;
}

void kpChartStroke::segment(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
    ctx_.moveTo(x1, y1);
    ctx_.addLineTo(x2, y2);
    open_ = false;
    empty_ = false;
}

void kpChartStroke::stroke(gfx::Color color) {
    if (!empty_) {
        ctx_.setShouldAntialias(antialiased_);
        ctx_.setStrokeColor(color);
        if (antialiased_) ctx_.setLineJoin(gfx::LineJoin::Round);
        ctx_.strokePath();
        if (antialiased_) ctx_.setLineJoin(gfx::LineJoin::Miter);
    }
    ctx_.beginPath();
    open_ = false;
    empty_ = true;
}
