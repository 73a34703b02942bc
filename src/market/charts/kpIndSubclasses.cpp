/*
 * Adapts the general indicator drawer to four indicators by overriding its value getters, its
 * range or its drawing. The moving averages hide bar 0, the volume and MACD drawers combine bars
 * or sticks with two lines, and SAR draws circles with a range of its own. The overrides are
 * reached through the base class, whose range, line and title code calls the virtual getters.
 */
#include "gfx/Context.h"
#include "market/charts/kpInd_MA.h"
#include "market/charts/kpInd_MACD.h"
#include "market/charts/kpInd_SAR.h"
#include "market/charts/kpInd_VMA.h"
#include "shell/IndicatorParameters.h"
#include "shell/MyColor.h"

#include <cmath>

// The periods are copied into the label texts here, so a later change of the table does not reach
// an existing drawer.
kpInd_MA::kpInd_MA() {
    const auto& table = IndicatorParameterTable();
    std::vector<std::string> labels;
    for (std::size_t i = 0; i < 3; ++i)
        labels.push_back(std::to_string(table[kMAPeriods + i]) + "=");
    initExp("MA ", std::move(labels), 0);
}

std::int64_t kpInd_MA::getExpValue(std::int32_t bar, std::int32_t line) const {
    if (bar == 0) return 0;
    return kpInd::getExpValue(bar, line);
}

// Together with getExpValue this makes bar 0 count as missing: the range skips it and the line
// starts at bar 1 at the earliest.
std::int32_t kpInd_MA::getExpFirst(std::int32_t bar, std::int32_t line) const {
    if (bar == 0) return 0;
    return kpInd::getExpFirst(bar, line);
}

void kpInd_VMA::onDraw(gfx::Context& ctx, std::int32_t first, std::int32_t end) {
    if (expNames_.size() != 3) return;
    // The bars come first so that both lines lie on top of them.
    drawVolumn(ctx, 0, first, end);
    drawLine(ctx, 1, first, end, *MyColor::rgbInd(1));
    drawLine(ctx, 2, first, end, *MyColor::rgbInd(2));
}

void kpInd_MACD::onDraw(gfx::Context& ctx, std::int32_t first, std::int32_t end) {
    if (expNames_.size() != 3) return;
    drawStick(ctx, 2, first, end);
    drawLine(ctx, 0, first, end, *MyColor::rgbInd(0));
    drawLine(ctx, 1, first, end, *MyColor::rgbInd(1));
}

void kpInd_SAR::calcMM(std::int32_t first, std::int32_t end) {
    calcMMed_ = false;
    hasRange_ = false;
    min_ = max_ = 0;
    calcMMLine(0, first, end);
    // Uses a wider minimum span than the base class: values from 1000 to 1040 give 1000 to 1100.
    if (max_ - min_ < 100) max_ = min_ + 100;
}

void kpInd_SAR::onDraw(gfx::Context& ctx, std::int32_t first, std::int32_t end) {
    drawCircle(ctx, 0, first, end);
}

void kpInd_SAR::drawCircle(gfx::Context& ctx, std::int32_t line, std::int32_t first, std::int32_t end) {
    if (!delegate_) return;
    // Narrow bars still get a visible circle: a width of 8 gives radius 3, a width of 3 gives 1
    // instead of 0.
    const double radius = std::max(1, delegate_->getWidthPerDay() / 2 - 1);
    // Each colour is one path of whole circles.
    struct Dot {
        double x, y;
        int colour; // 0 unchanged, 1 rise, 2 fall
    };
    std::vector<Dot> dots;
    std::int32_t previous = 0;
    for (std::int32_t b = first, slot = 0; b < end; ++b, ++slot) {
        if (getExpFirst(b, line) == 0) continue;
        const std::int32_t v = std::int32_t(getExpValue(b, line));
        // An equal value counts as a rise: from bar 0 on, 1000, 1005, 1005, 990 give the colours
        // 0, 1, 1, 2. A bar without a value leaves previous as it was.
        dots.push_back({double(pos2X(slot)), double(value2Y(v)), b == 0 ? 0 : v < previous ? 2 : 1});
        previous = v;
    }
    const gfx::Color colours[3] = {MyColor::rgbEqual(), MyColor::rgbRise(), MyColor::rgbFall()};
    ctx.setLineWidth(1);
    ctx.setShouldAntialias(true);
    for (int c = 0; c < 3; ++c) {
        ctx.beginPath();
        bool any = false;
        for (const Dot& d : dots) {
            if (d.colour != c) continue;
            // Moves to the point where the arc starts, so that no line joins this circle to the
            // one before.
            ctx.moveTo(d.x + radius, d.y);
            ctx.addArc(d.x, d.y, radius, 0, 2 * M_PI, true);
            any = true;
        }
        if (any) {
            ctx.setStrokeColor(colours[c]);
            ctx.strokePath();
        }
        ctx.beginPath();
    }
}
