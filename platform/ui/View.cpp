/*
 * Keeps a tree of views: places them in nested coordinate spaces, owns and orders children, lays
 * them out, finds the view under a point and reports areas to repaint. Placement is stored as
 * center_, bounds_ and transform_; frames and conversions are worked out from these on demand.
 * Changes to subviews_ announce themselves through willChangeSubviews first, so that a layout pass
 * in progress can go on over the old list. Dirty areas go to the window in window coordinates, so
 * the old area must be reported before a field or link changes and the new one after.
 */
#include "ui/View.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <typeinfo>

#include "foundation/RunLoop.h"
#include "ui/Animation.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace ui {

namespace {

// Maps all four corners, since a rotation or skew can make a different one the extreme. Under (x,
// y) -> (-y, x) the rect {0, 0, 10, 20} spans x -20..0 and y 0..10, which gives {-20, 0, 20, 10}.
gfx::Rect boundingBox(const gfx::AffineTransform& t, const gfx::Rect& r) {
    const gfx::Point corners[4] = {t.apply({r.minX(), r.minY()}), t.apply({r.maxX(), r.minY()}),
                                   t.apply({r.minX(), r.maxY()}), t.apply({r.maxX(), r.maxY()})};
    double x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const auto& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// Keeps a view that was just detached alive until the current call returns to
// the run loop, so a view may remove itself from inside its own members.
void releaseLater(std::shared_ptr<View> view) {
    // A count of 1 means this argument is the last owner, so it moves into an empty task and the
    // view dies when the loop drops that task. With other owners left there is nothing to put off.
    if (view && view.use_count() == 1) foundation::RunLoop::main().post([keep = std::move(view)] {});
}

} // namespace

View::View() = default;

// {10, 20, 100, 50} becomes centre (60, 45) and bounds {0, 0, 100, 50}.
View::View(const gfx::Rect& frame) : center_(frame.center()), bounds_(0, 0, frame.width(), frame.height()) {}

// Children with other owners outlive this view, so their plain back pointers are cleared.
// superview_ goes first: the children's window callbacks then no longer reach the view being
// destroyed.
View::~View() {
    Animation::forgetView(this);
    for (auto& sub : subviews_) {
        sub->superview_ = nullptr;
        sub->setWindowRecursively(nullptr);
    }
}

std::string View::className() const {
    // typeid of *this gives the dynamic type, so a subclass reports its own name without
    // overriding anything.
    const char* mangled = typeid(*this).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // The text is copied before the buffer is freed. When demangling fails the pointer is null,
    // which free accepts, and the mangled name is used.
    std::string name = (status == 0 && demangled) ? demangled : mangled;
    std::free(demangled);
    // Without namespaces (ui::Label is "Label"; templates keep theirs).
    if (name.find('<') == std::string::npos) {
        if (const auto colon = name.rfind("::"); colon != std::string::npos) name.erase(0, colon + 2);
    }
    return name;
}

// ---- Geometry

gfx::Rect View::frame() const {
    // The origin of bounds_ plays no part here, so scrolling the content does not move the frame.
    if (transform_.isIdentity())
        return {center_.x - bounds_.width() / 2, center_.y - bounds_.height() / 2, bounds_.width(),
                bounds_.height()};
    // The transform acts about the centre, so the box is built around (0, 0) and moved afterwards.
    // A 100 by 50 view centred on (60, 45) and turned by 90 degrees has the frame {35, -5, 50,
    // 100}.
    const gfx::Rect local(-bounds_.width() / 2, -bounds_.height() / 2, bounds_.width(), bounds_.height());
    return boundingBox(transform_, local).offsetBy(center_.x, center_.y);
}

// Under a transform other than identity only the centre follows f; its size is ignored and bounds_
// keeps its own.
void View::setFrame(const gfx::Rect& f) {
    // Called while the fields still hold the old geometry, and only when the lines below are going
    // to write something different.
    if (f.center() != center_ || (transform_.isIdentity() && !(f.size == bounds_.size)))
        Animation::viewWillChange(*this);
    const gfx::Rect oldFrame = frame();
    const gfx::Size oldSize = bounds_.size;
    center_ = f.center();
    if (transform_.isIdentity()) bounds_.size = {std::max(0.0, f.width()), std::max(0.0, f.height())};
    // Compares results rather than f: a transformed view given the same centre and another size
    // has not changed and stops here.
    if (oldFrame == frame() && oldSize == bounds_.size) return;
    if (superview_ && window_) {
        // Reports the area being left; setNeedsDisplay at the end reports the new one.
        window_->invalidateRect(superview_->convertRectTo(oldFrame, nullptr));
    }
    if (!(oldSize == bounds_.size)) {
        // Needs the new size in bounds_ already, as it works from the difference to oldSize.
        resizeSubviews(oldSize);
        setNeedsLayout();
    }
    setNeedsDisplay();
}

// The centre stays, so a new size grows the frame on both sides: 100 to 120 wide moves the left
// edge 10 to the left. A new origin alone scrolls the content, with no layout and no call to
// Animation.
void View::setBounds(const gfx::Rect& b) {
    if (b == bounds_) return;
    if (!(b.size == bounds_.size)) Animation::viewWillChange(*this);
    invalidateFrameInSuperview();
    const gfx::Size oldSize = bounds_.size;
    bounds_ = b;
    if (!(oldSize == bounds_.size)) {
        resizeSubviews(oldSize);
        setNeedsLayout();
    }
    setNeedsDisplay();
}

void View::setCenter(gfx::Point c) {
    if (c == center_) return;
    Animation::viewWillChange(*this);
    // Run once at the old place and once at the new, so that both the uncovered and the newly
    // covered area are repainted.
    invalidateFrameInSuperview();
    center_ = c;
    invalidateFrameInSuperview();
}

// bounds_ is left alone, so neither autoresizing nor layout follows, although frame() changes.
void View::setTransform(const gfx::AffineTransform& t) {
    if (t == transform_) return;
    Animation::viewWillChange(*this);
    invalidateFrameInSuperview();
    transform_ = t;
    invalidateFrameInSuperview();
}

// Brings the middle of bounds_ to the origin, transforms there, then moves to center_. With bounds
// {0, 30, 100, 50}, centre (50, 25) and no transform, the point (0, 30) goes to (-50, -25) and
// then (0, 0): content scrolled by 30 starts at the top edge.
gfx::AffineTransform View::toSuperview() const {
    const double bcx = bounds_.x() + bounds_.width() / 2, bcy = bounds_.y() + bounds_.height() / 2;
    return gfx::AffineTransform::translation(-bcx, -bcy)
        .concat(transform_)
        .concat(gfx::AffineTransform::translation(center_.x, center_.y));
}

gfx::AffineTransform View::toWindow() const {
    gfx::AffineTransform t;
    // Stops at the root without adding the root's own placement, because the root's coordinates
    // are the window's. In a detached tree the result is relative to the topmost ancestor.
    for (const View* v = this; v->superview_; v = v->superview_)
        t = t.concat(v->toSuperview());
    return t;
}

gfx::Point View::convertPointTo(gfx::Point p, const View* other) const {
    const gfx::Point w = toWindow().apply(p);
    return other ? other->toWindow().inverted().apply(w) : w;
}

gfx::Point View::convertPointFrom(gfx::Point p, const View* other) const {
    const gfx::Point w = other ? other->toWindow().apply(p) : p;
    return toWindow().inverted().apply(w);
}

// Both mappings are joined before the box is taken. Boxing once per step would enlarge the result
// when a rotation is undone by the second step.
gfx::Rect View::convertRectTo(const gfx::Rect& r, const View* other) const {
    gfx::AffineTransform t = toWindow();
    if (other) t = t.concat(other->toWindow().inverted());
    return boundingBox(t, r);
}

gfx::Rect View::convertRectFrom(const gfx::Rect& r, const View* other) const {
    gfx::AffineTransform t = other ? other->toWindow() : gfx::AffineTransform{};
    t = t.concat(toWindow().inverted());
    return boundingBox(t, r);
}

// ---- Hierarchy

bool View::isDescendantOfView(const View* view) const {
    for (const View* v = this; v; v = v->superview_)
        if (v == view) return true;
    return false;
}

void View::addSubview(std::shared_ptr<View> view) {
    insertAt(std::move(view), subviews_.size());
}

void View::insertSubview(std::shared_ptr<View> view, std::size_t index) {
    insertAt(std::move(view), index);
}

void View::insertSubviewAbove(std::shared_ptr<View> view, const View* sibling) {
    // The index counts a view that is already a child at its old place; insertAt corrects for
    // that.
    for (std::size_t i = 0; i < subviews_.size(); ++i)
        if (subviews_[i].get() == sibling) return insertAt(std::move(view), i + 1);
    addSubview(std::move(view));
}

void View::insertSubviewBelow(std::shared_ptr<View> view, const View* sibling) {
    for (std::size_t i = 0; i < subviews_.size(); ++i)
        if (subviews_[i].get() == sibling) return insertAt(std::move(view), i);
    // An unknown sibling puts the view on top, not at the bottom.
    addSubview(std::move(view));
}

// Reorders a view that is already a child, without move callbacks, and otherwise runs the full
// move. An index past the end means on top. The by-value pointer keeps the view alive while it is
// in no list.
void View::insertAt(std::shared_ptr<View> view, std::size_t index) {
    // The last test is true when view is an ancestor of this one; adding it would make a cycle of
    // owners and endless walks through the tree.
    if (!view || view.get() == this || isDescendantOfView(view.get())) return;
    if (view->superview_ == this) {
        willChangeSubviews();
        auto it = std::find(subviews_.begin(), subviews_.end(), view);
        const std::size_t from = std::size_t(it - subviews_.begin());
        subviews_.erase(it);
        // The erase moved later entries down by one. In [A, B, C], putting A below C asks for
        // index 2; from is 0, so index becomes 1 and the result is [B, A, C].
        if (index > from) --index;
        subviews_.insert(subviews_.begin() + std::ptrdiff_t(std::min(index, subviews_.size())), view);
        view->invalidateFrameInSuperview();
        return;
    }
    // Even a move within one window passes through a null window here, so the view gets both
    // window callbacks twice and gives up first responder status.
    if (view->superview_) view->detachFromSuperview();
    view->willMoveToSuperview(this);
    willChangeSubviews();
    subviews_.insert(subviews_.begin() + std::ptrdiff_t(std::min(index, subviews_.size())), view);
    // Linked before the window is passed down, so that window callbacks in the subtree find a
    // complete chain of superviews.
    view->superview_ = this;
    view->setWindowRecursively(window_);
    view->didMoveToSuperview();
    didAddSubview(view.get());
    view->invalidateFrameInSuperview();
}

void View::bringSubviewToFront(const View* view) {
    // insertAt changes the list being looped over, so the loop must end with that call. Its
    // by-value parameter copies the pointer before the entry moves.
    for (auto& sub : subviews_)
        if (sub.get() == view) return insertAt(sub, subviews_.size());
}

void View::sendSubviewToBack(const View* view) {
    for (auto& sub : subviews_)
        if (sub.get() == view) return insertAt(sub, 0);
}

void View::exchangeSubviewAtIndex(std::size_t a, std::size_t b) {
    if (a >= subviews_.size() || b >= subviews_.size() || a == b) return;
    willChangeSubviews();
    std::swap(subviews_[a], subviews_[b]);
    subviews_[a]->invalidateFrameInSuperview();
    subviews_[b]->invalidateFrameInSuperview();
}

// Needs a superview; both callers check for one. The will callbacks run with the old links intact,
// didMoveToSuperview after they are cut.
void View::detachFromSuperview() {
    View* parent = superview_;
    parent->willRemoveSubview(this);
    willMoveToSuperview(nullptr);
    // Has to come before the links are cleared, since it needs window_ and the path to the root.
    invalidateFrameInSuperview();
    auto it = std::find_if(parent->subviews_.begin(), parent->subviews_.end(),
                           [this](const std::shared_ptr<View>& v) { return v.get() == this; });
    std::shared_ptr<View> keep;
    if (it != parent->subviews_.end()) {
        // Must precede the move out of the list: a copy taken afterwards would hold an empty
        // pointer, which the layout walk would dereference.
        parent->willChangeSubviews();
        keep = std::move(*it);
        parent->subviews_.erase(it);
    }
    superview_ = nullptr;
    setWindowRecursively(nullptr);
    didMoveToSuperview();
    releaseLater(std::move(keep));
}

void View::removeFromSuperview() {
    if (superview_) detachFromSuperview();
}

void View::removeAllSubviews() {
    while (!subviews_.empty())
        subviews_.back()->removeFromSuperview();
}

// Parents get willMoveToWindow before their children and didMoveToWindow after them.
void View::setWindowRecursively(Window* window) {
    // Skips the whole subtree, which relies on children having the same window as their parent.
    if (window_ == window) return;
    willMoveToWindow(window);
    if (!window && isFirstResponder()) resignFirstResponder();
    window_ = window;
    for (auto& sub : subviews_)
        sub->setWindowRecursively(window);
    didMoveToWindow();
}

// Views start with tag 0, so searching for 0 stops at the first view that was given no other tag,
// often this one.
View* View::viewWithTag(int tag) {
    if (tag_ == tag) return this;
    for (auto& sub : subviews_)
        if (View* found = sub->viewWithTag(tag)) return found;
    return nullptr;
}

std::vector<View*> View::subviewsInDrawingOrder() const {
    std::vector<View*> out;
    out.reserve(subviews_.size());
    bool layered = false;
    for (const auto& sub : subviews_) {
        out.push_back(sub.get());
        layered = layered || sub->layer_.zPosition() != 0;
    }
    // Stable, so equal z positions keep list order: A, B, C with z 0, 1, 0 come out as A, C, B.
    if (layered)
        std::stable_sort(out.begin(), out.end(),
                         [](View* a, View* b) { return a->layer_.zPosition() < b->layer_.zPosition(); });
    return out;
}

// ---- Appearance

void View::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    invalidateFrameInSuperview();
    if (hidden && window_ && isFirstResponder()) resignFirstResponder();
}

