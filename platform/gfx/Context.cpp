/*
 * Draws paths, gradients, surfaces and masks through cairo while adding state that cairo does not
 * keep itself: separate fill and stroke colours, a global alpha, shadows and soft mask clips. That
 * state lives in Impl::State and is saved and restored in step with cairo's own stack. Fills and
 * strokes build a cairo path, then hand a callback to paint(), which wraps it in groups when a
 * shadow or mask is in force. A finished transparency layer takes the same route, so it is
 * composited like a single drawing. Saves, restores, layer begins and layer ends must nest.
 */
#include "gfx/Context.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "ShadowBlur.h"
#include "gfx/Surface.h"

namespace gfx {

namespace {

// Owns one reference to a cairo pattern, so copying a graphics state on save only raises a count
// instead of copying mask pixels.
struct Mask {
    cairo_pattern_t* pattern = nullptr; // coverage, matrix maps device space to mask pixels
    Mask() = default;
    // Takes over the caller's reference without adding one, so the caller must not destroy p
    // afterwards.
    explicit Mask(cairo_pattern_t* p) : pattern(p) {}
    Mask(const Mask& o) : pattern(cairo_pattern_reference(o.pattern)) {}
    Mask& operator=(const Mask& o) {
        if (this != &o) {
            // The new reference is taken before the old one is dropped, so a pattern held by both
            // sides cannot be freed in between.
            cairo_pattern_t* p = cairo_pattern_reference(o.pattern);
            if (pattern) cairo_pattern_destroy(pattern);
            pattern = p;
        }
        return *this;
    }
    ~Mask() {
        if (pattern) cairo_pattern_destroy(pattern);
    }
};

struct Shadow {
    bool on = false;
    Size offset;
    double blur = 0;
    Color color;
};

// Copy replaces the destination, transparency included, where Normal blends over it. The return
// after the switch covers a value outside the enumerators.
cairo_operator_t toCairo(BlendMode mode) {
    switch (mode) {
    case BlendMode::Normal:
        return CAIRO_OPERATOR_OVER;
    case BlendMode::Darken:
        return CAIRO_OPERATOR_DARKEN;
    case BlendMode::Multiply:
        return CAIRO_OPERATOR_MULTIPLY;
    case BlendMode::Screen:
        return CAIRO_OPERATOR_SCREEN;
    case BlendMode::Lighten:
        return CAIRO_OPERATOR_LIGHTEN;
    case BlendMode::Copy:
        return CAIRO_OPERATOR_SOURCE;
    case BlendMode::Clear:
        return CAIRO_OPERATOR_CLEAR;
    }
    return CAIRO_OPERATOR_OVER;
}

void setColor(cairo_t* cr, Color c, double alpha) {
    // Alphas multiply: a colour at 0.5 under a global alpha of 0.5 is painted at 0.25.
    cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a * alpha);
}

} // namespace

struct Context::Impl {
    // The part of the graphics state that cairo_save does not cover. Line style, transform, clip
    // and blend mode stay in cr.
    struct State {
        Color fill = Color::black();
        Color stroke = Color::black();
        double alpha = 1;
        Shadow shadow;
        std::vector<Mask> masks;
    };
    cairo_t* cr = nullptr;
    double scale = 1;
    State state;
    // One entry per cairo_save made in saveGState. The two stacks must grow and shrink together,
    // or colours and transform would come back from different saves.
    std::vector<State> saved;
    std::vector<std::size_t> layerFloors; // saved.size() at each open layer
};

// The surface is kept as a plain pointer and used again in the destructor, so it must outlive the
// context.
Context::Context(Surface& surface) : impl_(std::make_unique<Impl>()), surface_(&surface) {
    impl_->cr = cairo_create(surface.nativeSurface());
    impl_->scale = surface.scale();
    // After this base scale one user unit is one point: at scale 2 a 10-point line covers 20
    // pixels.
    cairo_scale(impl_->cr, impl_->scale, impl_->scale);
    cairo_set_line_width(impl_->cr, 1);
    cairo_set_line_join(impl_->cr, CAIRO_LINE_JOIN_MITER);
    cairo_set_miter_limit(impl_->cr, 10);
}

