#pragma once

#include "ui/View.h"

namespace gfx {
class Context;
}

// Draws the cross-hair of a chart: what the chart's drawCheck paints.
class kpPicCheckDrawer {
public:
    virtual ~kpPicCheckDrawer() = default;
    virtual void drawCheck(gfx::Context& context) = 0;
};

// The transparent overlay laid over a whole chart. It takes no touches (they
// reach the chart below) and repaints on its own, so moving the cross-hair
// does not redraw the chart.
class kpPicCheckView : public ui::View {
public:
    explicit kpPicCheckView(const gfx::Rect& frame = {});

    kpPicCheckDrawer* drawCheckDeledage() const { return drawer_; }
    void setDrawCheckDeledage(kpPicCheckDrawer* drawer) { drawer_ = drawer; }

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    kpPicCheckDrawer* drawer_ = nullptr; // not owned
};