void View::setAlpha(double alpha) {
    // Clamped before comparing, so 1.5 on a view at 1 counts as no change.
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha == alpha_) return;
    Animation::viewWillChange(*this);
    alpha_ = alpha;
    invalidateFrameInSuperview();
}

void View::setBackgroundColor(std::optional<gfx::Color> color) {
    // While a pattern is set, the same colour still has work to do, because it must remove the
    // pattern.
    if (color == backgroundColor_ && !backgroundPattern_) return;
    backgroundColor_ = color;
    backgroundPattern_.reset();
    setNeedsDisplay();
}

void View::setBackgroundPattern(std::shared_ptr<const gfx::Image> image) {
    backgroundPattern_ = std::move(image);
    setNeedsDisplay();
}

void View::setClipsToBounds(bool clips) {
    if (clips == clipsToBounds_) return;
    clipsToBounds_ = clips;
    invalidateFrameInSuperview();
}

void View::setContentMode(ContentMode mode) {
    if (mode == contentMode_) return;
    contentMode_ = mode;
    setNeedsDisplay();
}

// ---- Interaction

bool View::pointInside(gfx::Point point, const Event*) const {
    return bounds_.contains(point);
}

View* View::hitTest(gfx::Point point, const Event* event) {
    // Returning here shuts off the whole subtree, not just this view.
    if (hidden_ || !userInteractionEnabled_ || alpha_ < 0.01) return nullptr;
    // A view on its way is not hit until it arrives.
    if (Animation::ignoresTouches(*this)) return nullptr;
    if (!pointInside(point, event)) return nullptr;
    const auto order = subviewsInDrawingOrder();
    // Back to front in the list, as the last view drawn lies on top and should get the touch.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        View* sub = *it;
        const gfx::Point local = sub->toSuperview().inverted().apply(point);
        if (View* hit = sub->hitTest(local, event)) return hit;
    }
    return this;
}

