/*
 * Paints a window's view tree into a pixel surface and reports the areas it repainted. render()
 * fits the surface to the window, lays out the tree, then takes the dirty rectangles and paints
 * them one by one; renderAll() paints the whole window in one go. For an area, paint() blackens
 * what the window may not cover, walks the views recursively and puts the status bar on top. A new
 * surface resets painted_, which makes the next render() cover the full window.
 */
#include "ui/Renderer.h"

#include "foundation/Date.h"

#include <algorithm>

#include "gfx/Context.h"
#include "gfx/Font.h"
#include "gfx/Surface.h"
#include "gfx/Text.h"
#include "ui/Animation.h"
#include "ui/Application.h"
#include "ui/Screen.h"
#include "ui/View.h"
#include "ui/Window.h"

namespace ui {

namespace {

gfx::Rect boundingBox(const gfx::AffineTransform& t, const gfx::Rect& r) {
    // Without rotation or skew two opposite corners are enough. A flip swaps them, hence min and
    // abs: x from 0 to 10 scaled by -1 gives x -10, width 10.
    if (t.b == 0 && t.c == 0) {
        const gfx::Point p0 = t.apply({r.minX(), r.minY()}), p1 = t.apply({r.maxX(), r.maxY()});
        return {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::abs(p1.x - p0.x), std::abs(p1.y - p0.y)};
    }
    const gfx::Point c[4] = {t.apply({r.minX(), r.minY()}), t.apply({r.maxX(), r.minY()}),
                             t.apply({r.minX(), r.maxY()}), t.apply({r.maxX(), r.maxY()})};
    double x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
    for (const auto& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

void addShape(gfx::Context& ctx, const gfx::Rect& r, double radius) {
    // A radius over half the shorter side is cut down: 30 on a 100 by 20 rectangle becomes 10.
    if (radius > 0)
        ctx.addRoundedRect(r, std::min(radius, std::min(r.width(), r.height()) / 2));
    else
        ctx.addRect(r);
}

// The area a view may paint in its superview, beyond its frame: its shadow.
gfx::Rect paintedArea(const View& view, const gfx::Rect& frame) {
    const Layer& layer = view.layer();
    if (layer.shadowOpacity() <= 0) return frame;
    const double r = layer.shadowRadius();
    // The negative inset grows the shadow by its radius: a 100 by 50 frame at 0,0 with offset 0,3
    // and radius 5 gives -5,-2 with size 110 by 60.
    return frame.united(
        frame.offsetBy(layer.shadowOffset().width, layer.shadowOffset().height).insetBy(-r, -r));
}

gfx::Rect statusBarStrip(const Window& window) {
    return {0, 0, window.bounds().width(), Screen::kStatusBarHeight};
}

} // namespace

Renderer::Renderer(Window& window, double scale) : window_(window), scale_(scale) {}

Renderer::~Renderer() = default;

void Renderer::ensureSurface() {
    const gfx::Size size = window_.bounds().size;
    if (surface_ && surface_->size() == size) return;
    // The context draws into the old surface, so it goes before that surface is replaced.
    context_.reset();
    surface_ = std::make_unique<gfx::Surface>(size, scale_);
    context_ = std::make_unique<gfx::Context>(*surface_);
    painted_ = false;
}

gfx::Surface& Renderer::surface() {
    ensureSurface();
    return *surface_;
}

bool Renderer::showsStatusBar() const {
    return drawsStatusBar_ && !Application::sharedApplication().isStatusBarHidden();
}

void Renderer::updateClock() {
    // The device's clock, as a phone's status bar shows it.
    static const foundation::DateFormatter clock("HH:mm", foundation::TimeZone::local());
    std::string now = clock.stringFromDate(foundation::Date::now());
    if (now == clockText_) return;
    clockText_ = std::move(now);
    if (showsStatusBar()) window_.invalidateRect(statusBarStrip(window_));
}

std::vector<gfx::Rect> Renderer::render() {
    ensureSurface();
    window_.layoutTree();
    // Ahead of takeDirtyRects(), so that a strip marked by a new minute is painted in this same
    // pass.
    updateClock();
    std::vector<gfx::Rect> areas = window_.takeDirtyRects();
    if (!painted_) {
        areas.assign(1, window_.bounds());
        painted_ = true;
    }
    for (const auto& area : areas)
        paint(area);
    return areas;
}

void Renderer::renderAll() {
    ensureSurface();
    window_.layoutTree();
    updateClock();
    // Thrown away, since the whole window is painted below; left in place, they would be painted
    // again by the next render().
    window_.takeDirtyRects();
    painted_ = true;
    paint(window_.bounds());
}

bool Renderer::writePng(const std::string& path, std::string* error) {
    // Uses up the pending dirty areas, so the next render() does not return them.
    render();
    return surface_->writePng(path, error);
}

void Renderer::paint(const gfx::Rect& area) {
    gfx::Context& ctx = *context_;
    ctx.saveGState();
    ctx.clipToRect(area);
    // Black behind the window, unless the window's own opaque background
    // covers the area anyway.
    const auto& background = window_.backgroundColor();
    const bool covered = background && background->a >= 1 && !window_.backgroundPattern() &&
                         !window_.isHidden() && window_.alpha() >= 1 && window_.layer().cornerRadius() <= 0;
    if (!covered) {
        ctx.setBlendMode(gfx::BlendMode::Copy);
        ctx.setFillColor(gfx::Color::black());
        ctx.fillRect(area);
        ctx.setBlendMode(gfx::BlendMode::Normal);
    }
    // The window is the root: its own coordinates are the surface's.
    const gfx::Rect frame = window_.bounds();
    const gfx::AffineTransform place =
        gfx::AffineTransform::translation(-window_.bounds().x(), -window_.bounds().y());
    ctx.concat(place);
    (void)frame;
    drawView(window_, ctx, area);
    ctx.restoreGState();
    // Drawn last so that it lies over the views, and skipped when the area misses the strip.
    if (showsStatusBar() && area.intersects(statusBarStrip(window_))) {
        ctx.saveGState();
        ctx.clipToRect(area);
        drawStatusBar(ctx);
        ctx.restoreGState();
    }
}

void Renderer::drawStatusBar(gfx::Context& ctx) {
    const gfx::Rect bar = statusBarStrip(window_);
    const bool light = Application::sharedApplication().statusBarStyle() == StatusBarStyle::Default;
    ctx.setFillColor(light ? gfx::Color::white(0.82) : gfx::Color::black());
    ctx.fillRect(bar);
    const gfx::Color text = light ? gfx::Color::black() : gfx::Color::whiteColor();
    const gfx::Font font = gfx::Font::boldSystem(12);
    const double y = (bar.height() - font.lineHeight()) / 2;
    gfx::drawTextInRect(ctx, clockText_, {0, y, bar.width(), font.lineHeight()}, font, text,
                        gfx::TextAlignment::Center, gfx::LineBreak::Clip);
    gfx::drawText(ctx, "Quorvel", {6, y}, gfx::Font::system(12), text);
    // A battery.
    ctx.setStrokeColor(text);
    ctx.setLineWidth(1);
    // On a 320-wide bar the body spans 290 to 312 and the knob 312 to 314, leaving 6 at the right,
    // as the text does at the left.
    const gfx::Rect battery(bar.width() - 30, 6, 22, 9);
    ctx.strokeRect(battery);
    ctx.setFillColor(text);
    ctx.fillRect(battery.insetBy(2, 2));
    ctx.fillRect({battery.maxX(), 8.5, 2, 4});
}

void Renderer::drawKept(View& view, gfx::Context& ctx) {
    const gfx::Rect bounds = view.bounds();
    if (bounds.width() < 1 || bounds.height() < 1) return;
    const double scale = ctx.scale();
    auto& kept = view.keptDrawing();
    auto pixels = [&]() -> gfx::Surface& { return static_cast<gfx::Context&>(*kept).surface(); };
    // A bitmap is only good for one scale and size; a new one starts invalid and is drawn below.
    if (!kept || kept->scale() != scale || !(pixels().size() == bounds.size)) {
        kept = std::make_shared<gfx::BitmapContext>(bounds.size, scale);
        view.setKeptDrawingValid(false);
    }
    if (!view.keptDrawingValid()) {
        pixels().clear();
        kept->saveGState();
        // Moves the bounds' origin to the bitmap's corner; drawSurface below puts the pixels back
        // at bounds.origin.
        kept->translate(-bounds.x(), -bounds.y());
        kept->clipToRect(bounds);
        // The whole bounds are drawn, not just the dirty part, because later passes may need other
        // parts of the bitmap.
        view.drawRect(*kept, bounds);
        kept->restoreGState();
        view.setKeptDrawingValid(true);
    }
    ctx.drawSurface(pixels(), bounds.origin);
}

void Renderer::drawView(View& view, gfx::Context& ctx, const gfx::Rect& clip) {
    drawTree(view, ctx, clip, 1);
}

// Paints one view and then its subviews, in the order shadow, background, own drawing, subviews,
// border. Alpha multiplies on the way down: 0.5 inside 0.5 is drawn at 0.25.
void Renderer::drawTree(View& view, gfx::Context& ctx, const gfx::Rect& clip, double parentAlpha) {
    // Drawn where it is on its way, when it moves.
    const double viewAlpha = Animation::presentedAlpha(view);
    if (view.isHidden() || viewAlpha <= 0.0) return;
    const bool isRoot = view.superview() == nullptr;
    const gfx::AffineTransform toSuper = isRoot ? gfx::AffineTransform{} : Animation::presentedToSuperview(view);
    const gfx::Rect bounds = view.bounds();
    const gfx::Rect frame = isRoot ? bounds : boundingBox(toSuper, bounds);
    const Layer& layer = view.layer();
    const bool clips = view.clipsToBounds() || layer.masksToBounds();
    const bool meets = paintedArea(view, frame).intersects(clip);
    // A view that clips cannot paint outside its frame; one that does not may
    // have subviews that stick out, so only its own painting is skipped.
    if (!meets && (clips || view.subviews().empty())) {
        view.clearNeedsDisplay();
        return;
    }

    ctx.saveGState();
    ctx.concat(toSuper);
    const double alpha = parentAlpha * viewAlpha;
    if (alpha != parentAlpha) ctx.setAlpha(alpha);
    // The clip in the view's own coordinates. Under rotation this bounding box may be larger than
    // the true clip, but ctx still holds the exact one from paint().
    const gfx::Rect localClip = boundingBox(toSuper.inverted(), clip)
                                    .intersection(clips ? bounds : boundingBox(toSuper.inverted(), clip));
    const double radius = layer.cornerRadius();

    if (meets) {
        const auto& pattern = view.backgroundPattern();
        const auto& color = view.backgroundColor();
        const bool hasFill = pattern || (color && !color->isClear());
        // The shadow comes from filling the shape once with the shadow on, so a view without a
        // fill casts none. With only a pattern, white casts it and the pattern goes on top.
        if (layer.shadowOpacity() > 0 && hasFill) {
            ctx.saveGState();
            ctx.setShadow(layer.shadowOffset(), layer.shadowRadius(),
                          layer.shadowColor().withAlpha(layer.shadowColor().a * layer.shadowOpacity()));
            ctx.setFillColor(color ? *color : gfx::Color::white(1));
            addShape(ctx, bounds, radius);
            ctx.fillPath();
            ctx.restoreGState();
        }
        if (pattern) {
            ctx.saveGState();
            addShape(ctx, bounds, radius);
            ctx.clip();
            ctx.drawPattern(*pattern, bounds);
            ctx.restoreGState();
        } else if (color && !color->isClear()) {
            ctx.setFillColor(*color);
            if (radius > 0) {
                addShape(ctx, bounds, radius);
                ctx.fillPath();
            } else {
                ctx.fillRect(bounds);
            }
        }
    }
    // Clipping starts only now, since the shadow lies outside the bounds; it then holds for the
    // view's drawing, subviews and border.
    if (clips) {
        addShape(ctx, bounds, radius);
        ctx.clip();
    }
    if (meets) {
        // A view's own drawing stays inside its bounds even when the view does not clip; restoring
        // afterwards lets its subviews stick out.
        ctx.saveGState();
        ctx.clipToRect(bounds);
        const gfx::Rect dirty = localClip.intersection(bounds);
        if (!dirty.isEmpty()) {
            if (view.keepsDrawing())
                drawKept(view, ctx);
            else
                view.drawRect(ctx, dirty);
        }
        ctx.restoreGState();
    }
    view.clearNeedsDisplay();
    const gfx::Rect childClip = clips ? localClip.intersection(bounds) : localClip;
    if (!childClip.isEmpty()) {
        const auto& subs = view.subviews();
        bool layered = false;
        for (const auto& sub : subs)
            layered = layered || sub->layer().zPosition() != 0;
        if (layered) {
            for (View* sub : view.subviewsInDrawingOrder())
                drawTree(*sub, ctx, childClip, alpha);
        } else {
            // The common case, without building an ordered list: by index, so
            // that a drawRect() that (wrongly) edits the tree cannot derail it.
            for (std::size_t i = 0; i < subs.size(); ++i)
                drawTree(*subs[i], ctx, childClip, alpha);
        }
    }
    if (meets && layer.borderWidth() > 0) {
        const double w = layer.borderWidth();
        ctx.setStrokeColor(layer.borderColor());
        ctx.setLineWidth(w);
        // A stroke lies half on each side of its path: with w 2 and width 100 the path runs from 1
        // to 99, so the border's outer edge meets the bounds, and radius 10 becomes 9.
        addShape(ctx, bounds.insetBy(w / 2, w / 2), std::max(0.0, radius - w / 2));
        ctx.strokePath();
    }
    ctx.restoreGState();
    // The next sibling has to start from the parent's alpha again.
    if (alpha != parentAlpha) ctx.setAlpha(parentAlpha);
}

} // namespace ui
