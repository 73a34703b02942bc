/*
 * Changes parts of the frame by copying it, replacing one part and passing the whole back through
 * setFrame. A value equal to the current one ends the call early, so repeated layout with the same
 * numbers causes no setFrame call.
 */
#include "shell/kpFView.h"

kpFView::kpFView() : kpFView(gfx::Rect{}) {}

kpFView::kpFView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::clear());
    setOpaque(false);
}

void kpFView::setX(double x) {
    gfx::Rect f = frame();
    // The comparison is exact: even a tiny difference in the double sets the frame.
    if (f.origin.x == x) return;
    f.origin.x = x;
    setFrame(f);
}

void kpFView::setY(double y) {
    gfx::Rect f = frame();
    if (f.origin.y == y) return;
    f.origin.y = y;
    setFrame(f);
}

void kpFView::setWidth(double width) {
    gfx::Rect f = frame();
    if (f.size.width == width) return;
    f.size.width = width;
    setFrame(f);
}

void kpFView::setHeight(double height) {
    gfx::Rect f = frame();
    if (f.size.height == height) return;
    f.size.height = height;
    setFrame(f);
}

void kpFView::setOrigin(gfx::Point origin) {
    gfx::Rect f = frame();
    if (f.origin == origin) return;
    f.origin = origin;
    setFrame(f);
}

void kpFView::setSize(gfx::Size size) {
    gfx::Rect f = frame();
    if (f.size == size) return;
    f.size = size;
    setFrame(f);
}
