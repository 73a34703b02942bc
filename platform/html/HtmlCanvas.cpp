/*
 * Turns the layout engine's drawing calls into cairo and gfx drawing while keeping their order.
 * text() mostly just gathers glyphs and decoration lines in run_ and lines_; flush() paints them
 * together, and the other calls that draw or change the clip run it before they touch the context.
 * A change of font or colour flushes too, so what is gathered at one time shares runFont_ and
 * runColor_. Clips are saves and restores of the context's state counted in clipDepth_; finish(),
 * which the destructor runs, closes the rest, so the context has to outlive the canvas.
 */
#include "html/HtmlCanvas.h"

#include <algorithm>

#include "gfx/Context.h"
#include "html/HtmlFont.h"

namespace html {

namespace {

bool isVisible(const litehtml::border& b) {
    return b.width > 0 && b.style != litehtml::border_style_none &&
           b.style != litehtml::border_style_hidden && b.color.alpha > 0;
}

bool sameBorder(const litehtml::border& a, const litehtml::border& b) {
    return a.width == b.width && a.style == b.style && a.color.red == b.color.red &&
           a.color.green == b.color.green && a.color.blue == b.color.blue && a.color.alpha == b.color.alpha;
}

bool hasRadius(const litehtml::border_radiuses& r) {
    return r.top_left_x > 0 || r.top_left_y > 0 || r.top_right_x > 0 || r.top_right_y > 0 ||
           r.bottom_right_x > 0 || r.bottom_right_y > 0 || r.bottom_left_x > 0 || r.bottom_left_y > 0;
}

gfx::Rect rectOf(const litehtml::position& p) {
    return gfx::Rect(p.x, p.y, p.width, p.height);
}

} // namespace

HtmlCanvas::HtmlCanvas(gfx::Context& ctx) : ctx_(ctx) {}

HtmlCanvas::~HtmlCanvas() {
    finish();
}

// Glyphs go first and the lines over them, with the context's alpha as it stands now, not as it
// was when the words came in. runFont_ stays set afterwards, so the next word of that font and
// colour needs no flush. It is a bare pointer: the font must live until its run is shown.
void HtmlCanvas::flush() {
    if (run_.empty() && lines_.empty()) return;
    const gfx::Color c = runColor_;
    const double alpha = ctx_.alpha();
    ctx_.paint([&](cairo_t* cr) {
        cairo_save(cr);
        // A path left over on the cairo context would otherwise be filled along with the lines'
        // rectangles.
        cairo_new_path(cr);
        cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
        if (!run_.empty() && runFont_ && runFont_->scaledFont()) {
            cairo_set_scaled_font(cr, runFont_->scaledFont());
            cairo_show_glyphs(cr, run_.data(), int(run_.size()));
        }
        for (const Line& line : lines_)
            cairo_rectangle(cr, line.x, line.y, line.width, line.thickness);
        if (!lines_.empty()) cairo_fill(cr);
        cairo_restore(cr);
    });
    run_.clear();
    lines_.clear();
}

void HtmlCanvas::text(HtmlFont& font, std::string_view word, litehtml::web_color color,
                      const litehtml::position& pos) {
    const gfx::Color c = colorOf(color);
    if (c.isClear() || word.empty()) return;
    if (&font != runFont_ || !(c == runColor_)) {
        flush();
        runFont_ = &font;
        runColor_ = c;
    }
    // The baseline lies the font's descent above the bottom of the word's box: with y 10, height
    // 20 and descent 4 it is 30 - 4 = 26.
    const double baseline = pos.bottom() - font.descent();
    if (!font.appendGlyphs(word, pos.x, baseline, run_)) {
        // The font did not add this word to the run, so it is drawn at once, after the words
        // gathered before it. Its decoration lines are still gathered below and come with the next
        // flush.
        flush();
        const double alpha = ctx_.alpha();
        ctx_.paint([&](cairo_t* cr) {
            cairo_save(cr);
            cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
            font.drawWithLayout(cr, word, pos.x, baseline);
            cairo_restore(cr);
        });
    }
    const unsigned decoration = font.decoration();
    if (decoration == litehtml::font_decoration_none) return;
    const double width = font.width(word);
    const double thickness = font.lineThickness();
    if (decoration & litehtml::font_decoration_underline)
        lines_.push_back({double(pos.x), baseline + font.underlinePosition(), width, thickness});
    if (decoration & litehtml::font_decoration_linethrough)
        lines_.push_back({double(pos.x), baseline - font.strikethroughPosition(), width, thickness});
    if (decoration & litehtml::font_decoration_overline)
        lines_.push_back({double(pos.x), double(pos.y), width, thickness});
}

void HtmlCanvas::addBoxPath(const litehtml::position& box, const litehtml::border_radiuses& r) {
    if (!hasRadius(r)) {
        ctx_.addRect(rectOf(box));
        return;
    }
    // Each corner an elliptical quarter, as a Bezier curve (k: the usual
    // control distance for a quarter circle). Radii never pass half a side.
    const double x0 = box.x, y0 = box.y, x1 = box.right(), y1 = box.bottom();
    // Limiting each radius to half its side keeps two corners from overlapping: a 100 by 40 box
    // with radius 30 all round gets 30 across and 20 down.
    const double hw = box.width / 2.0, hh = box.height / 2.0;
    const auto rx = [&](int v) { return std::min(double(v), hw); };
    const auto ry = [&](int v) { return std::min(double(v), hh); };
    const double k = 0.5523;
    const double tlx = rx(r.top_left_x), tly = ry(r.top_left_y);
    const double trx = rx(r.top_right_x), try_ = ry(r.top_right_y);
    const double brx = rx(r.bottom_right_x), bry = ry(r.bottom_right_y);
    const double blx = rx(r.bottom_left_x), bly = ry(r.bottom_left_y);
    ctx_.moveTo(x0 + tlx, y0);
    ctx_.addLineTo(x1 - trx, y0);
    ctx_.addCurveTo(x1 - trx + trx * k, y0, x1, y0 + try_ - try_ * k, x1, y0 + try_);
    ctx_.addLineTo(x1, y1 - bry);
    ctx_.addCurveTo(x1, y1 - bry + bry * k, x1 - brx + brx * k, y1, x1 - brx, y1);
    ctx_.addLineTo(x0 + blx, y1);
    ctx_.addCurveTo(x0 + blx - blx * k, y1, x0, y1 - bly + bly * k, x0, y1 - bly);
    ctx_.addLineTo(x0, y0 + tly);
    ctx_.addCurveTo(x0, y0 + tly - tly * k, x0 + tlx - tlx * k, y0, x0 + tlx, y0);
    ctx_.closePath();
}

void HtmlCanvas::background(const litehtml::background_paint& bg, const gfx::ImagePtr& image) {
    flush();
    if (bg.color.alpha > 0 && bg.clip_box.width > 0 && bg.clip_box.height > 0) {
        ctx_.setFillColor(colorOf(bg.color));
        ctx_.beginPath();
        addBoxPath(bg.clip_box, bg.border_radius);
        ctx_.fillPath();
    }
    if (image && !bg.image.empty()) drawImageLayer(bg, *image);
}

void HtmlCanvas::drawImageLayer(const litehtml::background_paint& bg, const gfx::Image& image) {
    const double w = bg.image_size.width, h = bg.image_size.height;
    if (w <= 0 || h <= 0 || image.pixelWidth() <= 0 || image.pixelHeight() <= 0) return;
    const double px = bg.position_x, py = bg.position_y; // absolute, like the boxes
    const litehtml::position& clip = bg.clip_box;
    gfx::Rect area;
    // Where the picture may show before clipping: one tile, a row of tile height, a column of tile
    // width or, by default, the whole clip box.
    switch (bg.repeat) {
    case litehtml::background_repeat_no_repeat:
        area = gfx::Rect(px, py, w, h);
        break;
    case litehtml::background_repeat_repeat_x:
        area = gfx::Rect(clip.x, py, clip.width, h);
        break;
    case litehtml::background_repeat_repeat_y:
        area = gfx::Rect(px, clip.y, w, clip.height);
        break;
    default:
        area = rectOf(clip);
        break;
    }
    area = area.intersection(rectOf(clip));
    if (area.isEmpty()) return;
    ctx_.saveGState();
    ctx_.beginPath();
    addBoxPath(clip, bg.border_radius);
    ctx_.clip();
    const double alpha = ctx_.alpha();
    const bool repeats = bg.repeat != litehtml::background_repeat_no_repeat;
    ctx_.paint(
        [&](cairo_t* cr) {
            cairo_save(cr);
            cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image.nativeSurface());
            cairo_matrix_t m;
            // The pattern matrix maps page coordinates to image pixels: (px, py) is moved to the
            // origin first and the scale follows. With a picture 200 pixels wide drawn 100 wide at
            // px 10, x = 60 reads pixel (60 - 10) * 2 = 100.
            cairo_matrix_init_scale(&m, image.pixelWidth() / w, image.pixelHeight() / h);
            cairo_matrix_translate(&m, -px, -py);
            cairo_pattern_set_matrix(pattern, &m);
            // Cairo repeats in both directions; it is the one-tile height or width of the area
            // that holds repeat-x and repeat-y to a single row or column.
            cairo_pattern_set_extend(pattern, repeats ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_NONE);
            cairo_set_source(cr, pattern);
            cairo_new_path(cr);
            cairo_rectangle(cr, area.x(), area.y(), area.width(), area.height());
            cairo_clip(cr);
            cairo_paint_with_alpha(cr, alpha);
            cairo_pattern_destroy(pattern);
            cairo_restore(cr);
        },
        area);
    ctx_.restoreGState();
}

