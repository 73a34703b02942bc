#pragma once

#include <vector>

#include "gfx/Geometry.h"

namespace gfx {

// A reusable path value: subpaths of lines, curves and arcs in user space.
// Building a path never draws; hand it to Context::addPath() or test points
// against it with contains().
class Path {
public:
    enum class Op { MoveTo, LineTo, CurveTo, Close };
    struct Element {
        Op op;
        Point p[3]; // MoveTo/LineTo: p[0]; CurveTo: control 1, control 2, end
    };

    void moveTo(double x, double y);
    void addLineTo(double x, double y);
    void addCurveTo(double cp1x, double cp1y, double cp2x, double cp2y, double x, double y);
    void addQuadCurveTo(double cpx, double cpy, double x, double y);
    // Arc around (cx, cy) from startAngle to endAngle (radians, 0 along +x,
    // growing towards +y, i.e. clockwise on screen when clockwise is true).
    // A line joins the current point to the arc's start.
    // clockwise is as seen on screen (y down: the angle grows); Core Graphics'
    // flag on a flipped (UIKit) context means the opposite.
    void addArc(double cx, double cy, double radius, double startAngle, double endAngle, bool clockwise);
    void addRect(const Rect& r);
    void addRoundedRect(const Rect& r, double radius);
    void addEllipseInRect(const Rect& r);
    void addLines(const std::vector<Point>& points);
    void closePath();
    void addPath(const Path& other);
    void clear();

    bool isEmpty() const { return elements_.empty(); }
    bool hasCurrentPoint() const { return hasCurrent_; }
    Point currentPoint() const { return current_; }
    const std::vector<Element>& elements() const { return elements_; }
    // Smallest rectangle holding every point, control points included.
    Rect boundingBox() const;
    // Whether p lies inside the filled area (non-zero winding, or even-odd).
    bool contains(Point p, bool evenOdd = false) const;

private:
    std::vector<Element> elements_;
    Point current_;
    Point subpathStart_;
    bool hasCurrent_ = false;
};

} // namespace gfx