Context::~Context() {
    // Layers left open are ended here so that what they gathered still reaches the surface before
    // the flush.
    while (!impl_->layerFloors.empty())
        endTransparencyLayer();
    cairo_destroy(impl_->cr);
    cairo_surface_flush(surface_->nativeSurface());
}

double Context::scale() const {
    return impl_->scale;
}
cairo_t* Context::native() const {
    return impl_->cr;
}
double Context::alpha() const {
    return impl_->state.alpha;
}

void Context::saveGState() {
    cairo_save(impl_->cr);
    impl_->saved.push_back(impl_->state);
}

void Context::restoreGState() {
    // An unbalanced restore is ignored, as is one that would reach into an
    // open transparency layer's own state.
    const std::size_t floor = impl_->layerFloors.empty() ? 0 : impl_->layerFloors.back();
    if (impl_->saved.size() <= floor) return;
    cairo_restore(impl_->cr);
    impl_->state = std::move(impl_->saved.back());
    impl_->saved.pop_back();
}

void Context::beginTransparencyLayer() {
    saveGState();
    // Recorded after the save, so the entry made for the layer lies below the floor and a restore
    // inside the layer cannot take it. With 2 states saved beforehand the floor is 3, and only
    // endTransparencyLayer goes back to 2.
    impl_->layerFloors.push_back(impl_->saved.size());
    cairo_push_group(impl_->cr);
    cairo_set_operator(impl_->cr, CAIRO_OPERATOR_OVER);
    // The outer alpha, shadow and masks wait in the saved state and are applied once to the whole
    // layer. Left on here, an alpha of 0.5 would count twice and come out as 0.25.
    impl_->state.alpha = 1;
    impl_->state.shadow = {};
    impl_->state.masks.clear();
}

void Context::endTransparencyLayer() {
    // An end without a matching begin does nothing.
    if (impl_->layerFloors.empty()) return;
    cairo_t* cr = impl_->cr;
    // Drop whatever the layer left saved, then leave it.
    while (impl_->saved.size() > impl_->layerFloors.back())
        restoreGState();
    // The floor must go first, since restoreGState refuses to cross it, and the restore below has
    // to undo the save made by begin. The group is popped between the two because cairo_push_group
    // makes a save of its own on top of that one.
    impl_->layerFloors.pop_back();
    cairo_pattern_t* content = cairo_pop_group(cr);
    restoreGState();
    const double alpha = impl_->state.alpha;
    // The path is not part of cairo's saved state, so it is set aside by hand. Leaving it in place
    // would also make paint() size the shadow area from a shape that has nothing to do with the
    // layer.
    cairo_path_t* path = cairo_copy_path(cr);
    cairo_new_path(cr);
    paint([&](cairo_t* c) {
        // The group sits in device space whatever the transform now.
        cairo_save(c);
        cairo_identity_matrix(c);
        cairo_matrix_t identity;
        cairo_matrix_init_identity(&identity);
        cairo_pattern_set_matrix(content, &identity);
        cairo_set_source(c, content);
        cairo_paint_with_alpha(c, alpha);
        cairo_restore(c);
    });
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
    cairo_pattern_destroy(content);
}