void HtmlCanvas::borders(const litehtml::borders& b, const litehtml::position& box) {
    const bool any = isVisible(b.left) || isVisible(b.top) || isVisible(b.right) || isVisible(b.bottom);
    if (!any) return;
    flush();
    // Comparing left with the other three covers all pairs. Equal sides are stroked as one
    // outline, which is where dashes, dots and rounded corners are handled; sides that differ are
    // filled one by one.
    if (sameBorder(b.left, b.top) && sameBorder(b.left, b.right) && sameBorder(b.left, b.bottom)) {
        uniformBorder(b.left, b, box);
        return;
    }
    for (int side = 0; side < 4; ++side)
        borderSide(side, b, box);
}

void HtmlCanvas::uniformBorder(const litehtml::border& side, const litehtml::borders& all,
                               const litehtml::position& box) {
    const double w = side.width;
    ctx_.saveGState();
    ctx_.setStrokeColor(colorOf(side.color));
    ctx_.setLineWidth(w);
    if (side.style == litehtml::border_style_dotted)
        ctx_.setLineDash(0, {w, w});
    else if (side.style == litehtml::border_style_dashed)
        ctx_.setLineDash(0, {3 * w, 3 * w});
    // The stroke runs along the middle of the border.
    litehtml::border_radiuses inner = all.radius;
    // Boxes and radii are in whole pixels, so the rounded case insets by a whole number: width 4
    // gives 2, and a box 100 wide a path 96 wide whose stroke covers the outer 4. The radii shrink
    // along with the box so that the corners still fit the border.
    const int half = int(w / 2);
    litehtml::margins inset;
    inset.left = inset.right = inset.top = inset.bottom = half;
    inner -= inset;
    ctx_.beginPath();
    if (!hasRadius(all.radius)) {
        ctx_.addRect(gfx::Rect(box.x + w / 2, box.y + w / 2, box.width - w, box.height - w));
    } else {
        litehtml::position middle(box.x + half, box.y + half, box.width - 2 * half, box.height - 2 * half);
        addBoxPath(middle, inner);
    }
    ctx_.strokePath();
    ctx_.restoreGState();
}

