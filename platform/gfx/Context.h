#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "gfx/Image.h"
#include "gfx/Path.h"
#include "gfx/Surface.h"

struct _cairo;

namespace gfx {

class Surface;

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };
enum class BlendMode { Normal, Darken, Multiply, Screen, Lighten, Copy, Clear };
enum class PathDrawingMode { Fill, EOFill, Stroke, FillStroke, EOFillStroke };
// Edge smoothing: none (crisp), fast (smooth, a coarser coverage estimate:
// long chart curves at a fraction of the cost) or the default.
enum class Antialias { None, Fast, Default };

struct GradientStop {
    double location = 0; // 0 to 1 along the gradient
    Color color;
};

// Colours along a line, two or more stops (sorted by location).
struct Gradient {
    std::vector<GradientStop> stops;

    static Gradient twoStop(Color start, Color end) { return {{{0, start}, {1, end}}}; }
    static Gradient fourStop(Color c0, double l1, Color c1, double l2, Color c2, Color c3) {
        return {{{0, c0}, {l1, c1}, {l2, c2}, {1, c3}}};
    }
};

// Whether a gradient paints beyond its ends (with the end colours).
struct GradientExtend {
    bool beforeStart = false;
    bool afterEnd = false;
};

// A drawing context over a surface: the graphics state (colours, line style,
// transform, clip, blend mode, shadow, alpha) with save and restore, a current
// path, and the drawing operations. Coordinates are points with the origin at
// the top-left corner; the context maps them to the surface's pixels.
class Context {
public:
    explicit Context(Surface& surface);
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    Surface& surface() const { return *surface_; }
    double scale() const;

    // Graphics state.
    void saveGState();
    void restoreGState();
    void setShouldAntialias(bool on);
    void setAntialias(Antialias mode);
    void setLineWidth(double width);
    double lineWidth() const;
    void setLineCap(LineCap cap);
    void setLineJoin(LineJoin join);
    void setMiterLimit(double limit);
    // Dash lengths on and off in points, starting phase points in; an empty
    // list draws solid lines.
    void setLineDash(double phase, const std::vector<double>& lengths);
    void setFillColor(Color color);
    void setStrokeColor(Color color);
    Color fillColor() const;
    Color strokeColor() const;
    // Global alpha applied to everything drawn.
    void setAlpha(double alpha);
    void setBlendMode(BlendMode mode);
    // Shadow under everything drawn until cleared; offset in points (y
    // down), blur radius in points.
    void setShadow(Size offset, double blur, Color color = Color::black().withAlpha(1.0 / 3));
    void clearShadow();

    // A transparency layer: what is drawn until the matching end is gathered
    // and then composited at once with the alpha, shadow, blend mode and mask
    // clip in force at begin (a view with alpha over its subviews). Layers
    // nest; restoreGState() never reaches past an open layer's begin.
    void beginTransparencyLayer();
    void endTransparencyLayer();

    // Transform (applies to what is drawn afterwards).
    void translate(double tx, double ty);
    void scaleBy(double sx, double sy);
    void rotate(double radians);
    void concat(const AffineTransform& t);
    // User space to points of the surface.
    AffineTransform ctm() const;

    // The current path (in user space at the time each element is added).
    void beginPath();
    void moveTo(double x, double y);
    void addLineTo(double x, double y);
    void addCurveTo(double cp1x, double cp1y, double cp2x, double cp2y, double x, double y);
    void addQuadCurveTo(double cpx, double cpy, double x, double y);
    // clockwise is as seen on screen (y down: the angle grows); Core Graphics'
    // flag on a flipped (UIKit) context means the opposite.
    void addArc(double cx, double cy, double radius, double startAngle, double endAngle, bool clockwise);
    void addRect(const Rect& r);
    void addRoundedRect(const Rect& r, double radius);
    void addEllipseInRect(const Rect& r);
    void addLines(const std::vector<Point>& points);
    void addPath(const Path& path);
    void closePath();
    bool isPathEmpty() const;

    // Painting the current path (which each of these consumes).
    void fillPath(bool evenOdd = false);
    void eoFillPath() { fillPath(true); }
    void strokePath();
    void drawPath(PathDrawingMode mode);

    // Shapes drawn at once (the current path is kept).
    void fillRect(const Rect& r);
    void strokeRect(const Rect& r);
    void strokeRect(const Rect& r, double width);
    void clearRect(const Rect& r);
    void fillEllipseInRect(const Rect& r);
    void strokeEllipseInRect(const Rect& r);
    void strokeLine(Point from, Point to);
    // Pairs of points, one segment per pair.
    void strokeLineSegments(const std::vector<Point>& points);

    // Clipping (intersects with the current clip).
    void clipToRect(const Rect& r);
    // Clips to the current path and consumes it.
    void clip(bool evenOdd = false);
    void eoClip() { clip(true); }
    // Clips to the mask's coverage (grey level, or alpha) placed in rect.
    void clipToMask(const Image& mask, const Rect& rect);
    // The clip's bounding box in user space.
    Rect clipBoundingBox() const;

    // Gradients fill the current clip.
    void drawLinearGradient(const Gradient& gradient, Point start, Point end, GradientExtend extend = {});
    void drawRadialGradient(const Gradient& gradient, Point startCenter, double startRadius, Point endCenter,
                            double endRadius, GradientExtend extend = {});

    // Images: at their size, into a rect (nine-slice when stretchable), or
    // tiled from the rect's origin across it.
    void drawImage(const Image& image, const Rect& rect);
    void drawImageAt(const Image& image, Point point);
    void drawPattern(const Image& image, const Rect& rect);
    // Draws another surface's pixels with their top-left corner at point, at
    // that surface's scale (a kept picture of a view: with the same scale and
    // a whole-pixel position this is a plain copy).
    void drawSurface(const Surface& surface, Point point);
    // Draws a colour through the mask's coverage placed in rect (tinting).
    void fillMask(const Image& mask, const Rect& rect, Color color);

    // The cairo context, for the drawing layer's own functions.
    _cairo* native() const;
    // Runs a cairo drawing operation under the state's shadow and mask clip
    // (for the drawing layer's own functions: text, images). bounds (user
    // space), when known, is what the operation may cover; without it the
    // current path's extents are used when there is a path.
    void paint(const std::function<void(_cairo*)>& draw, std::optional<Rect> bounds = std::nullopt);
    // Global alpha times the state's alpha (for the drawing layer).
    double alpha() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    Surface* surface_;
};

namespace detail {
struct OwnedSurface {
    std::unique_ptr<Surface> surface;
};
} // namespace detail

// An offscreen context with its own surface (CGBitmapContextCreate): draw,
// then take the picture with image().
class BitmapContext : private detail::OwnedSurface, public Context {
public:
    BitmapContext(double width, double height, double scale = 1, PixelFormat format = PixelFormat::ARGB32);
    BitmapContext(Size size, double scale = 1, PixelFormat format = PixelFormat::ARGB32)
        : BitmapContext(size.width, size.height, scale, format) {}
    ~BitmapContext();
    ImagePtr image() const;
};

} // namespace gfx
