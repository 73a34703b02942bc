/*
 * Draws a spinner of twelve fading spokes and turns it with a chain of run loop timers, each tick
 * scheduling the next. A timer runs only while the view is both animating and in a window:
 * startAnimating and didMoveToWindow each check the other condition, so they may come in either
 * order. timer_ is 0 when nothing is pending, which keeps schedule from starting a second chain.
 */
#include "ui/ActivityIndicatorView.h"

#include <cmath>

#include "foundation/RunLoop.h"
#include "gfx/Context.h"
#include "gfx/Surface.h" // before Context.h, which names PixelFormat

namespace ui {

namespace {
constexpr double kStep = 1.0 / 12;
gfx::Color styleColor(ActivityIndicatorViewStyle s) {
    return s == ActivityIndicatorViewStyle::Gray ? gfx::Color::gray() : gfx::Color::whiteColor();
}
double styleSize(ActivityIndicatorViewStyle s) {
    return s == ActivityIndicatorViewStyle::WhiteLarge ? 37 : 20;
}
} // namespace

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorViewStyle style)
    : View(gfx::Rect{0, 0, styleSize(style), styleSize(style)}), style_(style), color_(styleColor(style)) {
    setOpaque(false);
    setUserInteractionEnabled(false);
    setHidden(true);
}

ActivityIndicatorView::~ActivityIndicatorView() {
    // The pending callback captures this, so it must be cancelled before the view goes.
    unschedule();
}

void ActivityIndicatorView::setActivityIndicatorViewStyle(ActivityIndicatorViewStyle style) {
    style_ = style;
    // Replaces any colour given through setColor.
    color_ = styleColor(style);
    const gfx::Point c = center();
    setBounds({0, 0, styleSize(style), styleSize(style)});
    setCenter(c);
    setNeedsDisplay();
}

void ActivityIndicatorView::setHidesWhenStopped(bool on) {
    hidesWhenStopped_ = on;
    if (!animating_) setHidden(on);
}

void ActivityIndicatorView::startAnimating() {
    if (animating_) return;
    animating_ = true;
    setHidden(false);
    if (window()) schedule();
}

void ActivityIndicatorView::stopAnimating() {
    if (!animating_) return;
    animating_ = false;
    unschedule();
    if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicatorView::didMoveToWindow() {
    // Only a spinner on screen keeps a timer.
    if (animating_ && window())
        schedule();
    else
        unschedule();
}

void ActivityIndicatorView::schedule() {
    if (timer_ != 0) return;
    timer_ = foundation::RunLoop::main().schedule(kStep, [this] {
        // Cleared before tick, because schedule returns early while timer_ is non-zero and the
        // spinner would stop after one step.
        timer_ = 0;
        tick();
    });
}

void ActivityIndicatorView::unschedule() {
    if (timer_ == 0) return;
    foundation::RunLoop::main().cancel(timer_);
    timer_ = 0;
}

void ActivityIndicatorView::tick() {
    step_ = (step_ + 1) % 12;
    setNeedsDisplay();
    if (animating_ && window()) schedule();
}

void ActivityIndicatorView::drawRect(gfx::Context& ctx, const gfx::Rect& rect) {
    const gfx::Rect b = bounds();
    const double r = std::min(b.width(), b.height()) / 2;
    ctx.saveGState();
    ctx.setLineCap(gfx::LineCap::Round);
    ctx.setLineWidth(r * 0.22);
    for (int i = 0; i < 12; ++i) {
        // Spoke 0 points straight up and the others follow at 30 degree intervals.
        const double a = i * 3.14159265358979 / 6 - 3.14159265358979 / 2;
        // Steps since the spoke was brightest; adding 12 keeps the remainder from going negative.
        // At step 3, spoke 3 has age 0 and full alpha, spoke 2 has 12/13, and spoke 4 has age 11
        // and 2/13.
        const int age = (step_ - i + 12) % 12;
        ctx.setStrokeColor(color_.withAlpha(color_.a * (1.0 - age / 13.0)));
        ctx.strokeLine({b.midX() + std::cos(a) * r * 0.5, b.midY() + std::sin(a) * r * 0.5},
                       {b.midX() + std::cos(a) * r * 0.88, b.midY() + std::sin(a) * r * 0.88});
    }
    ctx.restoreGState();
}

} // namespace ui