void Context::setShouldAntialias(bool on) {
    cairo_set_antialias(impl_->cr, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}
void Context::setAntialias(Antialias mode) {
    cairo_set_antialias(impl_->cr, mode == Antialias::None   ? CAIRO_ANTIALIAS_NONE
                                   : mode == Antialias::Fast ? CAIRO_ANTIALIAS_FAST
                                                             : CAIRO_ANTIALIAS_DEFAULT);
}
void Context::setLineWidth(double width) {
    cairo_set_line_width(impl_->cr, std::max(0.0, width));
}
double Context::lineWidth() const {
    return cairo_get_line_width(impl_->cr);
}
void Context::setLineCap(LineCap cap) {
    cairo_set_line_cap(impl_->cr, cap == LineCap::Round    ? CAIRO_LINE_CAP_ROUND
                                  : cap == LineCap::Square ? CAIRO_LINE_CAP_SQUARE
                                                           : CAIRO_LINE_CAP_BUTT);
}
void Context::setLineJoin(LineJoin join) {
    cairo_set_line_join(impl_->cr, join == LineJoin::Round   ? CAIRO_LINE_JOIN_ROUND
                                   : join == LineJoin::Bevel ? CAIRO_LINE_JOIN_BEVEL
                                                             : CAIRO_LINE_JOIN_MITER);
}
void Context::setMiterLimit(double limit) {
    cairo_set_miter_limit(impl_->cr, limit);
}

void Context::setLineDash(double phase, const std::vector<double>& lengths) {
    // All-zero or negative lengths would put cairo in an error state: draw solid.
    bool valid = !lengths.empty();
    double total = 0;
    for (double l : lengths) {
        if (l < 0 || !std::isfinite(l)) valid = false;
        total += l;
    }
    if (!valid || total <= 0) {
        cairo_set_dash(impl_->cr, nullptr, 0, 0);
        return;
    }
    cairo_set_dash(impl_->cr, lengths.data(), int(lengths.size()), phase);
}

void Context::setFillColor(Color color) {
    impl_->state.fill = color;
}
void Context::setStrokeColor(Color color) {
    impl_->state.stroke = color;
}
Color Context::fillColor() const {
    return impl_->state.fill;
}
Color Context::strokeColor() const {
    return impl_->state.stroke;
}
void Context::setAlpha(double alpha) {
    impl_->state.alpha = std::clamp(alpha, 0.0, 1.0);
}
void Context::setBlendMode(BlendMode mode) {
    cairo_set_operator(impl_->cr, toCairo(mode));
}

void Context::setShadow(Size offset, double blur, Color color) {
    // A fully transparent colour turns the shadow off, which lets paint() keep to its direct
    // route. A negative blur becomes 0.
    impl_->state.shadow = {!color.isClear(), offset, std::max(0.0, blur), color};
}
void Context::clearShadow() {
    impl_->state.shadow = {};
}

void Context::translate(double tx, double ty) {
    cairo_translate(impl_->cr, tx, ty);
}
void Context::scaleBy(double sx, double sy) {
    if (sx == 0 || sy == 0) return; // a singular matrix breaks the context for good
    cairo_scale(impl_->cr, sx, sy);
}
void Context::rotate(double radians) {
    cairo_rotate(impl_->cr, radians);
}
void Context::concat(const AffineTransform& t) {
    if (t.a * t.d - t.b * t.c == 0) return;
    // Cairo's fields run xx, yx, xy, yy, x0, y0, which matches a, b, c, d, tx, ty. cairo_transform
    // applies t before the transform already set, so t acts in the current user space.
    cairo_matrix_t m{t.a, t.b, t.c, t.d, t.tx, t.ty};
    cairo_transform(impl_->cr, &m);
}
AffineTransform Context::ctm() const {
    cairo_matrix_t m;
    cairo_get_matrix(impl_->cr, &m);
    const double s = impl_->scale;
    // Dividing by the scale takes out the constructor's base scale and turns pixels into points.
    // At scale 2, translate(10, 0) gives cairo an x0 of 20 and an xx of 2, reported here as 10 and
    // 1.
    return {m.xx / s, m.yx / s, m.xy / s, m.yy / s, m.x0 / s, m.y0 / s};
}

void Context::beginPath() {
    cairo_new_path(impl_->cr);
}
void Context::moveTo(double x, double y) {
    cairo_move_to(impl_->cr, x, y);
}
void Context::addLineTo(double x, double y) {
    cairo_line_to(impl_->cr, x, y);
}
void Context::addCurveTo(double cp1x, double cp1y, double cp2x, double cp2y, double x, double y) {
    cairo_curve_to(impl_->cr, cp1x, cp1y, cp2x, cp2y, x, y);
}
void Context::addQuadCurveTo(double cpx, double cpy, double x, double y) {
    // Cairo has only cubic curves, so each control point goes two thirds of the way from an end to
    // the quadratic's control point. From (0, 0) by (30, 60) to (60, 0) gives controls (20, 40)
    // and (40, 40). Without a current point the curve starts at the control point.
    double x0 = cpx, y0 = cpy;
    if (cairo_has_current_point(impl_->cr)) cairo_get_current_point(impl_->cr, &x0, &y0);
    cairo_curve_to(impl_->cr, x0 + 2.0 / 3 * (cpx - x0), y0 + 2.0 / 3 * (cpy - y0), x + 2.0 / 3 * (cpx - x),
                   y + 2.0 / 3 * (cpy - y), x, y);
}
void Context::addArc(double cx, double cy, double radius, double startAngle, double endAngle,
                     bool clockwise) {
    // With y down, growing angles turn clockwise on screen, which is what cairo_arc draws. It adds
    // full turns until the end angle passes the start, so clockwise from 0 to -pi/2 sweeps three
    // quarters of a circle. An existing current point is joined to the arc's start by a line.
    if (radius < 0) return;
    if (clockwise)
        cairo_arc(impl_->cr, cx, cy, radius, startAngle, endAngle);
    else
        cairo_arc_negative(impl_->cr, cx, cy, radius, startAngle, endAngle);
}
void Context::addRect(const Rect& r) {
    cairo_rectangle(impl_->cr, r.x(), r.y(), r.width(), r.height());
}
void Context::addRoundedRect(const Rect& r, double radius) {
    Path p;
    p.addRoundedRect(r, radius);
    addPath(p);
}
void Context::addEllipseInRect(const Rect& r) {
    Path p;
    p.addEllipseInRect(r);
    addPath(p);
}
void Context::addLines(const std::vector<Point>& points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i == 0)
            moveTo(points[i].x, points[i].y);
        else
            addLineTo(points[i].x, points[i].y);
    }
}
void Context::addPath(const Path& path) {
    cairo_t* cr = impl_->cr;
    for (const Path::Element& e : path.elements()) {
        switch (e.op) {
        case Path::Op::MoveTo:
            cairo_move_to(cr, e.p[0].x, e.p[0].y);
            break;
        case Path::Op::LineTo:
            cairo_line_to(cr, e.p[0].x, e.p[0].y);
            break;
        case Path::Op::CurveTo:
            cairo_curve_to(cr, e.p[0].x, e.p[0].y, e.p[1].x, e.p[1].y, e.p[2].x, e.p[2].y);
            break;
        case Path::Op::Close:
            cairo_close_path(cr);
            break;
        }
    }
}
void Context::closePath() {
    if (cairo_has_current_point(impl_->cr)) cairo_close_path(impl_->cr);
}
bool Context::isPathEmpty() const {
    cairo_path_t* p = cairo_copy_path(impl_->cr);
    const bool empty = p->num_data == 0;
    cairo_path_destroy(p);
    return empty;
}

