/*
 * Shows a content view above a dimmed backdrop and animates the whole pop-up in and out.
 * showInView() fits it to the host view, adds it there, centres the content and fades in;
 * popupWindowDisappear() fades out, and the end of that animation takes it off its parent. Both
 * fades first cancel this object's animations, so a new one replaces the one running.
 */
#include "shell/UIPopupWindow.h"

#include "device/DeviceInfo.h"
#include "ui/Animation.h"
#include "ui/Application.h"
#include "ui/Window.h"

UIPopupWindow::UIPopupWindow(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::clear());
    setOpaque(false);
    bgView_ = ui::View::create(gfx::Rect{0, 0, frame.width(), frame.height()});
    bgView_->setBackgroundColor(gfx::Color::black().withAlpha(0.6));
    bgView_->setOpaque(false);
    addSubview(bgView_);
}

UIPopupWindow::~UIPopupWindow() {
    // The fade-out callback captures this, so it must not outlive the object.
    ui::Animation::cancelAnimationsForOwner(this);
}

std::shared_ptr<UIPopupWindow> UIPopupWindow::popupWindowWithView(std::shared_ptr<ui::View> view) {
    auto popup = ui::View::create<UIPopupWindow>(gfx::Rect{});
    if (view) {
        popup->showView_ = view;
        popup->addSubview(std::move(view));
    }
    return popup;
}

ui::View* UIPopupWindow::showView() const {
    auto v = showView_.lock();
    // Content that has been moved to another parent no longer counts and answers null.
    return v && v->superview() == this ? v.get() : nullptr;
}

void UIPopupWindow::show() {
    showInView(ui::Application::sharedApplication().keyWindow());
}

void UIPopupWindow::showInView(ui::View* view) {
    if (!view) return;
    const gfx::Rect b = view->bounds();
    // A fade-out leaves the pop-up scaled, so the scale is undone before the frame is set.
    setTransform(gfx::AffineTransform::identity());
    setFrame({0, 0, b.width(), b.height()});
    bgView_->setFrame({0, 0, b.width(), b.height()});
    view->addSubview(sharedFromThis());
    if (ui::View* content = showView()) {
        content->setCenter({b.width() / 2, b.height() / 2});
        bringSubviewToFront(content);
    }
    fadeIn();
}

void UIPopupWindow::popupWindowDisappear() {
    fadeOut();
}

void UIPopupWindow::fadeIn() {
    ui::Animation::cancelAnimationsForOwner(this);
    // The start values are set before the animation block opens; those inside it are the targets.
    setTransform(gfx::AffineTransform::scale(0.2, 0.2));
    setAlpha(0);
    ui::Animation::beginAnimations("fadeIn");
    ui::Animation::setAnimationDuration(kFadeDuration);
    setTransform(gfx::AffineTransform::identity());
    setAlpha(1);
    ui::Animation::commitAnimations();
}

void UIPopupWindow::fadeOut() {
    const bool modern = device::DeviceInfo::current().systemVersionNumber() >= 4.0;
    const double scale = modern ? 0.2 : 1.3;
    ui::Animation::cancelAnimationsForOwner(this);
    ui::Animation::beginAnimations("fadeOut");
    ui::Animation::setAnimationDuration(kFadeDuration);
    ui::Animation::setAnimationDelegate(this, [this, modern](const std::string&, bool finished, void*) {
        // From system version 4.0 the pop-up leaves its parent only if the fade ran to its end;
        // below that, an unfinished one removes it too.
        if (!modern || finished) removeFromSuperview();
    });
    setAlpha(0);
    setTransform(gfx::AffineTransform::scale(scale, scale));
    ui::Animation::commitAnimations();
}