void HtmlCanvas::borderSide(int side, const litehtml::borders& b, const litehtml::position& box) {
    const litehtml::border* sides[4] = {&b.top, &b.right, &b.bottom, &b.left};
    const litehtml::border& s = *sides[side];
    if (!isVisible(s)) return;
    const double x0 = box.x, y0 = box.y, x1 = box.right(), y1 = box.bottom();
    // A neighbour that is not drawn counts as width 0, so this side runs square to that corner. In
    // a box 100 wide from (0, 0), with top 4, left 10 and no right border, the top side is (0, 0),
    // (100, 0), (100, 4), (10, 4).
    const double l = isVisible(b.left) ? b.left.width : 0, r = isVisible(b.right) ? b.right.width : 0;
    const double t = isVisible(b.top) ? b.top.width : 0, bo = isVisible(b.bottom) ? b.bottom.width : 0;
    // Each side a trapezoid, mitred where it meets its neighbours.
    std::vector<gfx::Point> points;
    switch (side) {
    case 0:
        points = {{x0, y0}, {x1, y0}, {x1 - r, y0 + t}, {x0 + l, y0 + t}};
        break;
    case 1:
        points = {{x1, y0}, {x1, y1}, {x1 - r, y1 - bo}, {x1 - r, y0 + t}};
        break;
    case 2:
        points = {{x1, y1}, {x0, y1}, {x0 + l, y1 - bo}, {x1 - r, y1 - bo}};
        break;
    default:
        points = {{x0, y1}, {x0, y0}, {x0 + l, y0 + t}, {x0 + l, y1 - bo}};
        break;
    }
    ctx_.setFillColor(colorOf(s.color));
    ctx_.beginPath();
    ctx_.addLines(points);
    ctx_.closePath();
    ctx_.fillPath();
}

