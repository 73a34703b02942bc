#pragma once

#include <litehtml/litehtml.h>

#include <cairo.h>

#include <vector>

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "gfx/Image.h"

namespace gfx {
class Context;
}

namespace html {

class HtmlFont;

// One drawing pass of a page onto a gfx context (the layout engine's "device
// context"). Words of one font and colour that follow each other are
// gathered into one glyph run and shown at once; anything else that draws
// first shows what was gathered, so the page's painting order holds.
// finish() shows the rest.
class HtmlCanvas {
public:
    explicit HtmlCanvas(gfx::Context& ctx);
    ~HtmlCanvas();
    HtmlCanvas(const HtmlCanvas&) = delete;
    HtmlCanvas& operator=(const HtmlCanvas&) = delete;

    gfx::Context& context() const { return ctx_; }

    void text(HtmlFont& font, std::string_view word, litehtml::web_color color,
              const litehtml::position& pos);
    void background(const litehtml::background_paint& bg, const gfx::ImagePtr& image);
    void borders(const litehtml::borders& borders, const litehtml::position& box);
    void listMarker(const litehtml::list_marker& marker, const gfx::ImagePtr& image);
    void pushClip(const litehtml::position& pos, const litehtml::border_radiuses& radii, bool validX,
                  bool validY);
    void popClip();
    // Shows what is gathered and closes any clip left open.
    void finish();

    static gfx::Color colorOf(litehtml::web_color c) {
        return gfx::Color::rgb255(c.red, c.green, c.blue, c.alpha / 255.0);
    }

private:
    struct Line {
        double x, y, width, thickness;
    };

    gfx::Context& ctx_;
    HtmlFont* runFont_ = nullptr;
    gfx::Color runColor_;
    std::vector<cairo_glyph_t> run_;
    std::vector<Line> lines_;
    int clipDepth_ = 0;

    void flush();
    // The rounded outline of a box (per-corner radii, elliptical allowed).
    void addBoxPath(const litehtml::position& box, const litehtml::border_radiuses& r);
    void drawImageLayer(const litehtml::background_paint& bg, const gfx::Image& image);
    void uniformBorder(const litehtml::border& side, const litehtml::borders& all,
                       const litehtml::position& box);
    void borderSide(int side, const litehtml::borders& all, const litehtml::position& box);
};

} // namespace html
