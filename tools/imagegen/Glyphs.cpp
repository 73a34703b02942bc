/*
 * Draws a named icon by looking the name up in a table of small drawing functions. drawGlyph sets
 * colour, line width, caps and joins once, then hands the chosen function a Pen, which turns unit
 * coordinates into positions in the target box. The glyph functions count on that prepared state
 * and set none of it themselves. The state is saved before and restored after, so the caller's
 * context settings survive the call.
 */
#include "Glyphs.h"

#include <cmath>
#include <functional>
#include <map>

#include "gfx/Text.h"

using namespace gfx;

namespace {

// Drawing in a unit box: (0, 0) top-left, (1, 1) bottom-right.
struct Pen {
    Context& ctx;
    Rect box;
    Color color;

    // Maps a unit point into the box: with a box at (10, 20) of 40 by 40, p(0.5, 0.25) gives (30,
    // 30).
    Point p(double x, double y) const { return {box.x() + x * box.width(), box.y() + y * box.height()}; }
    // Lengths scale by the width alone, so circles stay round, but in a box that is not square
    // they no longer match the positions from p.
    double s(double v) const { return v * box.width(); }
    void line(double x0, double y0, double x1, double y1) const { ctx.strokeLine(p(x0, y0), p(x1, y1)); }
    // Takes points in unit coordinates and joins them in order. A filled shape gets no outline,
    // since fill replaces the stroke.
    void poly(std::initializer_list<Point> pts, bool close, bool fill = false) const {
        bool first = true;
        for (Point q : pts) {
            const Point d = p(q.x, q.y);
            if (first)
                ctx.moveTo(d.x, d.y);
            else
                ctx.addLineTo(d.x, d.y);
            first = false;
        }
        // Closing joins the last point to the first, so that corner gets a line join instead of
        // two loose ends.
        if (close) ctx.closePath();
        if (fill)
            ctx.fillPath();
        else
            ctx.strokePath();
    }
    // The corner radius r is a fraction of the box width, like w and h; 0 leaves the corners
    // square.
    void rect(double x, double y, double w, double h, bool fill = false, double r = 0) const {
        const Rect rr(p(x, y), Size{s(w), s(h)});
        ctx.addRoundedRect(rr, s(r));
        if (fill)
            ctx.fillPath();
        else
            ctx.strokePath();
    }
    void circle(double cx, double cy, double r, bool fill = false) const {
        const Point c = p(cx, cy);
        // The ellipse call wants a bounding square: centre 0.5 and radius 0.38 in a 100-point box
        // at the origin give a square from 12 to 88.
        ctx.addEllipseInRect({c.x - s(r), c.y - s(r), s(2 * r), s(2 * r)});
        if (fill)
            ctx.fillPath();
        else
            ctx.strokePath();
    }
    // Angles are in radians, and y grows downwards, so an arc from pi to 2 pi runs from the left
    // over the top to the right.
    void arc(double cx, double cy, double r, double a0, double a1) const {
        const Point c = p(cx, cy);
        // Starts a fresh path, so that nothing left from an earlier shape is stroked with the arc.
        ctx.beginPath();
        ctx.addArc(c.x, c.y, s(r), a0, a1, true);
        ctx.strokePath();
    }
};

using GlyphFn = std::function<void(const Pen&)>;

// The table is built on the first call and kept for the life of the program, so references and
// iterators into it stay valid.
const std::map<std::string, GlyphFn>& glyphs() {
    static const std::map<std::string, GlyphFn> table = {
        {"star",
         [](const Pen& g) {
             Path path;
             for (int i = 0; i < 10; ++i) {
                 // Ten corners, 36 degrees apart, start straight up and alternate between outer
                 // radius 0.42 and inner radius 0.19. Corner 0 lands at (0.5, 0.11), corner 1 at
                 // about (0.61, 0.38). The centre sits at 0.53 because the lowest points reach
                 // only to about 0.87, which keeps the star near the middle.
                 const double a = -M_PI / 2 + i * M_PI / 5, r = i % 2 ? 0.19 : 0.42;
                 const Point q = g.p(0.5 + r * std::cos(a), 0.53 + r * std::sin(a));
                 if (i == 0)
                     path.moveTo(q.x, q.y);
                 else
                     path.addLineTo(q.x, q.y);
             }
             path.closePath();
             g.ctx.addPath(path);
             g.ctx.strokePath();
         }},
        {"list",
         [](const Pen& g) {
             for (double y : {0.28, 0.5, 0.72}) {
                 g.circle(0.2, y, 0.04, true);
                 g.line(0.32, y, 0.82, y);
             }
         }},
        {"chart",
         [](const Pen& g) {
             // The axes are one open line, so their corner is a proper join; the curve is a second
             // path.
             g.poly({{0.15, 0.15}, {0.15, 0.85}, {0.88, 0.85}}, false);
             g.poly({{0.22, 0.7}, {0.42, 0.45}, {0.58, 0.58}, {0.85, 0.25}}, false);
         }},
        {"bag",
         [](const Pen& g) {
             g.rect(0.18, 0.35, 0.64, 0.5, false, 0.06);
             // The handle's half circle ends at y 0.35, exactly on the top edge of the bag, and
             // rises to 0.2.
             g.arc(0.5, 0.35, 0.15, M_PI, 2 * M_PI);
         }},
        {"gear",
         [](const Pen& g) {
             g.circle(0.5, 0.5, 0.24);
             g.circle(0.5, 0.5, 0.08);
             for (int i = 0; i < 8; ++i) {
                 const double a = i * M_PI / 4;
                 // The teeth start on the rim at radius 0.24 and end at 0.38; the first runs from
                 // (0.74, 0.5) to (0.88, 0.5).
                 g.line(0.5 + 0.24 * std::cos(a), 0.5 + 0.24 * std::sin(a), 0.5 + 0.38 * std::cos(a),
                        0.5 + 0.38 * std::sin(a));
             }
         }},
        {"info",
         [](const Pen& g) {
             g.circle(0.5, 0.5, 0.38);
             g.circle(0.5, 0.32, 0.04, true);
             g.line(0.5, 0.45, 0.5, 0.72);
         }},
        {"user",
         [](const Pen& g) {
             g.circle(0.5, 0.34, 0.16);
             // Only the upper half of this circle is drawn. Its top is at 0.56, which leaves a gap
             // of 0.06 below the head.
             g.arc(0.5, 0.88, 0.32, M_PI, 2 * M_PI);
         }},
        {"pulse",
         [](const Pen& g) {
             g.poly({{0.1, 0.55}, {0.3, 0.55}, {0.4, 0.25}, {0.55, 0.8}, {0.65, 0.45}, {0.9, 0.45}}, false);
         }},
        {"grid",
         [](const Pen& g) {
             for (double x : {0.16, 0.54})
                 for (double y : {0.16, 0.54})
                     g.rect(x, y, 0.3, 0.3, false, 0.04);
         }},
        {"globe",
         [](const Pen& g) {
             g.circle(0.5, 0.5, 0.36);
             g.line(0.14, 0.5, 0.86, 0.5);
             // The meridian is an ellipse, which Pen::circle cannot draw, so it goes to the
             // context directly. It spans y 0.14 to 0.86 and thus touches the outer circle at both
             // poles.
             g.ctx.addEllipseInRect({g.p(0.34, 0.14), Size{g.s(0.32), g.s(0.72)}});
             g.ctx.strokePath();
         }},
        {"pin",
         [](const Pen& g) {
             // The filled triangle and the filled disc overlap and read as one drop with its tip
             // at y 0.9.
             g.poly({{0.5, 0.9}, {0.25, 0.5}, {0.75, 0.5}}, true, true);
             g.circle(0.5, 0.4, 0.25, true);
         }},
        {"plus",
         [](const Pen& g) {
             g.line(0.5, 0.22, 0.5, 0.78);
             g.line(0.22, 0.5, 0.78, 0.5);
         }},
        {"minus", [](const Pen& g) { g.line(0.22, 0.5, 0.78, 0.5); }},
        {"search",
         [](const Pen& g) {
             g.circle(0.43, 0.43, 0.22);
             // The handle starts about 0.24 from the lens centre, just past the 0.22 rim; the
             // stroke width closes the small gap.
             g.line(0.6, 0.6, 0.82, 0.82);
         }},
        {"back",
         [](const Pen& g) {
             g.poly({{0.62, 0.2}, {0.32, 0.5}, {0.62, 0.8}}, false);
         }},
        {"close",
         [](const Pen& g) {
             g.line(0.28, 0.28, 0.72, 0.72);
             g.line(0.72, 0.28, 0.28, 0.72);
         }},
        {"phone",
         [](const Pen& g) {
             g.rect(0.32, 0.14, 0.36, 0.72, false, 0.06);
             g.line(0.45, 0.76, 0.55, 0.76);
         }},
        {"doc",
         [](const Pen& g) {
             g.poly({{0.25, 0.12}, {0.6, 0.12}, {0.75, 0.27}, {0.75, 0.88}, {0.25, 0.88}}, true);
             for (double y : {0.42, 0.57, 0.72})
                 g.line(0.35, y, 0.65, y);
         }},
        {"candle",
         [](const Pen& g) {
             g.line(0.32, 0.15, 0.32, 0.85);
             // With a single colour to draw in, the two candles differ by fill: this one is solid,
             // the second is an outline with its wick showing through.
             g.rect(0.24, 0.3, 0.16, 0.35, true);
             g.line(0.68, 0.2, 0.68, 0.8);
             g.rect(0.6, 0.4, 0.16, 0.25);
         }},
        {"clock",
         [](const Pen& g) {
             g.circle(0.5, 0.5, 0.36);
             g.poly({{0.5, 0.28}, {0.5, 0.5}, {0.66, 0.6}}, false);
         }},
        {"dots",
         [](const Pen& g) {
             for (double x : {0.25, 0.5, 0.75})
                 g.circle(x, 0.5, 0.06, true);
         }},
        {"check",
         [](const Pen& g) {
             g.poly({{0.22, 0.52}, {0.42, 0.72}, {0.8, 0.3}}, false);
         }},
        {"del",
         [](const Pen& g) {
             g.poly({{0.12, 0.5}, {0.32, 0.25}, {0.88, 0.25}, {0.88, 0.75}, {0.32, 0.75}}, true);
             g.line(0.48, 0.38, 0.7, 0.62);
             g.line(0.7, 0.38, 0.48, 0.62);
         }},
        {"refresh",
         [](const Pen& g) {
             // Three quarters of a circle, from the top clockwise to the left side; the arrow head
             // sits at the starting end.
             g.arc(0.5, 0.5, 0.3, -M_PI / 2, M_PI);
             g.poly({{0.5, 0.1}, {0.62, 0.2}, {0.5, 0.3}}, false);
         }},
        {"save",
         [](const Pen& g) {
             g.rect(0.2, 0.18, 0.6, 0.64, false, 0.05);
             g.rect(0.32, 0.18, 0.36, 0.2);
             g.rect(0.3, 0.56, 0.4, 0.26);
         }},
        {"bell",
         [](const Pen& g) {
             // The dome ends at x 0.28 and 0.72 on y 0.45, where the open outline below picks it
             // up.
             g.arc(0.5, 0.45, 0.22, M_PI, 2 * M_PI);
             g.poly({{0.28, 0.45}, {0.28, 0.65}, {0.2, 0.72}, {0.8, 0.72}, {0.72, 0.65}, {0.72, 0.45}},
                    false);
             g.circle(0.5, 0.8, 0.05, true);
         }},
        {"help",
         [](const Pen& g) {
             g.circle(0.5, 0.5, 0.38);
             // Sweeps 252 degrees from the left over the top and ends 72 degrees past the right
             // side, near (0.54, 0.51), just above the stem.
             g.arc(0.5, 0.4, 0.12, M_PI, 2.4 * M_PI);
             g.line(0.5, 0.52, 0.5, 0.6);
             g.circle(0.5, 0.72, 0.035, true);
         }},
        {"layers",
         [](const Pen& g) {
             g.poly({{0.5, 0.2}, {0.85, 0.38}, {0.5, 0.56}, {0.15, 0.38}}, true);
             // The lower sheet is left open: only its front edges show under the upper one.
             g.poly({{0.15, 0.55}, {0.5, 0.73}, {0.85, 0.55}}, false);
         }},
        {"target",
         [](const Pen& g) {
             g.circle(0.5, 0.5, 0.3);
             g.circle(0.5, 0.5, 0.08, true);
             g.line(0.5, 0.08, 0.5, 0.22);
             g.line(0.5, 0.78, 0.5, 0.92);
             g.line(0.08, 0.5, 0.22, 0.5);
             g.line(0.78, 0.5, 0.92, 0.5);
         }},
        {"traffic",
         [](const Pen& g) {
             g.rect(0.34, 0.12, 0.32, 0.76, false, 0.1);
             for (double y : {0.28, 0.5, 0.72})
                 g.circle(0.5, y, 0.07, true);
         }},
        {"map",
         [](const Pen& g) {
             // The bottom edge repeats the top edge 0.64 lower, so the two folds at x 0.37 and
             // 0.63 have equal length.
             g.poly({{0.12, 0.22},
                     {0.37, 0.14},
                     {0.63, 0.22},
                     {0.88, 0.14},
                     {0.88, 0.78},
                     {0.63, 0.86},
                     {0.37, 0.78},
                     {0.12, 0.86}},
                    true);
             g.line(0.37, 0.14, 0.37, 0.78);
             g.line(0.63, 0.22, 0.63, 0.86);
         }},
        {"menu",
         [](const Pen& g) {
             for (double y : {0.3, 0.5, 0.7})
                 g.line(0.22, y, 0.78, y);
         }},
        {"diamond",
         [](const Pen& g) {
             g.poly({{0.3, 0.22}, {0.7, 0.22}, {0.86, 0.4}, {0.5, 0.84}, {0.14, 0.4}}, true);
             g.line(0.14, 0.4, 0.86, 0.4);
         }},
        {"edit",
         [](const Pen& g) {
             g.poly({{0.2, 0.8}, {0.24, 0.62}, {0.66, 0.2}, {0.8, 0.34}, {0.38, 0.76}}, true);
         }},
    };
    return table;
}

} // namespace

bool drawGlyph(Context& ctx, const std::string& glyph, const Rect& box, Color color) {
    const auto& table = glyphs();
    auto it = table.find(glyph);
    // The lookup comes before any change to the context, so an unknown name leaves it as it was.
    if (it == table.end()) return false;
    ctx.saveGState();
    ctx.setStrokeColor(color);
    // Both colours are needed, as glyphs mix strokes with filled dots and shapes.
    ctx.setFillColor(color);
    // The line is 8% of the box width but at least 1: a 32-point box gets 2.56, and below 12.5
    // points the minimum takes over.
    ctx.setLineWidth(std::max(1.0, box.width() * 0.08));
    ctx.setLineCap(LineCap::Round);
    ctx.setLineJoin(LineJoin::Round);
    it->second(Pen{ctx, box, color});
    ctx.restoreGState();
    return true;
}
