/*
 * Draws a stock's price line for one day over a fixed grid, on a scale symmetric about the
 * previous close. setKlnMinsResult copies a row's points and notes the extremes of their averages;
 * it asks for no repaint, which is left to updateResult. The edges follow the frame through
 * calcTB, while drawRect works out the slots and price levels anew before the line, since pos2X
 * divides by pages and price2Y by the span of axePrice.
 */
#include "market/charts/kpSimplePicCurView.h"

#include "gfx/Context.h"
#include "market/charts/kpChartStroke.h"
#include "market/charts/kpColumnLine.h"
#include "market/charts/kpPicCurView.h"
#include "quote/ZELStock.h"
#include "shell/DrawingFunctions.h"
#include "shell/MyColor.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

// Parses the text as a float before scaling, so "12.5" with m 100 gives 1250. Missing text reads
// as empty and gives 0, as does a product that is infinite or not a number.
std::int64_t scaledText(const std::optional<std::string>& text, float m) {
    const float v = std::strtof(text.value_or("").c_str(), nullptr) * m;
    return std::isfinite(v) ? ZELClampToInt64(v) : 0;
}

} // namespace

void kpDrawMiniChartGrid(gfx::Context& ctx, const gfx::Rect& bounds, std::int32_t left, std::int32_t right,
                         std::int32_t topP, std::int32_t bottomP) {
    const gfx::Rect box = bounds.insetBy(1, 1);
    const gfx::Color red = MyColor::rgbDarkRed();
    ctx.setLineWidth(1);
    ctx.setShouldAntialias(false);
    ctx.setFillColor(gfx::Color::black());
    ctx.fillRect(box);
    ctx.setStrokeColor(red);
    ctx.strokeRect(box);
    kpChartStroke grid(ctx, false);
    // The middle and the two quarter heights, in whole points: topP 1 and bottomP 101 give 51, 26
    // and 76.
    for (std::int32_t y : {(topP + bottomP) / 2, (bottomP + 3 * topP) / 4, (topP + 3 * bottomP) / 4})
        grid.segment(left, y, right, y);
    for (std::int32_t x : {(left + right) / 2, (right + 3 * left) / 4, (left + 3 * right) / 4})
        grid.segment(x, topP, x, bottomP);
    grid.stroke(red);
}

kpSimplePicCurView::kpSimplePicCurView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(std::nullopt);
    setOpaque(false);
    setUserInteractionEnabled(false);
    calcTB();
}

void kpSimplePicCurView::setKlnMinsResult(const ZELStock* row) {
    if (!row || !row->simplekmins) {
        minArray_.reset();
        return;
    }
    if (row->simplekmins->empty()) return;
    // The points before make room for these: a long chart is not held
    // twice, and one as long as before is written over the pages it held.
    const ZELSimplekmins& mins = *row->simplekmins;
    kpSimpleMinutes points;
    // The old buffer is taken over only if the new points fill about half of it or more: a
    // capacity of 240 serves 120 to 240 points, while 100 points get a fresh, smaller one.
    if (minArray_ && minArray_->capacity() >= mins.size() && minArray_->capacity() / 2 <= mins.size())
        points = std::move(*minArray_);
    minArray_.reset();
    points.clear();
    points.reserve(mins.size());
    averageHigh_ = std::numeric_limits<std::int32_t>::min();
    averageLow_ = 0;
    if (const std::int32_t* prices = mins.narrowPrices()) {
        // A mini answer's points: each average its price, copied at once.
        points.assignPrices(prices, mins.size());
        std::int32_t high = std::numeric_limits<std::int32_t>::min(), low = std::numeric_limits<std::int32_t>::max();
        for (std::size_t i = 0; i < mins.size(); ++i) {
            high = std::max(high, prices[i]);
            // Prices of 0 or less count as the largest value, so they cannot become the low; if
            // none is positive, the low ends as 0, meaning none.
            low = std::min(low, prices[i] > 0 ? prices[i] : std::numeric_limits<std::int32_t>::max());
        }
        averageHigh_ = high;
        averageLow_ = low == std::numeric_limits<std::int32_t>::max() ? 0 : low;
    } else {
        for (std::size_t i = 0; i < mins.size(); ++i) {
            const auto average = std::int32_t(mins.avgPriceValue(i));
            points.push_back({std::int32_t(mins.priceValue(i)), average});
            averageHigh_ = std::max(averageHigh_, average);
            if (average > 0 && (averageLow_ == 0 || average < averageLow_)) averageLow_ = average;
        }
    }
    // The last point supplies the close, which a zrsp field below overrides, and the magnification
    // that scales the field texts.
    const ZELSimplekmin last = mins.back();
    close = last.closeValue;
    const float m = float(last.magnification);
    minArray_ = std::move(points);
    if (!row->fields) return;
    row->fields->forEachNamed({"exchid", "zrsp", "zgcj", "zdcj"}, [&](const ZELField& f) {
        if (f.textId == "exchid")
            market_ = ZELLeadingInt(f.value.value_or(""));
        else if (f.textId == "zrsp")
            close = scaledText(f.value, m);
        else if (f.textId == "zgcj")
            high = scaledText(f.value, m);
        else if (f.textId == "zdcj")
            low = scaledText(f.value, m);
    });
}