Responder* View::nextResponder() const {
    // ViewController::nextResponder goes on from this view's superview, so the controller sits
    // between the two in the chain.
    if (controller_) return controller_;
    return superview_;
}

// ---- Layout

void View::setNeedsLayout() {
    needsLayout_ = true;
}

// A pass over the subviews as they stood when it began. The list is copied
// only when it changes during the pass (see willChangeSubviews).
struct View::SubviewWalk {
    // Links nested passes over the same view; the walks live in the stack frames of
    // layoutIfNeeded.
    SubviewWalk* outer = nullptr;
    bool saved = false;
    std::vector<std::shared_ptr<View>> before;
};

void View::willChangeSubviews() {
    for (SubviewWalk* walk = subviewWalk_; walk; walk = walk->outer) {
        // A saved walk keeps its first copy, which is the list it began with; later changes must
        // not replace it.
        if (!walk->saved) {
            walk->before = subviews_;
            walk->saved = true;
        }
    }
}

void View::layoutIfNeeded() {
    if (needsLayout_) {
        // Cleared before the call, so a setNeedsLayout made during layout stays set for the next
        // pass.
        needsLayout_ = false;
        layoutSubviews();
    }
    if (subviews_.empty()) return;
    // Layout may add, remove or reorder subviews: walk the list as it stood
    // now, skipping the views that have left since.
    SubviewWalk walk;
    walk.outer = subviewWalk_;
    subviewWalk_ = &walk;
    for (std::size_t i = 0;; ++i) {
        // Chosen anew in each round, since the last subview's layout may have changed the list.
        // Indexes still match because the copy was taken before that change.
        const auto& list = walk.saved ? walk.before : subviews_;
        if (i >= list.size()) break;
        // Held so that a subview may take itself out during its own layout.
        const std::shared_ptr<View> sub = list[i];
        // If A's layout removes B from [A, B, C], the copy still has C at index 2, and B is
        // skipped because its superview_ is null.
        if (sub->superview_ == this) sub->layoutIfNeeded();
    }
    // Unlinked before walk goes out of scope, or willChangeSubviews would follow a dangling
    // pointer.
    subviewWalk_ = walk.outer;
}

