#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "gfx/Color.h"
#include "gfx/Geometry.h"
#include "ui/Layer.h"
#include "ui/Responder.h"

namespace gfx {
class BitmapContext;
class Context;
class Image;
} // namespace gfx

namespace ui {

class ViewController;
class Window;

// Which edges and sizes follow the superview when its size changes.
enum class AutoresizingMask : std::uint32_t {
    None = 0,
    FlexibleLeftMargin = 1 << 0,
    FlexibleWidth = 1 << 1,
    FlexibleRightMargin = 1 << 2,
    FlexibleTopMargin = 1 << 3,
    FlexibleHeight = 1 << 4,
    FlexibleBottomMargin = 1 << 5,
};
constexpr AutoresizingMask operator|(AutoresizingMask a, AutoresizingMask b) {
    return AutoresizingMask(std::uint32_t(a) | std::uint32_t(b));
}
constexpr AutoresizingMask operator&(AutoresizingMask a, AutoresizingMask b) {
    return AutoresizingMask(std::uint32_t(a) & std::uint32_t(b));
}
constexpr bool any(AutoresizingMask m) {
    return std::uint32_t(m) != 0;
}

// How a view's drawn content (or an image view's image) fits its bounds.
enum class ContentMode {
    ScaleToFill,
    ScaleAspectFit,
    ScaleAspectFill,
    Redraw,
    Center,
    Top,
    Bottom,
    Left,
    Right,
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};

// A rectangle of the screen that draws itself and takes touches.
//
// Geometry: `frame` is in the superview's coordinates; `bounds` is the view's
// own coordinate space (its origin is the scroll offset of the content);
// `center` and `transform` place the bounds in the superview. A view with a
// transform other than identity reports the bounding box of its transformed
// bounds as its frame.
//
// Ownership: a superview owns its subviews (std::shared_ptr); superview() and
// window() are plain back pointers. Create views with View::create<T>(...) or
// std::make_shared. Removing a view from its superview releases it unless
// someone else holds it.
//
// Painting: drawRect() paints the view's own content after the background;
// setNeedsDisplay() marks it (and reports the area to the window, which merges
// the areas and repaints them once per loop turn).
class View : public Responder, public std::enable_shared_from_this<View> {
public:
    template <class T = View, class... Args>
    static std::shared_ptr<T> create(Args&&... args) {
        static_assert(std::is_base_of_v<View, T>);
        return std::make_shared<T>(std::forward<Args>(args)...);
    }

    View();
    explicit View(const gfx::Rect& frame);
    ~View() override;

    // The class name without its namespaces, for tree dumps and finding by
    // class.
    std::string className() const;

    // ---- Geometry
    gfx::Rect frame() const;
    virtual void setFrame(const gfx::Rect& frame);
    gfx::Rect bounds() const { return bounds_; }
    virtual void setBounds(const gfx::Rect& bounds);
    gfx::Point center() const { return center_; }
    void setCenter(gfx::Point center);
    const gfx::AffineTransform& transform() const { return transform_; }
    void setTransform(const gfx::AffineTransform& transform);

    // Conversions between this view's coordinates and another view's (the
    // window's when other is null). Both views must share a root.
    gfx::Point convertPointTo(gfx::Point p, const View* other) const;
    gfx::Point convertPointFrom(gfx::Point p, const View* other) const;
    gfx::Rect convertRectTo(const gfx::Rect& r, const View* other) const;
    gfx::Rect convertRectFrom(const gfx::Rect& r, const View* other) const;
    // The mapping from this view's coordinates to its superview's, and to its
    // root's (the window's).
    gfx::AffineTransform toSuperview() const;
    gfx::AffineTransform toWindow() const;

    // ---- Hierarchy
    View* superview() const { return superview_; }
    Window* window() const { return window_; }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    // Adds view on top of the other subviews (moving it from its old
    // superview, if any). Adding a view to itself or to one of its
    // descendants is refused.
    void addSubview(std::shared_ptr<View> view);
    void insertSubview(std::shared_ptr<View> view, std::size_t index);
    void insertSubviewAbove(std::shared_ptr<View> view, const View* sibling);
    void insertSubviewBelow(std::shared_ptr<View> view, const View* sibling);
    void bringSubviewToFront(const View* view);
    void sendSubviewToBack(const View* view);
    void exchangeSubviewAtIndex(std::size_t a, std::size_t b);
    // Safe to call from the view's own member functions: the view stays alive
    // until the call that removed it returns to the run loop.
    void removeFromSuperview();
    void removeAllSubviews();
    bool isDescendantOfView(const View* view) const;
    // This view as a shared_ptr (to keep it alive through a call), or null
    // when nothing owns it by shared_ptr (a window on the stack).
    std::shared_ptr<View> sharedFromThis() { return weak_from_this().lock(); }

    // This view or the first descendant (depth first) with the tag.
    View* viewWithTag(int tag);
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

    // The controller whose root view this is, if any.
    ViewController* viewController() const { return controller_; }

