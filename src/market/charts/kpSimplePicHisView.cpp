/*
 * Draws an empty mini chart, the shared frame and grid, and keeps a slot scale beside it. The
 * edges follow the frame through calcTB; drawRect needs only those for the grid and then refreshes
 * the scale with calcMM.
 */
#include "market/charts/kpSimplePicHisView.h"

#include "market/charts/kpSimplePicCurView.h"
#include "shell/MyColor.h"

#include <algorithm>

kpSimplePicHisView::kpSimplePicHisView(const gfx::Rect& frame) : kpPicView(frame) {
    layer().setMasksToBounds(true);
    layer().setBorderWidth(1.0);
    layer().setBorderColor(MyColor::rgbBorder());
    setUserInteractionEnabled(false);
    calcTB();
}

void kpSimplePicHisView::setFrame(const gfx::Rect& frame) {
    kpPicView::setFrame(frame);
    calcTB();
}

void kpSimplePicHisView::layoutSubviews() {
    if (bounds().width() > 10) updateResult();
}

void kpSimplePicHisView::calcTB() {
    const gfx::Rect b = bounds();
    top = topP = 1;
    bottom = bottomP = std::int32_t(b.height() - 1);
    left = 1;
    right = std::int32_t(b.width() - 1);
}

void kpSimplePicHisView::calcMM() {
    // Shows the latest days that fit: a plot 200 wide at 4 a day has 50 slots, so 120 days start
    // at 70, and fewer than 50 start at 0.
    pages = widthPerDay > 0 ? (right - left) / widthPerDay : 0;
    first = std::max(days - pages, 0);
    axePrice = {40, 30, 20, 10, 0};
}

std::int32_t kpSimplePicHisView::pos2X(std::int32_t i) const {
    return left + i * widthPerDay + widthPerDay / 7;
}

void kpSimplePicHisView::drawRect(gfx::Context& ctx, const gfx::Rect&) {
    kpDrawMiniChartGrid(ctx, bounds(), left, right, topP, bottomP);
    calcMM();
}