void HtmlCanvas::listMarker(const litehtml::list_marker& marker, const gfx::ImagePtr& image) {
    flush();
    const gfx::Rect r = rectOf(marker.pos);
    if (r.isEmpty()) return;
    if (image) {
        ctx_.drawImage(*image, r);
        return;
    }
    const gfx::Color c = colorOf(marker.color);
    switch (marker.marker_type) {
    case litehtml::list_style_type_circle:
        ctx_.saveGState();
        ctx_.setStrokeColor(c);
        ctx_.setLineWidth(1);
        // Half a pixel in, the stroke, one pixel wide, stays inside the marker's box.
        ctx_.strokeEllipseInRect(r.insetBy(0.5, 0.5));
        ctx_.restoreGState();
        break;
    case litehtml::list_style_type_disc:
        ctx_.setFillColor(c);
        ctx_.fillEllipseInRect(r);
        break;
    case litehtml::list_style_type_square:
        ctx_.setFillColor(c);
        ctx_.fillRect(r);
        break;
    default: // numbered markers are drawn as text by the engine
        break;
    }
}

void HtmlCanvas::pushClip(const litehtml::position& pos, const litehtml::border_radiuses& radii, bool validX,
                          bool validY) {
    // Words gathered so far belong outside the new clip and must be shown while the old one still
    // holds.
    flush();
    ctx_.saveGState();
    ++clipDepth_;
    // An axis without a valid clip is opened to 2^24 pixels on either side of 0, in effect
    // unbounded, and its width of 2^25 still fits an int. The radii are then dropped, as the
    // corners would lie far away.
    constexpr int kFar = 1 << 24;
    litehtml::position box = pos;
    if (!validX) {
        box.x = -kFar;
        box.width = 2 * kFar;
    }
    if (!validY) {
        box.y = -kFar;
        box.height = 2 * kFar;
    }
    ctx_.beginPath();
    addBoxPath(box, validX && validY ? radii : litehtml::border_radiuses());
    ctx_.clip();
}

void HtmlCanvas::popClip() {
    // Words gathered inside the clip need it still in force.
    flush();
    // A pop without a push must not restore a state that was saved outside this canvas.
    if (clipDepth_ == 0) return;
    --clipDepth_;
    ctx_.restoreGState();
}

void HtmlCanvas::finish() {
    flush();
    while (clipDepth_ > 0)
        popClip();
}

} // namespace html
