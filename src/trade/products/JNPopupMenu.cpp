/*
 * Lays out items as buttons with labels or images on top, and paints one continuous background
 * behind them. setItems fixes the size and builds the subviews; showInView places the menu, picks
 * the arrow's side and puts it in an overlay that covers the host. A tap reaches performAction or
 * the overlay, and both end in dismiss, then finishDismiss. The weak overlayView_ doubles as the
 * showing flag, while the overlay points back with a raw pointer that must be cleared in time.
 */
#include "trade/products/JNPopupMenu.h"

#include <cmath>
#include <numeric>

#include "ui/Animation.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/Touch.h"

namespace {

gfx::Color grey(double g) { return {g, g, g, 1}; }

struct Palette {
    gfx::Color rim, upperTop, upperMiddle, lowerMiddle, lowerBottom;
};

Palette paletteOf(int state) {
    if (state == JNPopupMenu::kStateHighlighted)
        return {{0.384, 0.608, 0.906, 1}, {0.216, 0.471, 0.871, 1}, {0.059, 0.353, 0.839, 1},
                {0.047, 0.306, 0.827, 1}, {0.027, 0.176, 0.737, 1}};
    return {grey(0.471), grey(0.314), grey(0.165), grey(0.102), grey(0)};
}

// A rectangle with only its top (or bottom) corners rounded.
void addHalfRoundedRect(gfx::Context& c, const gfx::Rect& r, double radius, bool top) {
    const double x0 = r.x(), x1 = r.x() + r.width(), y0 = r.y(), y1 = r.y() + r.height();
    constexpr double kPi = 3.14159265358979323846;
    c.beginPath();
    if (top) {
        c.moveTo(x0, y1);
        c.addArc(x0 + radius, y0 + radius, radius, kPi, 1.5 * kPi, true);
        c.addArc(x1 - radius, y0 + radius, radius, 1.5 * kPi, 2 * kPi, true);
        c.addLineTo(x1, y1);
    } else {
        c.moveTo(x0, y0);
        c.addLineTo(x1, y0);
        c.addArc(x1 - radius, y1 - radius, radius, 0, 0.5 * kPi, true);
        c.addArc(x0 + radius, y1 - radius, radius, 0.5 * kPi, kPi, true);
    }
    c.closePath();
}

} // namespace

JNPopupMenu::JNPopupMenu(std::vector<std::shared_ptr<JNPopupMenuItem>> items) : ui::View(gfx::Rect{}) {
    setOpaque(false);
    setBackgroundColor(gfx::Color::clear());
    setItems(std::move(items));
}

// The overlay's pointer to the menu is raw, so it must not outlive the menu.
JNPopupMenu::~JNPopupMenu() {
    if (auto overlay = overlayView_.lock()) overlay->popupMenu = nullptr;
}

gfx::Size JNPopupMenu::actualSize() const {
    gfx::Size size{0, 0};
    for (const auto& item : items_) {
        const gfx::Size s = item->actualSize();
        size.width += s.width;
        size.height = std::max(size.height, s.height);
    }
    return size;
}

void JNPopupMenu::setItems(std::vector<std::shared_ptr<JNPopupMenuItem>> items) {
    items_ = std::move(items);
    if (items_.empty()) return;
    const gfx::Size size = actualSize();
    // Two items of 60 x 50 and 80 x 50 with an arrow of 12 give a frame of 140 x 62. The height is
    // fixed here, so a changed arrowSize needs another setItems call before the drawing and the
    // frame agree.
    setFrame({frame().x(), frame().y(), size.width, size.height + arrowSize});
    arrowDirect_ = kArrowDown;
    reloadSubViews();
}

void JNPopupMenu::reloadSubViews() {
    if (items_.empty()) return;
    // buttons_ holds raw pointers to these subviews, so both are emptied together.
    removeAllSubviews();
    buttons_.clear();
    const double H = bounds().height();
    const double b = H - arrowSize;
    // For H = 62, b is 50 and m is 25: an image with a title takes 4 to 25 and the title 25 to 50.
    // With the arrow up, o moves both down by 12.
    const double m = std::round(b / 2);
    const double o = arrowDirect_ == kArrowUp ? arrowSize : 0;
    double x = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const auto& item = items_[i];
        const double w = item->actualSize().width;
        // The button spans the full height, arrow strip included, because drawRect clips the
        // highlight to its frame and the arrow has to change colour too.
        auto button = ui::View::create<ui::Button>(gfx::Rect{x, 0, w, H});
        button->setTag(int(i));
        button->setEnabled(item->enabled);
        button->addTarget(this, &JNPopupMenu::performAction, ui::ControlEvents::TouchUpInside);
        // The pressed item shows the highlighted background: redraw on every change.
        button->addTarget(this, [this](ui::Control*) { setNeedsDisplay(); },
                          ui::ControlEvents::TouchDown | ui::ControlEvents::TouchUpOutside |
                              ui::ControlEvents::TouchCancel | ui::ControlEvents::TouchDragExit |
                              ui::ControlEvents::TouchDragEnter);
        addSubview(button);
        buttons_.push_back(button.get());
        // Labels and images lie above the button, so they must refuse touches or the button would
        // not get the tap.
        auto label = [&](const gfx::Rect& r) {
            auto l = ui::View::create<ui::Label>(r);
            l->setText(item->title);
            l->setFont(item->actualFont());
            l->setTextColor(gfx::Color::whiteColor());
            l->setBackgroundColor(gfx::Color::clear());
            l->setTextAlignment(ui::TextAlignment::Center);
            l->setUserInteractionEnabled(false);
            addSubview(l);
        };
        auto imageView = [&](const gfx::Rect& r) {
            auto v = ui::View::create<ui::ImageView>(r);
            v->setImage(item->image);
            v->setContentMode(ui::ContentMode::Center);
            v->setClipsToBounds(true);
            v->setUserInteractionEnabled(false);
            addSubview(v);
        };
        if (item->customView) {
            item->customView->setFrame({x, o, w, b});
            addSubview(item->customView);
        } else if (!item->title.empty() && item->image) {
            imageView({x, o + 4, w, m - 4});
            label({x, o + m, w, m});
        } else if (!item->title.empty()) {
            label({x, o, w, b});
        } else if (item->image) {
            imageView({x, o + 4, w, b - 4});
        }
        x += w;
    }
    setNeedsDisplay();
}

