/*
 * Draws a pager's dots with a picture in place of the first one. The plain dots and the picture
 * both take their places from rectForDot, and the current page picks the colours and the picture.
 * A page change therefore has to redraw the control, which setCurrentPage asks for after the base
 * class has stored the page.
 */
#include "market/detail/kpPageControl.h"

#include "gfx/Context.h"
#include "gfx/Image.h"

void kpPageControl::setCurrentPage(int page) {
    ui::PageControl::setCurrentPage(page);
    updateDots();
}

const char* kpPageControl::firstDotImageName() const {
    return currentPage() == 0 ? "1_searchdot2.png" : "1_searchdot.png";
}

void kpPageControl::drawRect(gfx::Context& ctx, const gfx::Rect&) {
    // Starts at 1 because dot 0 is drawn as a picture below.
    for (int i = 1; i < numberOfPages(); ++i) {
        ctx.setFillColor(i == currentPage() ? currentPageIndicatorTintColor() : pageIndicatorTintColor());
        ctx.fillEllipseInRect(rectForDot(i));
    }
    if (numberOfPages() < 1) return;
    auto image = gfx::Image::named(firstDotImageName());
    if (!image) return;
    // Dot 0 is the picture, centred where the plain dot would be.
    const gfx::Rect dot = rectForDot(0);
    const gfx::Size size = image->size();
    // A picture larger than the dot spills over evenly: 14 wide on an 8-wide dot at x 10, it
    // starts at 10 + (8 - 14) / 2 = 7.
    image->drawAtPoint(ctx, {dot.x() + (dot.width() - size.width) / 2, dot.y() + (dot.height() - size.height) / 2});
}
