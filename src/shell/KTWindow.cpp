#include "shell/KTWindow.h"

#include "shell/QuorvelAppDelegate.h"
#include "ui/Event.h"
#include "ui/Touch.h"

void KTWindow::sendEvent(const ui::Event& event) {
    // An event without any touch counts as a new touch.
    ui::Touch* touch = event.anyTouch();
    const bool begins = !touch || touch->phase() == ui::TouchPhase::Began;
    auto* delegate = AppDelegate();
    // The machine can wake past the idle time before the lock's timer has
    // looked: a touch then meets the lock, and reaches nothing under it.
    if (begins && delegate && delegate->isIdleTimeOver()) {
        delegate->showExpireTimeAlert();
        return;
    }
    ui::Window::sendEvent(event);
    if (!begins) return;
    if (delegate) {
        delegate->stopTimer();
        delegate->startTimer();
    }
}

void KTWindow::addHideView() {
    if (hideView_) return;
    hideView_ = std::make_shared<ui::View>(gfx::Rect{{0, 0}, bounds().size});
    hideView_->setBackgroundColor(gfx::Color::black());
    hideView_->setHidden(true);
    addSubview(hideView_);
}

void KTWindow::setHideViewVisible(bool visible) {
    if (!hideView_) return;
    hideView_->setHidden(!visible);
    if (visible) bringSubviewToFront(hideView_.get());
}