// Works in layers: a black outline, then the rim and two gradients inset by one point, then the
// separators. For 140 x 62 the body ends at b = 50, the halves meet at m = 25, and the arrow runs
// from (57, 50) and (81, 50) to its tip at (69, 61).
void JNPopupMenu::drawPopupBackground(gfx::Context& c, int state) const {
    const double W = bounds().width(), H = bounds().height();
    const double s = arrowSize, r = cornerRadius, b = H - s;
    const double m = std::round(b / 2), t = std::round(W / 2 - 1);
    const Palette p = paletteOf(state);
    // Outline: the body with the arrow below it.
    c.setFillColor(gfx::Color::black());
    c.beginPath();
    c.addRoundedRect({0, 0, W, b}, r);
    c.fillPath();
    c.beginPath();
    c.addLines({{t - s, b}, {t, H - 1}, {t + s, b}});
    c.closePath();
    c.fillPath();
    if (state == kStateHighlighted) {
        // The clip has to be undone afterwards, or the body drawn next would be confined to the
        // arrow.
        c.saveGState();
        c.beginPath();
        c.addLines({{t - s, b - 1}, {t, H - 2}, {t + s, b - 1}});
        c.closePath();
        c.clip();
        c.drawLinearGradient(gfx::Gradient::twoStop({0.027, 0.169, 0.733, 1}, {0.020, 0.114, 0.675, 1}),
                             {0, b - 1}, {0, H - 2}, {false, true});
        c.restoreGState();
    }
    // Rim, then the upper half's gradient one point below it.
    c.setFillColor(p.rim);
    // This fill starts at y = 1 and the gradient over it at y = 2, which leaves one point of rim
    // visible along the top.
    addHalfRoundedRect(c, {1, 1, W - 2, m - 1}, r - 1, true);
    c.fillPath();
    c.saveGState();
    addHalfRoundedRect(c, {1, 2, W - 2, m - 2}, r - 1, true);
    c.clip();
    c.drawLinearGradient(gfx::Gradient::twoStop(p.upperTop, p.upperMiddle), {0, 1}, {0, m});
    c.restoreGState();
    c.saveGState();
    addHalfRoundedRect(c, {1, m, W - 2, b - 1 - m}, r - 1, false);
    c.clip();
    c.drawLinearGradient(gfx::Gradient::twoStop(p.lowerMiddle, p.lowerBottom), {0, m}, {0, b - 1});
    c.restoreGState();
    if (items_.size() < 2) return;
    double x = 0;
    // A boundary gets two lines, one from the item on each side. With widths of 60 and 80 the
    // right separator lies at x = 59 and the left one at x = 60; the menu's outer edges get none.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const double w = items_[i]->actualSize().width;
        if (i > 0) drawLeftSeparator(c, x, state);
        if (i + 1 < items_.size()) drawRightSeparator(c, x + w - 1, state);
        x += w;
    }
}

void JNPopupMenu::drawRightSeparator(gfx::Context& c, double x, int state) const {
    const double b = bounds().height() - arrowSize;
    const auto g = state == kStateHighlighted
                       ? gfx::Gradient::fourStop({0.22, 0.47, 0.87, 1}, 1.0 / 3, {0.03, 0.18, 0.72, 1}, 2.0 / 3,
                                                 {0.02, 0.15, 0.73, 1}, {0.03, 0.17, 0.72, 1})
                       : gfx::Gradient::fourStop(grey(0.31), 1.0 / 3, grey(0.06), 2.0 / 3, grey(0.04), grey(0));
    c.saveGState();
    c.clipToRect({x, 2, 1, b - 4});
    c.drawLinearGradient(g, {x, 2}, {x, b - 2});
    c.restoreGState();
}

