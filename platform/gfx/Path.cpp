/*
 * Builds a path as a flat list of moves, lines, cubic curves and closes, and answers questions
 * about it. Quadratic curves, arcs and ellipses are reduced to cubics as they are added, so
 * readers of the list handle four operations. The appending methods share the current point, the
 * subpath's start and a flag saying whether a current point exists. Without one, a line or curve
 * first adds a move, so a non-empty list begins with a move.
 */
#include "gfx/Path.h"

#include <cairo.h>

#include <cmath>
#include <limits>

namespace gfx {

void Path::moveTo(double x, double y) {
    elements_.push_back({Op::MoveTo, {{x, y}}});
    current_ = subpathStart_ = {x, y};
    hasCurrent_ = true;
}

void Path::addLineTo(double x, double y) {
    if (!hasCurrent_) {
        moveTo(x, y);
        return;
    }
    elements_.push_back({Op::LineTo, {{x, y}}});
    current_ = {x, y};
}

void Path::addCurveTo(double cp1x, double cp1y, double cp2x, double cp2y, double x, double y) {
    // With no current point the curve starts at its first control point, as cairo's own curves do.
    if (!hasCurrent_) moveTo(cp1x, cp1y);
    elements_.push_back({Op::CurveTo, {{cp1x, cp1y}, {cp2x, cp2y}, {x, y}}});
    current_ = {x, y};
}

void Path::addQuadCurveTo(double cpx, double cpy, double x, double y) {
    if (!hasCurrent_) moveTo(cpx, cpy);
    const Point p0 = current_;
    // A cubic traces the same quadratic when its controls lie two thirds of the way from each end
    // to the single control: from (0,0) over (3,3) to (6,0) they are (2,2) and (4,2).
    addCurveTo(p0.x + 2.0 / 3 * (cpx - p0.x), p0.y + 2.0 / 3 * (cpy - p0.y), x + 2.0 / 3 * (cpx - x),
               y + 2.0 / 3 * (cpy - y), x, y);
}

void Path::addArc(double cx, double cy, double radius, double startAngle, double endAngle, bool clockwise) {
    // Angles grow towards +y (clockwise on screen). A clockwise arc runs with
    // growing angles.
    const double twoPi = 2 * M_PI;
    double sweep = endAngle - startAngle;
    if (clockwise) {
        // Turns a backward sweep into a forward one: 0 to -pi/2 becomes 3pi/2, the long way round.
        if (sweep < 0) sweep = std::fmod(sweep, twoPi) + twoPi;
        if (sweep > twoPi) sweep = std::fmod(sweep, twoPi);
    } else {
        if (sweep > 0) sweep = std::fmod(sweep, twoPi) - twoPi;
        if (sweep < -twoPi) sweep = std::fmod(sweep, twoPi);
    }
    const Point start{cx + radius * std::cos(startAngle), cy + radius * std::sin(startAngle)};
    if (hasCurrent_)
        addLineTo(start.x, start.y);
    else
        moveTo(start.x, start.y);
    if (radius <= 0 || sweep == 0) return;
    // Each segment spans about a quarter turn at most, where a cubic stays close to the circle.
    // The 1e-9 keeps rounding in an exact quarter from asking for a second segment.
    const int segments = std::max(1, int(std::ceil(std::fabs(sweep) / (M_PI / 2) - 1e-9)));
    const double step = sweep / segments;
    // Length of the control arms on a unit circle, about 0.5523 for a quarter turn. It is negative
    // when the sweep is, so the same formulas serve both directions.
    const double k = 4.0 / 3 * std::tan(step / 4);
    double a = startAngle;
    for (int i = 0; i < segments; ++i) {
        const double b = a + step;
        const double ca = std::cos(a), sa = std::sin(a), cb = std::cos(b), sb = std::sin(b);
        addCurveTo(cx + radius * (ca - k * sa), cy + radius * (sa + k * ca), cx + radius * (cb + k * sb),
                   cy + radius * (sb - k * cb), cx + radius * cb, cy + radius * sb);
        a = b;
    }
}

void Path::addRect(const Rect& r) {
    moveTo(r.x(), r.y());
    addLineTo(r.x() + r.width(), r.y());
    addLineTo(r.x() + r.width(), r.y() + r.height());
    addLineTo(r.x(), r.y() + r.height());
    closePath();
}

void Path::addRoundedRect(const Rect& r, double radius) {
    // At most half the shorter side, so corners cannot overlap: a 100 by 20 rect asked for 15 gets
    // 10.
    const double rad = std::max(0.0, std::min({radius, std::fabs(r.width()) / 2, std::fabs(r.height()) / 2}));
    if (rad <= 0) {
        addRect(r);
        return;
    }
    const double x0 = r.minX(), y0 = r.minY(), x1 = r.maxX(), y1 = r.maxY();
    moveTo(x0 + rad, y0);
    // Each arc first draws a line to its start, which supplies the four straight edges.
    addArc(x1 - rad, y0 + rad, rad, -M_PI / 2, 0, true);
    addArc(x1 - rad, y1 - rad, rad, 0, M_PI / 2, true);
    addArc(x0 + rad, y1 - rad, rad, M_PI / 2, M_PI, true);
    addArc(x0 + rad, y0 + rad, rad, M_PI, 3 * M_PI / 2, true);
    closePath();
}

void Path::addEllipseInRect(const Rect& r) {
    // The control arm for a quarter circle, 4/3 * tan(pi/8), scaled below by each radius.
    const double k = 0.5522847498307936;
    const double cx = r.midX(), cy = r.midY(), rx = r.width() / 2, ry = r.height() / 2;
    moveTo(cx + rx, cy);
    addCurveTo(cx + rx, cy + k * ry, cx + k * rx, cy + ry, cx, cy + ry);
    addCurveTo(cx - k * rx, cy + ry, cx - rx, cy + k * ry, cx - rx, cy);
    addCurveTo(cx - rx, cy - k * ry, cx - k * rx, cy - ry, cx, cy - ry);
    addCurveTo(cx + k * rx, cy - ry, cx + rx, cy - k * ry, cx + rx, cy);
    closePath();
}

void Path::addLines(const std::vector<Point>& points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            moveTo(points[i].x, points[i].y);
        else
            addLineTo(points[i].x, points[i].y);
    }
}

