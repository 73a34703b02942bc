/*
 * Paints a progress bar of fixed height: a track, a fill sized by progress_, then an outline over
 * both. setProgress asks for a repaint only when the clamped value really changes.
 */
#include "ui/ProgressView.h"

#include <algorithm>
#include <cmath>

#include "gfx/Context.h"
#include "gfx/Surface.h" // before Context.h, which names PixelFormat

namespace ui {

ProgressView::ProgressView(ProgressViewStyle style) : View(gfx::Rect{0, 0, 150, kHeight}), style_(style) {
    setOpaque(false);
}

ProgressView::ProgressView(const gfx::Rect& frame) : View(frame) {
    setOpaque(false);
    // View's constructor took the frame's own height; this class's setFrame puts kHeight in its
    // place.
    setFrame(frame);
}

void ProgressView::setFrame(const gfx::Rect& frame) {
    // A progress bar keeps its own height.
    View::setFrame({frame.x(), frame.y(), frame.width(), kHeight});
}

void ProgressView::setProgress(double progress, bool) {
    if (!std::isfinite(progress)) return;
    progress = std::clamp(progress, 0.0, 1.0);
    if (progress == progress_) return;
    progress_ = progress;
    setNeedsDisplay();
}

void ProgressView::drawRect(gfx::Context& ctx, const gfx::Rect& rect) {
    // Half a unit in from the edge, so the 1-wide outline stays inside the bounds.
    const gfx::Rect b = bounds().insetBy(0.5, 0.5);
    const double r = b.height() / 2;
    const gfx::Color track = trackTint_.value_or(style_ == ProgressViewStyle::Bar ? gfx::Color::white(0.35)
                                                                                  : gfx::Color::white(0.92));
    const gfx::Color fill = progressTint_.value_or(gfx::Color::rgb255(0, 122, 230));
    ctx.beginPath();
    ctx.addRoundedRect(b, r);
    ctx.setFillColor(track);
    ctx.fillPath();
    if (progress_ > 0) {
        // Never narrower than it is high, which keeps the ends round: at 150 wide, 0.01 gives
        // 1.49, raised to 8.
        const gfx::Rect f{b.x(), b.y(), std::max(b.height(), b.width() * progress_), b.height()};
        ctx.beginPath();
        ctx.addRoundedRect(f, r);
        ctx.setFillColor(fill);
        ctx.fillPath();
    }
    ctx.beginPath();
    ctx.addRoundedRect(b, r);
    ctx.setLineWidth(1);
    ctx.setStrokeColor(gfx::Color::black().withAlpha(0.25));
    ctx.strokePath();
}

} // namespace ui
