/*
 * Plain value types for layout and drawing: points, sizes, insets, rectangles and affine
 * transforms, with the arithmetic on them. The operations return new values and leave their
 * operands alone. Rectangles may carry negative sizes; the min and max accessors put the edges in
 * order, and the tests and combinations build on those. Equality is exact, with no tolerance for
 * rounding.
 */
#pragma once

#include <algorithm>
#include <cmath>

namespace gfx {

// Points, sizes and rectangles in points (not pixels). Rectangles have their
// origin at the top-left corner; y grows downwards.
struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Size {
    double width = 0;
    double height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct EdgeInsets {
    double top = 0;
    double left = 0;
    double bottom = 0;
    double right = 0;
    friend bool operator==(const EdgeInsets&, const EdgeInsets&) = default;
};

struct Rect {
    Point origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(double x, double y, double w, double h) : origin{x, y}, size{w, h} {}
    constexpr Rect(Point o, Size s) : origin(o), size(s) {}

    double x() const { return origin.x; }
    double y() const { return origin.y; }
    double width() const { return size.width; }
    double height() const { return size.height; }
    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double maxX() const { return std::max(origin.x, origin.x + size.width); }
    double maxY() const { return std::max(origin.y, origin.y + size.height); }
    double midX() const { return origin.x + size.width / 2; }
    double midY() const { return origin.y + size.height / 2; }
    Point center() const { return {midX(), midY()}; }
    // A negative size counts as empty here, although contains() still finds points between the
    // ordered edges.
    bool isEmpty() const { return size.width <= 0 || size.height <= 0; }

    // The left and top edges belong to the rectangle, the right and bottom ones do not, so a point
    // on the border of two adjacent rectangles lies in just one.
    bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
    bool intersects(const Rect& r) const {
        return !isEmpty() && !r.isEmpty() && minX() < r.maxX() && r.minX() < maxX() && minY() < r.maxY() &&
               r.minY() < maxY();
    }
    Rect intersection(const Rect& r) const {
        const double x0 = std::max(minX(), r.minX()), y0 = std::max(minY(), r.minY());
        const double x1 = std::min(maxX(), r.maxX()), y1 = std::min(maxY(), r.maxY());
        // Rectangles that merely touch share no area and give the zero rectangle at the origin,
        // not one at the place of contact.
        if (x1 <= x0 || y1 <= y0) return {};
        return {x0, y0, x1 - x0, y1 - y0};
    }
    Rect united(const Rect& r) const {
        // An empty rectangle adds nothing; otherwise a default Rect would drag the union to the
        // origin.
        if (isEmpty()) return r;
        if (r.isEmpty()) return *this;
        const double x0 = std::min(minX(), r.minX()), y0 = std::min(minY(), r.minY());
        const double x1 = std::max(maxX(), r.maxX()), y1 = std::max(maxY(), r.maxY());
        return {x0, y0, x1 - x0, y1 - y0};
    }
    // The result is not clamped: a width of 10 inset by 6 becomes -2, which isEmpty() reports.
    Rect insetBy(double dx, double dy) const {
        return {origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy};
    }
    Rect inset(const EdgeInsets& e) const {
        return {origin.x + e.left, origin.y + e.top, size.width - e.left - e.right,
                size.height - e.top - e.bottom};
    }
    Rect offsetBy(double dx, double dy) const {
        return {origin.x + dx, origin.y + dy, size.width, size.height};
    }
    // Smallest rectangle of whole points that contains this one.
    Rect integral() const {
        const double x0 = std::floor(minX()), y0 = std::floor(minY());
        // The far edge is rounded, not the width: x 0.6 with width 1 ends at 1.6 and gives 0 to 2.
        return {x0, y0, std::ceil(maxX()) - x0, std::ceil(maxY()) - y0};
    }

    friend bool operator==(const Rect&, const Rect&) = default;
};

// A 2-D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    static AffineTransform translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static AffineTransform scale(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static AffineTransform rotation(double radians) {
        // Because y grows downwards, a positive angle turns clockwise on screen: a quarter turn
        // takes (1, 0) to (0, 1).
        const double c = std::cos(radians), s = std::sin(radians);
        return {c, s, -s, c, 0, 0};
    }
    bool isIdentity() const { return *this == AffineTransform{}; }
    // this, then t.
    AffineTransform concat(const AffineTransform& t) const {
        // Order matters: a scale by 2, then a translation by 10, takes x = 3 to 16; the other
        // order gives 26.
        return {a * t.a + b * t.c, a * t.b + b * t.d,          c * t.a + d * t.c,
                c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
    }
    Point apply(Point p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    AffineTransform inverted() const {
        const double det = a * d - b * c;
        // A transform that flattens the plane, such as scale(0, 1), has no inverse and comes back
        // unchanged.
        if (det == 0) return *this;
        return {d / det, -b / det, -c / det, a / det, (c * ty - d * tx) / det, (b * tx - a * ty) / det};
    }
    friend bool operator==(const AffineTransform&, const AffineTransform&) = default;
};

} // namespace gfx