void kpSimplePicCurView::setFrame(const gfx::Rect& frame) {
    ui::View::setFrame(frame);
    layer().setMasksToBounds(true);
    layer().setBorderWidth(1.0);
    layer().setBorderColor(gfx::Color::white(0.5));
    layer().setCornerRadius(8.0);
    calcTB();
}

void kpSimplePicCurView::calcTB() {
    const gfx::Rect b = bounds();
    topP = 1;
    bottomP = std::int32_t(b.height() - 2);
    left = 2;
    right = std::int32_t(b.width() - 2);
}

void kpSimplePicCurView::calcLineCount() {
    pages = kpPicCurView::slotsOfMarket(market_) + 1;
}

void kpSimplePicCurView::calcMM() {
    std::int32_t h = std::int32_t(high), l = std::int32_t(low);
    const std::int32_t c = std::int32_t(close);
    // The averages' extremes were found as the points came: the same as
    // going through them here, once per drawing.
    if (minArray_ && !minArray_->empty()) {
        h = std::max(h, averageHigh_);
        if (averageLow_ > 0 && (l == 0 || averageLow_ < l)) l = averageLow_;
    }
    // The larger distance from the close sets both halves of the scale, at least 20 and made even
    // so that its half is exact. Close 1000, high 1031 and low 990 give 31, then 32, and the
    // levels 1032, 1016, 1000, 984 and 968.
    std::int64_t d = std::max<std::int64_t>(std::int64_t(h) - c, std::int64_t(c) - l);
    if (d < 20)
        d = 20;
    else if (d % 2)
        d += 1;
    // The cap keeps close plus span within 32 bits for a close up to 0x40000000.
    const std::int32_t span = std::int32_t(std::min<std::int64_t>(d, 0x3fffffff));
    axePrice = {c + span, c + span / 2, c, c - span / 2, c - span};
}

std::int32_t kpSimplePicCurView::price2Y(std::int32_t p) const {
    const std::int64_t span = std::int64_t(axePrice[0]) - axePrice[4];
    if (span == 0) return bottomP;
    // Interpolates between topP + 2 for the top level and bottomP for the bottom one. With topP 1,
    // bottomP 48 and levels from 1032 to 968, a price of 1000 gives 1632 / 64, so 25.
    const std::int64_t y =
        ((std::int64_t(axePrice[0]) - p) * bottomP + (std::int64_t(p) - axePrice[4]) * (topP + 2)) / span;
    // The inner max keeps the upper bound from falling below the lower one in a very short box, as
    // std::clamp requires.
    return std::int32_t(std::clamp<std::int64_t>(y, topP + 2, std::max(topP + 2, bottomP)));
}

std::int32_t kpSimplePicCurView::pos2X(std::int32_t i) const {
    if (pages == 0) return left + 1;
    // Slot 0 lands on left + 1 and slot pages on right + 1; later slots fall further right, where
    // drawRect's loop can stop.
    return std::int32_t((std::int64_t(left) * (pages - i) + std::int64_t(right) * i) / pages + 1);
}

void kpSimplePicCurView::drawRect(gfx::Context& ctx, const gfx::Rect&) {
    kpDrawMiniChartGrid(ctx, bounds(), left, right, topP, bottomP);
    if (!minArray_ || minArray_->empty()) return;
    calcLineCount();
    calcMM();
    kpChartStroke line(ctx, true);
    {
        // However many points, a few per pixel column reach the path, and
        // none past the box's right edge after the first there.
        kpColumnLine points(line, std::int32_t(bounds().width()) + 2);
        for (std::size_t i = 0; i < minArray_->size(); ++i)
            if (!points.lineTo(pos2X(std::int32_t(i)), price2Y(std::int32_t((*minArray_)[i].ival_price)))) break;
    }
    ctx.setLineWidth(1);
    line.stroke(gfx::Color::whiteColor());
}