gfx::Size View::sizeThatFits(gfx::Size) const {
    return bounds_.size;
}

void View::sizeToFit() {
    const gfx::Size size = sizeThatFits(bounds_.size);
    const gfx::Rect f = frame();
    // Keeps the top left corner, so the centre moves.
    setFrame({f.origin, size});
}

void View::resizeSubviews(gfx::Size oldSize) {
    if (!autoresizesSubviews_ || subviews_.empty()) return;
    const double dw = bounds_.width() - oldSize.width, dh = bounds_.height() - oldSize.height;
    using M = AutoresizingMask;
    // Shares a change of the superview's size among the flexible parts of one
    // axis, in proportion to their current sizes (equally when all are 0).
    auto share = [](double delta, bool fa, double a, bool fb, double b, bool fc, double c, double& da,
                    double& db, double& dc) {
        da = db = dc = 0;
        const int n = int(fa) + int(fb) + int(fc);
        if (n == 0) return;
        const double total = (fa ? a : 0) + (fb ? b : 0) + (fc ? c : 0);
        // A superview growing from 200 to 230 holds a child at x 50, 50 wide, with 100 to its
        // right. With width and right margin flexible, total is 150: width gains 10 and the margin
        // 20, which leaves the child at x 50, 60 wide.
        if (total > 0) {
            da = fa ? delta * a / total : 0;
            db = fb ? delta * b / total : 0;
            dc = fc ? delta * c / total : 0;
        } else {
            da = fa ? delta / n : 0;
            db = fb ? delta / n : 0;
            dc = fc ? delta / n : 0;
        }
    };
    for (auto& sub : subviews_) {
        const M m = sub->autoresizingMask_;
        if (!any(m)) continue;
        gfx::Rect f = sub->frame();
        double dl, dwid, dr, dt, dhei, db;
        // The far margins are measured in the old size, where f was placed. Their shares dr and db
        // only take their part of the change; the margins themselves follow from the new frame.
        share(dw, any(m & M::FlexibleLeftMargin), f.x(), any(m & M::FlexibleWidth), f.width(),
              any(m & M::FlexibleRightMargin), oldSize.width - f.maxX(), dl, dwid, dr);
        share(dh, any(m & M::FlexibleTopMargin), f.y(), any(m & M::FlexibleHeight), f.height(),
              any(m & M::FlexibleBottomMargin), oldSize.height - f.maxY(), dt, dhei, db);
        f = {f.x() + dl, f.y() + dt, std::max(0.0, f.width() + dwid), std::max(0.0, f.height() + dhei)};
        sub->setFrame(f);
    }
}