// Everything drawn goes through here, so that shadows and mask clips apply
// alike to shapes, text and images.
void Context::paint(const std::function<void(cairo_t*)>& draw, std::optional<Rect> bounds) {
    cairo_t* cr = impl_->cr;
    const Impl::State& st = impl_->state;
    // The direct route: the callback draws straight to the target with the blend mode set on the
    // context.
    if (!st.shadow.on && st.masks.empty()) {
        draw(cr);
        return;
    }
    const cairo_operator_t op = cairo_get_operator(cr);
    cairo_path_t* path = cairo_copy_path(cr);

    // The mask group is opened before the shadow is made, so the masks cut the shadow as well as
    // the drawing.
    if (!st.masks.empty()) cairo_push_group(cr);
    if (st.shadow.on) {
        // Gather the drawing in a group no larger than what it covers, so
        // that the shadow's blur works on that area only.
        std::optional<Rect> area = bounds;
        // Stroke and fill extents are joined because the callback may do either or both. With
        // neither bounds nor a path, the group covers the whole current clip.
        if (!area && path->num_data > 0) {
            double x0, y0, x1, y1, fx0, fy0, fx1, fy1;
            cairo_stroke_extents(cr, &x0, &y0, &x1, &y1);
            cairo_fill_extents(cr, &fx0, &fy0, &fx1, &fy1);
            area = Rect(std::min(x0, fx0), std::min(y0, fy0), std::max(x1, fx1) - std::min(x0, fx0),
                        std::max(y1, fy1) - std::min(y0, fy0));
        }
        cairo_save(cr);
        if (area) {
            // The shape's path has to be off the context while the area is clipped, or both would
            // form the clip. cairo_clip consumes the rectangle, and the shape is then put back for
            // draw to use.
            cairo_new_path(cr);
            const Rect r = area->insetBy(-1, -1);
            cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
            cairo_clip(cr);
            cairo_append_path(cr, path);
        }
        cairo_push_group(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        draw(cr);
        cairo_pattern_t* content = cairo_pop_group(cr);
        cairo_restore(cr);
        // Offset and blur go from points to pixels by the surface scale alone, so rotate and
        // scaleBy do not affect them. At scale 2, an offset of (0, 2) with blur 3 becomes (0, 4)
        // with blur 6.
        drawShadow(cr, content, st.shadow.offset.width * impl_->scale, st.shadow.offset.height * impl_->scale,
                   st.shadow.blur * impl_->scale, st.shadow.color);
        // Painted after the shadow so that the drawing lies on top of it.
        cairo_set_source(cr, content);
        cairo_paint(cr);
        cairo_pattern_destroy(content);
    } else {
        // Reached only when there are masks, so this draws into the group opened above. The
        // caller's blend mode is held back until the last mask pass, where the real destination is
        // underneath.
        cairo_save(cr);
        cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
        draw(cr);
        cairo_restore(cr);
    }
    if (!st.masks.empty()) {
        cairo_pattern_t* content = cairo_pop_group(cr);
        // Each pass lets the content through one mask. The passes before the last go into a fresh
        // group that becomes the next content, so two masks of 0.5 leave 0.25 coverage. The last
        // pass paints onto the destination.
        for (std::size_t i = 0; i < st.masks.size(); ++i) {
            const bool last = i + 1 == st.masks.size();
            if (!last) cairo_push_group(cr);
            cairo_save(cr);
            // Groups and mask matrices are both in device space, so the user transform must be out
            // of the way or it would be applied again.
            cairo_identity_matrix(cr);
            cairo_set_operator(cr, last ? op : CAIRO_OPERATOR_OVER);
            cairo_matrix_t m;
            cairo_get_matrix(cr, &m);
            cairo_pattern_set_matrix(content, &m);
            cairo_set_source(cr, content);
            cairo_mask(cr, st.masks[i].pattern);
            cairo_restore(cr);
            if (!last) {
                cairo_pattern_destroy(content);
                content = cairo_pop_group(cr);
            }
        }
        cairo_pattern_destroy(content);
    }
    cairo_new_path(cr);
    cairo_append_path(cr, path);
    cairo_path_destroy(path);
}

void Context::fillPath(bool evenOdd) {
    const Color c = impl_->state.fill;
    const double a = impl_->state.alpha;
    paint([&](cairo_t* cr) {
        cairo_set_fill_rule(cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        setColor(cr, c, a);
        cairo_fill_preserve(cr);
    });
    // The callback fills with the preserving call and paint() leaves the path in place, so the
    // path is consumed here.
    cairo_new_path(impl_->cr);
}

void Context::strokePath() {
    const Color c = impl_->state.stroke;
    const double a = impl_->state.alpha;
    paint([&](cairo_t* cr) {
        setColor(cr, c, a);
        cairo_stroke_preserve(cr);
    });
    cairo_new_path(impl_->cr);
}

void Context::drawPath(PathDrawingMode mode) {
    const Impl::State st = impl_->state;
    paint([&](cairo_t* cr) {
        // The fill goes first so that the stroke lies over it, and it must preserve the path for
        // the stroke. Both run in one callback, so they cast a single shadow together.
        if (mode != PathDrawingMode::Stroke) {
            const bool eo = mode == PathDrawingMode::EOFill || mode == PathDrawingMode::EOFillStroke;
            cairo_set_fill_rule(cr, eo ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
            setColor(cr, st.fill, st.alpha);
            cairo_fill_preserve(cr);
        }
        if (mode == PathDrawingMode::Stroke || mode == PathDrawingMode::FillStroke ||
            mode == PathDrawingMode::EOFillStroke) {
            setColor(cr, st.stroke, st.alpha);
            cairo_stroke_preserve(cr);
        }
    });
    cairo_new_path(impl_->cr);
}

namespace {
// Runs fn with the current path set aside, then puts it back.
template <class Fn>
void withOwnPath(cairo_t* cr, Fn fn) {
    // A copy is needed because cairo_save leaves the path out. It is held in user units, so fn
    // must leave the transform as it found it, or the path would come back somewhere else.
    cairo_path_t* saved = cairo_copy_path(cr);
    cairo_new_path(cr);
    fn();
    cairo_new_path(cr);
    cairo_append_path(cr, saved);
    cairo_path_destroy(saved);
}
} // namespace

void Context::fillRect(const Rect& r) {
    withOwnPath(impl_->cr, [&] {
        addRect(r);
        fillPath();
    });
}
void Context::strokeRect(const Rect& r) {
    withOwnPath(impl_->cr, [&] {
        addRect(r);
        strokePath();
    });
}
void Context::strokeRect(const Rect& r, double width) {
    saveGState();
    setLineWidth(width);
    strokeRect(r);
    restoreGState();
}
void Context::clearRect(const Rect& r) {
    cairo_t* cr = impl_->cr;
    withOwnPath(cr, [&] {
        cairo_save(cr);
        // Erasing goes straight to cairo instead of through paint(), so colour, alpha and shadow
        // play no part. The save around it brings the caller's blend mode back.
        cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        cairo_rectangle(cr, r.x(), r.y(), r.width(), r.height());
        cairo_fill(cr);
        cairo_restore(cr);
    });
}
void Context::fillEllipseInRect(const Rect& r) {
    withOwnPath(impl_->cr, [&] {
        addEllipseInRect(r);
        fillPath();
    });
}
void Context::strokeEllipseInRect(const Rect& r) {
    withOwnPath(impl_->cr, [&] {
        addEllipseInRect(r);
        strokePath();
    });
}
void Context::strokeLine(Point from, Point to) {
    withOwnPath(impl_->cr, [&] {
        moveTo(from.x, from.y);
        addLineTo(to.x, to.y);
        strokePath();
    });
}
void Context::strokeLineSegments(const std::vector<Point>& points) {
    withOwnPath(impl_->cr, [&] {
        // Testing i + 1 against the size drops an odd last point and copes with an empty list: 5
        // points give 2 segments. One stroke covers all segments, so crossings do not get darker
        // under a partial alpha.
        for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
            moveTo(points[i].x, points[i].y);
            addLineTo(points[i + 1].x, points[i + 1].y);
        }
        strokePath();
    });
}

void Context::clipToRect(const Rect& r) {
    withOwnPath(impl_->cr, [&] {
        cairo_rectangle(impl_->cr, r.x(), r.y(), r.width(), r.height());
        cairo_clip(impl_->cr);
    });
}

void Context::clip(bool evenOdd) {
    cairo_set_fill_rule(impl_->cr, evenOdd ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_clip(impl_->cr);
}

void Context::clipToMask(const Image& mask, const Rect& rect) {
    // The rect always clips; the mask's coverage clips within it.
    clipToRect(rect);
    // An empty mask or rect adds no coverage pattern, so just the rect clip above stays in force.
    if (mask.pixelWidth() <= 0 || mask.pixelHeight() <= 0 || rect.isEmpty()) return;
    cairo_pattern_t* p = cairo_pattern_create_for_surface(mask.coverageSurface());
    // Mask pixels -> user space -> device space, then inverted.
    cairo_matrix_t toUser, ctm, toDevice;
    // Worked through for a 100 by 100 pixel mask in a 50 by 50 rect at (10, 20), with only a base
    // scale of 2: mask pixel (100, 100) goes to user (60, 70), then device (120, 140). Cairo looks
    // patterns up from the destination, hence the inversion. The result is fixed now, so later
    // transforms do not move the mask.
    cairo_matrix_init_translate(&toUser, rect.x(), rect.y());
    cairo_matrix_scale(&toUser, rect.width() / mask.pixelWidth(), rect.height() / mask.pixelHeight());
    cairo_get_matrix(impl_->cr, &ctm);
    cairo_matrix_multiply(&toDevice, &toUser, &ctm);
    if (cairo_matrix_invert(&toDevice) != CAIRO_STATUS_SUCCESS) {
        cairo_pattern_destroy(p);
        return;
    }
    cairo_pattern_set_matrix(p, &toDevice);
    cairo_pattern_set_filter(p, CAIRO_FILTER_GOOD);
    // The Mask takes over the reference to p. Masks add up until a restore, and paint() applies
    // them one after another.
    impl_->state.masks.emplace_back(p);
}

Rect Context::clipBoundingBox() const {
    double x0, y0, x1, y1;
    // Covers the rects of mask clips, but not the shape of their coverage.
    cairo_clip_extents(impl_->cr, &x0, &y0, &x1, &y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {

cairo_pattern_t* addStops(cairo_pattern_t* p, const Gradient& g, double alpha) {
    std::vector<GradientStop> stops = g.stops;
    // A stable sort keeps stops at the same location in the order given, so red then blue at 0.5
    // makes a hard edge in that direction. The sort works on a copy, as the gradient is const.
    std::stable_sort(stops.begin(), stops.end(),
                     [](const GradientStop& a, const GradientStop& b) { return a.location < b.location; });
    // Global alpha is folded into the stops here, which is why the gradient callbacks paint
    // without an alpha of their own.
    for (const GradientStop& s : stops)
        cairo_pattern_add_color_stop_rgba(p, std::clamp(s.location, 0.0, 1.0), s.color.r, s.color.g,
                                          s.color.b, s.color.a * alpha);
    return p;
}

} // namespace

void Context::drawLinearGradient(const Gradient& gradient, Point start, Point end, GradientExtend extend) {
    if (gradient.stops.empty()) return;
    const double alpha = impl_->state.alpha;
    cairo_t* cr = impl_->cr;
    withOwnPath(cr, [&] {
        cairo_save(cr);
        const double dx = end.x - start.x, dy = end.y - start.y;
        const double len = std::hypot(dx, dy);
        // Coinciding start and end give no direction to divide by, and extending both ways needs
        // no limit, so neither case sets a clip.
        if (len > 0 && !(extend.beforeStart && extend.afterEnd)) {
            // Without extension the gradient paints only between the lines
            // through start and end square to it.
            const double big = 1e6;
            const double ux = dx / len, uy = dy / len, nx = -uy, ny = ux;
            // t0 and t1 run along the gradient, and the normal widens the strip to both sides.
            // From (0, 0) to (100, 0) without extension the clip spans x from 0 to 100 and y from
            // -1e6 to 1e6; with afterEnd, x reaches 1000100.
            const double t0 = extend.beforeStart ? -big : 0, t1 = extend.afterEnd ? len + big : len;
            cairo_move_to(cr, start.x + ux * t0 + nx * big, start.y + uy * t0 + ny * big);
            cairo_line_to(cr, start.x + ux * t1 + nx * big, start.y + uy * t1 + ny * big);
            cairo_line_to(cr, start.x + ux * t1 - nx * big, start.y + uy * t1 - ny * big);
            cairo_line_to(cr, start.x + ux * t0 - nx * big, start.y + uy * t0 - ny * big);
            cairo_close_path(cr);
            cairo_clip(cr);
        }
        cairo_pattern_t* p =
            addStops(cairo_pattern_create_linear(start.x, start.y, end.x, end.y), gradient, alpha);
        // Padding carries the end colours on without limit; the strip clip above is what cuts them
        // off where no extension is wanted.
        cairo_pattern_set_extend(p, CAIRO_EXTEND_PAD);
        paint([&](cairo_t* c) {
            cairo_set_source(c, p);
            cairo_paint(c);
        });
        cairo_pattern_destroy(p);
        cairo_restore(cr);
    });
}

void Context::drawRadialGradient(const Gradient& gradient, Point startCenter, double startRadius,
                                 Point endCenter, double endRadius, GradientExtend extend) {
    if (gradient.stops.empty()) return;
    cairo_pattern_t* p =
        addStops(cairo_pattern_create_radial(startCenter.x, startCenter.y, std::max(0.0, startRadius),
                                             endCenter.x, endCenter.y, std::max(0.0, endRadius)),
                 gradient, impl_->state.alpha);
    cairo_pattern_set_extend(p, extend.beforeStart || extend.afterEnd ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    withOwnPath(impl_->cr, [&] {
        paint([&](cairo_t* c) {
            cairo_set_source(c, p);
            cairo_paint(c);
        });
    });
    cairo_pattern_destroy(p);
}

void Context::drawImage(const Image& image, const Rect& rect) {
    image.drawInRect(*this, rect);
}
void Context::drawImageAt(const Image& image, Point point) {
    image.drawAtPoint(*this, point);
}

void Context::drawSurface(const Surface& surface, Point point) {
    if (!surface.nativeSurface() || surface.pixelWidth() <= 0) return;
    cairo_t* cr = impl_->cr;
    const double alpha = impl_->state.alpha;
    const Rect rect(point, surface.size());
    withOwnPath(cr, [&] {
        // The path is empty at this point, so rect is passed as the bounds. Without it a shadow
        // would be worked out over the whole clip.
        paint(
            [&](cairo_t* c) {
                cairo_save(c);
                // cairo_paint covers the entire clip, so under Copy it could wipe what lies around
                // the picture without this limit.
                cairo_rectangle(c, rect.x(), rect.y(), rect.width(), rect.height());
                cairo_clip(c);
                cairo_translate(c, point.x, point.y);
                // One source pixel takes 1/scale points. With both scales at 2 it covers half a
                // point, which is exactly one target pixel.
                cairo_scale(c, 1 / surface.scale(), 1 / surface.scale());
                cairo_set_source_surface(c, surface.nativeSurface(), 0, 0);
                if (alpha >= 1)
                    cairo_paint(c);
                else
                    cairo_paint_with_alpha(c, alpha);
                cairo_restore(c);
            },
            rect);
    });
}

void Context::drawPattern(const Image& image, const Rect& rect) {
    if (rect.isEmpty() || image.pixelWidth() <= 0) return;
    cairo_t* cr = impl_->cr;
    const double alpha = impl_->state.alpha;
    withOwnPath(cr, [&] {
        cairo_pattern_t* p = cairo_pattern_create_for_surface(image.nativeSurface());
        cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
        cairo_matrix_t m;
        // The translation applies first, then the scale, so the tiling starts at the rect's
        // corner. With the rect at x 10 and an image scale of 2, user x 15 reads pixel 10, and a
        // 20-pixel image repeats every 10 points.
        cairo_matrix_init_scale(&m, image.scale(), image.scale());
        cairo_matrix_translate(&m, -rect.x(), -rect.y());
        cairo_pattern_set_matrix(p, &m);
        // The rect serves twice as the path: paint() takes the shadow area from it, and the
        // callback clips the endless tiling to it.
        cairo_rectangle(cr, rect.x(), rect.y(), rect.width(), rect.height());
        paint([&](cairo_t* c) {
            cairo_save(c);
            cairo_clip_preserve(c);
            cairo_set_source(c, p);
            cairo_paint_with_alpha(c, alpha);
            cairo_restore(c);
        });
        cairo_pattern_destroy(p);
    });
}

void Context::fillMask(const Image& mask, const Rect& rect, Color color) {
    if (rect.isEmpty() || mask.pixelWidth() <= 0) return;
    cairo_t* cr = impl_->cr;
    const double alpha = impl_->state.alpha;
    withOwnPath(cr, [&] {
        paint([&](cairo_t* c) {
            cairo_save(c);
            cairo_translate(c, rect.x(), rect.y());
            // Stretches the coverage to fill the rect: a 64-pixel mask in a 16-point rect is
            // scaled by 0.25.
            cairo_scale(c, rect.width() / mask.pixelWidth(), rect.height() / mask.pixelHeight());
            setColor(c, color, alpha);
            cairo_mask_surface(c, mask.coverageSurface(), 0, 0);
            cairo_restore(c);
        });
    });
}

// OwnedSurface is the first base, so the surface exists before Context is built on it and is
// destroyed after ~Context has flushed it.
BitmapContext::BitmapContext(double width, double height, double scale, PixelFormat format)
    : detail::OwnedSurface{std::make_unique<Surface>(Size{width, height}, scale, format)},
      Context(*detail::OwnedSurface::surface) {}

BitmapContext::~BitmapContext() = default;

ImagePtr BitmapContext::image() const {
    // Cairo may still hold drawing back, so it is flushed before the pixels are read. Drawing in
    // an open transparency layer is not in the surface yet; end the layer first.
    cairo_surface_flush(Context::surface().nativeSurface());
    return Context::surface().image();
}

} // namespace gfx
