#pragma once

#include <memory>
#include <string>
#include <vector>

#include "gfx/Geometry.h"

namespace gfx {
class Context;
class Surface;
} // namespace gfx

namespace ui {

class View;
class Window;

// Paints a window's view tree onto a surface at scale 2 (one point, two
// pixels): for each view its shadow, background (colour or pattern, with
// rounded corners), its own drawRect(), its subviews (clipped when the view
// clips) and its border, with the view's alpha.
//
// render() repaints only the areas the window collected since the last call
// (merged), after laying the tree out; the first call paints everything. The
// status bar's clock is the renderer's own: when the minute it shows has
// passed, render() repaints the bar's strip, whether or not anything else
// changed.
class Renderer {
public:
    explicit Renderer(Window& window, double scale = 2);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Lays out and repaints what changed. Returns the areas painted (window
    // coordinates); empty when nothing changed.
    std::vector<gfx::Rect> render();
    // Lays out and repaints the whole window.
    void renderAll();

    gfx::Surface& surface();
    // Renders what changed, then writes the surface as PNG.
    bool writePng(const std::string& path, std::string* error = nullptr);

    // Whether to paint a status bar strip over the top 20 points while the
    // application shows one (on by default).
    void setDrawsStatusBar(bool on) { drawsStatusBar_ = on; }

    // Paints view (and its subtree) into ctx, whose user space is the
    // coordinate space of view's superview; only what meets clip (in the
    // same space) is painted.
    static void drawView(View& view, gfx::Context& ctx, const gfx::Rect& clip);

private:
    Window& window_;
    double scale_;
    std::unique_ptr<gfx::Surface> surface_;
    std::unique_ptr<gfx::Context> context_;
    bool painted_ = false;
    bool drawsStatusBar_ = true;
    // The time the status bar shows (and, in a frame, the one it is drawn
    // with, so that a strip painted in parts never mixes two minutes).
    std::string clockText_;

    static void drawTree(View& view, gfx::Context& ctx, const gfx::Rect& clip, double parentAlpha);
    // A view that keeps its drawing: from its picture, made anew when gone.
    static void drawKept(View& view, gfx::Context& ctx);
    void ensureSurface();
    bool showsStatusBar() const;
    // Reads the clock; when the bar shows another minute, its strip is
    // marked for repainting.
    void updateClock();
    void paint(const gfx::Rect& area);
    void drawStatusBar(gfx::Context& ctx);
};

} // namespace ui
