#pragma once

#include <memory>

#include "ui/View.h"

namespace gfx {
class BitmapContext;
}

namespace ui {

// A picture of a view as it was drawn, standing in for it while it moves
// off the screen after the view itself has gone (a page popped or pushed
// over, a sheet dismissed). It takes no touches.
class SnapshotView : public View {
public:
    // The picture of view (with its subviews) at the renderer's scale, in
    // view's frame; null when view has no area.
    static std::shared_ptr<SnapshotView> of(View& view, double scale = 2);

    explicit SnapshotView(const gfx::Rect& frame);
    ~SnapshotView() override;

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    std::shared_ptr<gfx::BitmapContext> picture_;
};

} // namespace ui
