/*
 * Slides a grid of tab controls up above the bottom bar and takes it away again. show puts a new
 * backdrop and then the view into the host, and dismiss removes both. When animated, the closing
 * steps of either run as delayed calls on this object, with isShowing_ and isDismissing_ holding
 * the state in between. The height follows from the rows that layoutGrid fills.
 */
#include "shell/kpTabView.h"

#include <cmath>

#include "foundation/DelayedCall.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "shell/DrawingFunctions.h"
#include "shell/GlobalConfig.h"
#include "shell/QuorvelAppDelegate.h"
#include "ui/Animation.h"
#include "ui/Application.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace {

std::function<ui::View*()>& hostProvider() {
    static std::function<ui::View*()> provider;
    return provider;
}

constexpr const char* kDidShow = "didShow";
constexpr const char* kRemove = "removeFromSuperview";
constexpr const char* kDidDismiss = "didDismiss";

} // namespace

kpTabView::kpTabView() : kpTabView(gfx::Rect{}) {}

kpTabView::kpTabView(const gfx::Rect& frame) : kpMenuBar(frame) {
    barType_ = kPopupGrid;
    opaqueView_->removeFromSuperview();
}

kpTabView::~kpTabView() {
    // The delayed calls capture a bare this, so none may outlive the object.
    cancelPending();
    if (tapView_) tapView_->setDelegate(nullptr);
}

void kpTabView::setHostViewProvider(std::function<ui::View*()> provider) {
    hostProvider() = std::move(provider);
}

ui::View* kpTabView::hostView() {
    if (hostProvider()) return hostProvider()();
    if (QuorvelAppDelegate* app = AppDelegate(); app && app->tab()) return app->tab()->view();
    ui::Window* window = ui::Application::sharedApplication().keyWindow();
    if (!window) return nullptr;
    if (const auto& root = window->rootViewController()) return root->view();
    return window;
}

double kpTabView::screenWidth() {
    return Settings().screenWidth;
}

double kpTabView::screenHeight() {
    return Settings().screenHeight;
}

std::shared_ptr<kpCancelTapView> kpTabView::makeBackdrop() {
    // The host may still hold the previous backdrop, which must no longer report taps here.
    if (tapView_) tapView_->setDelegate(nullptr);
    tapView_ =
        ui::View::create<kpCancelTapView>(gfx::Rect{0, 0, screenWidth(), screenHeight() - kBottomBarHeight});
    tapView_->setDelegate(this);
    return tapView_;
}

void kpTabView::cancelPending() {
    foundation::cancelPreviousPerformRequests(this);
}

void kpTabView::show(bool animated, ui::View* upView) {
    ui::View* host = hostView();
    // Leaves before willShow, so a missing host does not leave the view marked as showing with
    // interaction off.
    if (!host) return;
    cancelPending();
    willShow();
    // The backdrop goes in first so that it lies beneath the pop-up.
    host->addSubview(makeBackdrop());
    host->addSubview(sharedFromThis());
    setX(0);
    const double duration = animated ? kAnimationDuration : 0;
    ui::Animation::beginAnimations("showTabView");
    ui::Animation::setAnimationDuration(duration);
    setY(screenHeight() - height() - kBottomBarHeight);
    ui::Animation::commitAnimations();
    if (animated) {
        foundation::performAfterDelay(this, kDidShow, duration, [this] { didShow(); });
    } else {
        didShow();
    }
}

void kpTabView::dismiss(bool animated) {
    // A view that is not on screen, or one already closing, is left alone, so willDismiss does not
    // run twice for one closing.
    if (!superview() || isDismissing_) return;
    // Removal can drop the last other reference, and didDismiss still has to run on this object
    // afterwards.
    const auto keep = sharedFromThis();
    willDismiss();
    // A pop-up still sliding in is removed at once instead of starting a second animation over the
    // first.
    if (animated && !isShowing_) {
        ui::Animation::beginAnimations("dismissTabView");
        ui::Animation::setAnimationDuration(kAnimationDuration);
        setFrame({x(), screenHeight() - kBottomBarHeight, width(), 0});
        ui::Animation::commitAnimations();
        // Removal comes at 0.37 s, just after the 0.36 s shrink has ended, so the view does not
        // vanish early.
        foundation::performAfterDelay(this, kRemove, kAnimationDuration + 0.01,
                                      [this] { removeFromSuperview(); });
        foundation::performAfterDelay(this, kDidDismiss, kAnimationDuration, [this] { didDismiss(); });
    } else {
        removeFromSuperview();
        didDismiss();
    }
}

void kpTabView::tapCancel() {
    dismiss(true);
}

void kpTabView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    dismiss(true);
}

void kpTabView::willShow() {
    setUserInteractionEnabled(false);
    isShowing_ = true;
}

void kpTabView::didShow() {
    setUserInteractionEnabled(true);
    isShowing_ = false;
}

void kpTabView::willDismiss() {
    isDismissing_ = true;
}

void kpTabView::didDismiss() {
    isDismissing_ = false;
}

void kpTabView::removeFromSuperview() {
    if (tapView_ && tapView_->superview()) tapView_->removeFromSuperview();
    ui::View::removeFromSuperview();
}

double kpTabView::layoutGrid() {
    const double W = screenWidth();
    const double n = double(tabs_.size());
    double d = 7;
    // Spreads a single row evenly if it fits with gaps of 7. Four tabs on a width of 320 need 255,
    // so the gap becomes floor(100 / 5) = 20; six need 379 and keep 7, which puts five in the
    // first row.
    if (kTabWidth * n + 7 * (n + 1) < W) d = std::floor((W - kTabWidth * n) / (n + 1));
    double x = d, y = gridTop();
    for (const auto& tab : tabs_) {
        tab->setFrame({x, y, kTabWidth, kTabHeight});
        x += kTabWidth + d;
        if (x >= W - d) {
            x = d;
            y += kTabHeight + 10;
        }
    }
    // A part-filled row still counts, while a row that has just wrapped has already moved y on.
    // With a top of 0, four tabs on 320 return 70 and six return 140.
    return x != d ? y + kTabHeight + 10 : y;
}

void kpTabView::layoutSubviews() {
    const double rows = layoutGrid();
    // Only the size is set anew; x and y are kept because show and dismiss position the view.
    setFrame({x(), y(), screenWidth(), rows});
}

void kpTabView::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    const gfx::Rect b = bounds();
    if (gfx::ImagePtr bg = gfx::Image::named("p_keybg.png")) bg->drawInRect(context, b);
    DrawLine(context, 0, 0, std::int32_t(b.width()), 0, gfx::Color::white(0.5, 0.6));
}