    // ---- Appearance
    bool isHidden() const { return hidden_; }
    void setHidden(bool hidden);
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    bool isOpaque() const { return opaque_; }
    void setOpaque(bool opaque) { opaque_ = opaque; }
    // Null is no background (the same as clear).
    const std::optional<gfx::Color>& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(std::optional<gfx::Color> color);
    // A tiled image as background (a pattern colour); replaces the colour.
    const std::shared_ptr<const gfx::Image>& backgroundPattern() const { return backgroundPattern_; }
    void setBackgroundPattern(std::shared_ptr<const gfx::Image> image);
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips);
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);
    Layer& layer() { return layer_; }
    const Layer& layer() const { return layer_; }

    // ---- Interaction
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    bool isMultipleTouchEnabled() const { return multipleTouchEnabled_; }
    void setMultipleTouchEnabled(bool enabled) { multipleTouchEnabled_ = enabled; }
    bool isExclusiveTouch() const { return exclusiveTouch_; }
    void setExclusiveTouch(bool exclusive) { exclusiveTouch_ = exclusive; }

    // The deepest visible, interactive descendant (or this view) that
    // contains point (in this view's coordinates), or null.
    virtual View* hitTest(gfx::Point point, const Event* event);
    virtual bool pointInside(gfx::Point point, const Event* event) const;

    Responder* nextResponder() const override;

    // ---- Layout
    AutoresizingMask autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(AutoresizingMask mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool on) { autoresizesSubviews_ = on; }
    // Lays out the subviews; called by layoutIfNeeded. The default does
    // nothing (autoresizing happens when the size changes).
    virtual void layoutSubviews() {}
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Runs layoutSubviews on this view and its subtree where marked.
    void layoutIfNeeded();
    virtual gfx::Size sizeThatFits(gfx::Size size) const;
    virtual void sizeToFit();

    // ---- Drawing
    // Paints the view's own content in its bounds' coordinates. rect is the
    // part that needs painting. The default paints nothing.
    virtual void drawRect(gfx::Context& context, const gfx::Rect& rect) {}
    void setNeedsDisplay();
    void setNeedsDisplayInRect(const gfx::Rect& rect);
    bool needsDisplay() const { return needsDisplay_; }
    // Cleared by the renderer after it painted the view.
    void clearNeedsDisplay() { needsDisplay_ = false; }
    // Keeps what drawRect() painted as a picture (at the surface's scale) and
    // paints from it until setNeedsDisplay() or a new size asks for a new
    // one. A view whose drawing is costly (a chart) turns it on: repainting
    // an area because something above it changed (a cross-hair overlay)
    // then copies the picture instead of drawing again. Such a view must ask
    // for display whenever what it draws changes; its drawRect() is always
    // given its whole bounds.
    bool keepsDrawing() const { return keepsDrawing_; }
    void setKeepsDrawing(bool keep);
    // The kept picture (renderers): the context it is drawn in, reused from
    // one drawing to the next, and whether it holds the current drawing.
    std::shared_ptr<gfx::BitmapContext>& keptDrawing() { return keptDrawing_; }
    bool keptDrawingValid() const { return keptDrawingValid_; }
    void setKeptDrawingValid(bool valid) { keptDrawingValid_ = valid; }

    // The text the view shows (a label's text, a button's current title), for
    // finding views and dumping the tree. Empty when it shows none.
    virtual std::string displayedText() const { return {}; }

    // ---- Hierarchy notifications (override; call nothing)
    virtual void willMoveToSuperview(View* newSuperview) {}
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(Window* newWindow) {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(View* subview) {}
    virtual void willRemoveSubview(View* subview) {}

    // Subviews in drawing order (by layer z position, then index); the last
    // one is on top.
    std::vector<View*> subviewsInDrawingOrder() const;

protected:
    // Window uses this to become the root of its tree.
    void setWindowRecursively(Window* window);

private:
    friend class ViewController;
    friend class Layer;

    gfx::Point center_;
    gfx::Rect bounds_;
    gfx::AffineTransform transform_;
    View* superview_ = nullptr;
    Window* window_ = nullptr;
    ViewController* controller_ = nullptr;
    std::vector<std::shared_ptr<View>> subviews_;
    int tag_ = 0;
    bool hidden_ = false;
    double alpha_ = 1;
    bool opaque_ = true;
    std::optional<gfx::Color> backgroundColor_;
    std::shared_ptr<const gfx::Image> backgroundPattern_;
    bool clipsToBounds_ = false;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    Layer layer_{*this};
    bool userInteractionEnabled_ = true;
    bool multipleTouchEnabled_ = false;
    bool exclusiveTouch_ = false;
    AutoresizingMask autoresizingMask_ = AutoresizingMask::None;
    bool autoresizesSubviews_ = true;
    bool needsLayout_ = true;
    bool needsDisplay_ = true;
    bool keepsDrawing_ = false;
    bool keptDrawingValid_ = false;
    std::shared_ptr<gfx::BitmapContext> keptDrawing_;
    // The layoutIfNeeded passes walking subviews_ now, innermost first.
    struct SubviewWalk;
    SubviewWalk* subviewWalk_ = nullptr;

    // Called just before subviews_ changes.
    void willChangeSubviews();
    void insertAt(std::shared_ptr<View> view, std::size_t index);
    void detachFromSuperview();
    void resizeSubviews(gfx::Size oldSize);
    void invalidateFrameInSuperview();
};

} // namespace ui