void JNPopupMenu::drawLeftSeparator(gfx::Context& c, double x, int state) const {
    const double b = bounds().height() - arrowSize;
    const auto g = state == kStateHighlighted
                       ? gfx::Gradient::fourStop({0.22, 0.47, 0.87, 1}, 1.0 / 3, {0.12, 0.50, 0.89, 1}, 2.0 / 3,
                                                 {0.09, 0.47, 0.88, 1}, {0.03, 0.18, 0.74, 1})
                       : gfx::Gradient::fourStop(grey(0.31), 1.0 / 3, grey(0.31), 2.0 / 3, grey(0.24), grey(0.05));
    c.saveGState();
    c.clipToRect({x, 2, 1, b - 4});
    c.drawLinearGradient(g, {x, 2}, {x, b - 2});
    c.restoreGState();
}

void JNPopupMenu::drawRect(gfx::Context& c, const gfx::Rect&) {
    if (items_.empty()) return;
    c.saveGState();
    if (arrowDirect_ == kArrowUp) {
        // The arrow-up menu is the mirror image of the arrow-down one.
        c.concat(gfx::AffineTransform::translation(0, bounds().height()));
        c.concat(gfx::AffineTransform::scale(1, -1));
    }
    drawPopupBackground(c, kStateNormal);
    for (const auto& button : buttons_) {
        if (!button->isHighlighted() || !button->isEnabled()) continue;
        c.saveGState();
        c.clipToRect(button->frame());
        // The whole background is painted again in highlighted colours and the clip shows just
        // this button's slice, so gradients and arrow meet the neighbours without a seam. The
        // mirroring does not disturb the clip, as the button covers the full height.
        drawPopupBackground(c, kStateHighlighted);
        c.restoreGState();
    }
    c.restoreGState();
}

// Does nothing without a view or items. For a 140 x 62 menu at (160, 200) the origin is (90, 138),
// arrow down; at (160, 40) y would be -22, so the menu starts at 40 with the arrow up. x is not
// limited to the view's width.
void JNPopupMenu::showInView(ui::View* view, gfx::Point point) {
    if (!view || items_.empty()) return;
    if (delegate) delegate->popupMenuWillAppear(*this);
    const double W = frame().width(), H = frame().height();
    const double x = std::round(point.x - W / 2);
    double y = std::round(point.y - H);
    int direct = kArrowDown;
    if (y < 0) {
        y = point.y;
        direct = kArrowUp;
    }
    setFrame({x, y, W, H});
    // The contents shift by the arrow's height when it changes sides, so they are rebuilt.
    if (direct != arrowDirect_) {
        arrowDirect_ = direct;
        reloadSubViews();
    }
    // A menu that is still showing leaves its old overlay at once, without a fade, and the
    // delegate hears popupMenuDidDisappear before the new overlay is made.
    if (isShowing()) finishDismiss();
    auto overlay = ui::View::create<JNPopupMenuOverlayView>(view->bounds());
    overlay->popupMenu = this;
    overlayView_ = overlay;
    layer().setShadowOpacity(0.5);
    layer().setShadowOffset({0, 1.6});
    layer().setShadowRadius(1.5);
    if (animationEnabled) setAlpha(0);
    overlay->addSubview(shared_from_this());
    view->addSubview(overlay);
    if (animationEnabled) {
        ui::Animation::animateWithDuration(0.2, [this] { setAlpha(1); }, [this](bool) {
            if (delegate) delegate->popupMenuDidAppear(*this);
        });
    } else if (delegate) {
        delegate->popupMenuDidAppear(*this);
    }
}

void JNPopupMenu::dismiss() {
    if (!isShowing()) return;
    if (delegate) delegate->popupMenuWillDisappear(*this);
    if (animationEnabled) {
        // The completion owns the menu, so it stays alive until the fade has ended.
        auto self = std::static_pointer_cast<JNPopupMenu>(shared_from_this());
        ui::Animation::animateWithDuration(0.2, [this] { setAlpha(0); }, [self](bool) { self->finishDismiss(); });
    } else {
        finishDismiss();
    }
}

void JNPopupMenu::finishDismiss() {
    // The overlay may hold the last reference to the menu; this one keeps the members valid until
    // the function returns.
    auto keep = shared_from_this();
    removeFromSuperview();
    if (auto overlay = overlayView_.lock()) {
        overlay->popupMenu = nullptr;
        overlay->removeFromSuperview();
        overlayView_.reset();
        if (delegate) delegate->popupMenuDidDisappear(*this);
    }
}

void JNPopupMenu::performAction(ui::Button* button) {
    if (!button || button->tag() < 0 || std::size_t(button->tag()) >= items_.size()) return;
    // A copy of the pointer keeps the item alive if its action replaces the menu's items.
    auto item = items_[std::size_t(button->tag())];
    item->performAction();
    dismiss();
}

JNPopupMenuOverlayView::JNPopupMenuOverlayView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::clear());
}

void JNPopupMenuOverlayView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    for (const auto& touch : touches) {
        // Touches on the menu belong to its own subviews; just those on the overlay itself count
        // as outside.
        if (touch->view() == this && popupMenu) {
            popupMenu->dismiss();
            // Without animation, dismiss has already taken this overlay off its host, so nothing
            // more is done with it.
            return;
        }
    }
}
