/*
 * Renders a view once into a bitmap and afterwards paints only that bitmap, so later changes to
 * the view don't show.
 */
#include "ui/SnapshotView.h"

#include "gfx/Surface.h" // before Context.h, which names PixelFormat
#include "gfx/Context.h"
#include "ui/Renderer.h"

namespace ui {

SnapshotView::SnapshotView(const gfx::Rect& frame) : View(frame) {
    setUserInteractionEnabled(false);
    setOpaque(false);
}

SnapshotView::~SnapshotView() = default;

std::shared_ptr<SnapshotView> SnapshotView::of(View& view, double scale) {
    const gfx::Rect frame = view.frame();
    // Anything under one point in either direction counts as having no area.
    if (frame.width() < 1 || frame.height() < 1) return nullptr;
    auto snapshot = View::create<SnapshotView>(frame);
    snapshot->picture_ = std::make_shared<gfx::BitmapContext>(frame.size, scale);
    gfx::Context& ctx = *snapshot->picture_;
    ctx.saveGState();
    // Renderer::drawView paints in the superview's coordinates.
    ctx.translate(-frame.x(), -frame.y());
    Renderer::drawView(view, ctx, frame);
    ctx.restoreGState();
    return snapshot;
}

void SnapshotView::drawRect(gfx::Context& ctx, const gfx::Rect&) {
    // The picture is set only by of(), so a view constructed directly paints nothing.
    if (!picture_) return;
    ctx.drawSurface(static_cast<gfx::Context&>(*picture_).surface(), bounds().origin);
}

} // namespace ui
