/*
 * Puts a bubble holding the content controller's view into a window beside a given rectangle, and
 * takes it down again. container_ is that bubble, and the popover is visible while it has a
 * superview. Presenting dismisses an earlier bubble, picks side and size in window coordinates,
 * and wraps the insertion in the content's appear calls; dismissing makes the matching disappear
 * calls.
 */
#include "ui/PopoverController.h"

#include <algorithm>

#include "gfx/Context.h"
#include "gfx/Surface.h" // before Context.h, which names PixelFormat
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace ui {

namespace {

// The bubble: a dark rounded box with an arrow pointing at the rectangle.
class PopoverBubble : public View {
public:
    PopoverArrowDirection arrow = PopoverArrowDirection::Up;
    double arrowX = 0; // in the bubble's coordinates

    PopoverBubble() { setOpaque(false); }

    void drawRect(gfx::Context& ctx, const gfx::Rect&) override {
        const gfx::Rect b = bounds();
        const double a = PopoverController::kArrowHeight;
        const gfx::Rect box = arrow == PopoverArrowDirection::Up
                                  ? gfx::Rect{b.x(), b.y() + a, b.width(), b.height() - a}
                                  : gfx::Rect{b.x(), b.y(), b.width(), b.height() - a};
        const gfx::Color fill = gfx::Color::rgb255(22, 34, 56, 0.96);
        ctx.setFillColor(fill);
        ctx.beginPath();
        ctx.addRoundedRect(box, 8);
        ctx.fillPath();
        // Keeps the arrow's base 12 points from the sides of the box, clear of the corners rounded
        // by 8, when the anchor is near an edge.
        const double x = std::clamp(arrowX, box.minX() + 12 + a, box.maxX() - 12 - a);
        ctx.beginPath();
        if (arrow == PopoverArrowDirection::Up) {
            // The base lies half a point inside the box, so the two fills overlap and leave no
            // gap.
            ctx.moveTo(x - a, box.minY() + 0.5);
            ctx.addLineTo(x, b.minY());
            ctx.addLineTo(x + a, box.minY() + 0.5);
        } else {
            ctx.moveTo(x - a, box.maxY() - 0.5);
            ctx.addLineTo(x, b.maxY());
            ctx.addLineTo(x + a, box.maxY() - 0.5);
        }
        ctx.closePath();
        ctx.fillPath();
    }
};

} // namespace

PopoverController::PopoverController(std::shared_ptr<ViewController> content)
    : content_(std::move(content)) {}

// The window shares ownership of the bubble, which would stay on screen if it were not removed
// here.
PopoverController::~PopoverController() {
    dismissPopoverAnimated(false);
}

void PopoverController::setContentViewController(std::shared_ptr<ViewController> content) {
    const bool shown = isPopoverVisible();
    // Asking isViewLoaded first avoids creating a view just to remove it.
    if (shown && content_ && content_->isViewLoaded()) content_->view()->removeFromSuperview();
    content_ = std::move(content);
    if (shown && content_ && container_) {
        auto v = content_->viewShared();
        v->setFrame(container_->bounds().insetBy(kBorder, kBorder));
        container_->addSubview(v);
    }
}

gfx::Size PopoverController::popoverContentSize() const {
    if (size_) return *size_;
    return content_ ? content_->contentSizeForViewInPopover() : gfx::Size{};
}

void PopoverController::setPopoverContentSize(gfx::Size size, bool) {
    // Used by the next presentation; a popover already shown keeps its frame.
    size_ = size;
}

bool PopoverController::isPopoverVisible() const {
    // A bubble taken out of its superview by other code counts as not visible, although container_
    // still holds it.
    return container_ && container_->superview();
}

bool PopoverController::presentPopoverFromRect(const gfx::Rect& rect, View& view,
                                               PopoverArrowDirection permitted, bool animated) {
    Window* window = view.window();
    // The view may itself be the window. Any other view outside a window gives false, before an
    // earlier popover is touched.
    if (!window && (window = dynamic_cast<Window*>(&view)) == nullptr) return false;
    dismissPopoverAnimated(false);

    gfx::Rect local = view.bounds();
    // A view can name a part of itself as the room for the bubble; otherwise its bounds are the
    // limit.
    if (auto* area = dynamic_cast<const PopoverDisplayArea*>(&view)) local = area->displayAreaForPopover();
    const gfx::Rect area = &view == window ? local : view.convertRectTo(local, nullptr);
    const gfx::Rect anchor = &view == window ? rect : view.convertRectTo(rect, nullptr);

    const gfx::Size content = popoverContentSize();
    const double w = std::min(area.width(), content.width + 2 * kBorder);
    const double hWanted = content.height + 2 * kBorder + kArrowHeight;
    const double below = area.maxY() - anchor.maxY();
    const double above = anchor.minY() - area.minY();
    const bool canUp = allows(permitted, PopoverArrowDirection::Up);
    const bool canDown = allows(permitted, PopoverArrowDirection::Down);
    // An upward arrow means the bubble is below the anchor. With both directions allowed, below
    // wins if the bubble fits there or has no less room than above. Wanting 300 with 200 below and
    // 250 above, it goes above and is cut to 250. With neither allowed, the larger side wins.
    bool up;
    if (canUp && canDown)
        up = below >= hWanted || below >= above;
    else if (canUp || canDown)
        up = canUp;
    else
        up = below >= above;
    const double room = std::max(0.0, up ? below : above);
    const double h = std::min(hWanted, room);
    // Centred on the anchor, then pushed into the area: in an area from 0 to 320, a bubble 200
    // wide for an anchor centred at 300 moves from 200 to 120. arrowX becomes 180 and still points
    // at the anchor.
    const double x = std::clamp(anchor.midX() - w / 2, area.minX(), std::max(area.minX(), area.maxX() - w));
    const double y = up ? anchor.maxY() : anchor.minY() - h;

    auto bubble = View::create<PopoverBubble>();
    bubble->arrow = up ? PopoverArrowDirection::Up : PopoverArrowDirection::Down;
    bubble->setFrame({x, y, w, h});
    bubble->arrowX = anchor.midX() - x;
    arrow_ = bubble->arrow;
    container_ = bubble;
    if (content_) {
        auto v = content_->viewShared();
        // The arrow takes its height from the top only when it points up.
        const double top = up ? kArrowHeight + kBorder : kBorder;
        v->setFrame(
            {kBorder, top, std::max(0.0, w - 2 * kBorder), std::max(0.0, h - kArrowHeight - 2 * kBorder)});
        v->setClipsToBounds(true);
        // The content is told before its view enters the window, and again once the bubble is in
        // place.
        content_->viewWillAppear(animated);
        bubble->addSubview(v);
        window->addSubview(bubble);
        content_->viewDidAppear(animated);
    } else {
        window->addSubview(bubble);
    }
    return true;
}

void PopoverController::dismissPopoverAnimated(bool animated) {
    // A bubble already removed elsewhere is just let go, without disappear calls to the content.
    if (!isPopoverVisible()) {
        container_.reset();
        return;
    }
    // Holds the bubble through the content's callbacks, even if they change container_.
    auto keep = container_;
    if (content_) content_->viewWillDisappear(animated);
    keep->removeFromSuperview();
    // Frees the content's view from the old bubble, ready for another presentation.
    if (content_ && content_->isViewLoaded()) content_->view()->removeFromSuperview();
    if (content_) content_->viewDidDisappear(animated);
    container_.reset();
}

} // namespace ui