// ---- Drawing

void View::setKeepsDrawing(bool keep) {
    keepsDrawing_ = keep;
    keptDrawingValid_ = false;
    if (!keep) keptDrawing_.reset();
}

void View::setNeedsDisplay() {
    // Marked even without a window, so that content changed off screen is not painted later from
    // an outdated picture.
    needsDisplay_ = true;
    keptDrawingValid_ = false;
    if (!window_) return;
    gfx::Rect area = bounds_;
    if (layer_.shadowOpacity() > 0) {
        const double r = layer_.shadowRadius();
        // A negative inset grows the rect. Bounds of 100 by 50 with shadow offset (0, 3) and
        // radius 4 give {-4, -1, 108, 58}.
        area = area.united(
            area.offsetBy(layer_.shadowOffset().width, layer_.shadowOffset().height).insetBy(-r, -r));
    }
    window_->invalidateRect(convertRectTo(area, nullptr));
}

void View::setNeedsDisplayInRect(const gfx::Rect& rect) {
    needsDisplay_ = true;
    keptDrawingValid_ = false;
    if (window_) window_->invalidateRect(convertRectTo(rect, nullptr));
}

void View::invalidateFrameInSuperview() {
    // Neither needsDisplay_ nor the kept picture is touched: the view's own drawing is unchanged,
    // only its place or look in the window.
    if (!window_) return;
    // The area of the view and of any subviews that stick out of it.
    gfx::Rect area = bounds_;
    if (!clipsToBounds_) {
        for (const auto& sub : subviews_)
            area = area.united(sub->frame());
    }
    if (layer_.shadowOpacity() > 0) {
        const double r = layer_.shadowRadius();
        area = area.united(
            area.offsetBy(layer_.shadowOffset().width, layer_.shadowOffset().height).insetBy(-r, -r));
    }
    window_->invalidateRect(convertRectTo(area, nullptr));
}

} // namespace ui