void Path::closePath() {
    if (!hasCurrent_) return;
    elements_.push_back({Op::Close, {}});
    // hasCurrent_ stays set: a line added next starts from here, without a new move.
    current_ = subpathStart_;
}

void Path::addPath(const Path& other) {
    for (const Element& e : other.elements_) {
        switch (e.op) {
        case Op::MoveTo:
            moveTo(e.p[0].x, e.p[0].y);
            break;
        case Op::LineTo:
            addLineTo(e.p[0].x, e.p[0].y);
            break;
        case Op::CurveTo:
            addCurveTo(e.p[0].x, e.p[0].y, e.p[1].x, e.p[1].y, e.p[2].x, e.p[2].y);
            break;
        case Op::Close:
            closePath();
            break;
        }
    }
}

void Path::clear() {
    elements_.clear();
    hasCurrent_ = false;
    current_ = subpathStart_ = {};
}

Rect Path::boundingBox() const {
    if (elements_.empty()) return {};
    // Inverted limits, so the first point replaces all four. A point is sure to come, since
    // closePath() adds nothing before a move.
    double x0 = std::numeric_limits<double>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const Element& e : elements_) {
        const int n = e.op == Op::CurveTo ? 3 : (e.op == Op::Close ? 0 : 1);
        for (int i = 0; i < n; ++i) {
            x0 = std::min(x0, e.p[i].x);
            y0 = std::min(y0, e.p[i].y);
            x1 = std::max(x1, e.p[i].x);
            y1 = std::max(y1, e.p[i].y);
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Path::contains(Point p, bool evenOdd) const {
    if (elements_.empty()) return false;
    // Nothing is drawn: a cairo context needs a target, and cairo_in_fill ignores the target's
    // size.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* cr = cairo_create(s);
    for (const Element& e : elements_) {
        switch (e.op) {
        case Op::MoveTo:
            cairo_move_to(cr, e.p[0].x, e.p[0].y);
            break;
        case Op::LineTo:
            cairo_line_to(cr, e.p[0].x, e.p[0].y);
            break;
        case Op::CurveTo:
            cairo_curve_to(cr, e.p[0].x, e.p[0].y, e.p[1].x, e.p[1].y, e.p[2].x, e.p[2].y);
            break;
        case Op::Close:
            cairo_close_path(cr);
            break;
        }
    }
    cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    const bool inside = cairo_in_fill(cr, p.x, p.y);
    cairo_destroy(cr);
    cairo_surface_destroy(s);
    return inside;
}

} // namespace gfx
