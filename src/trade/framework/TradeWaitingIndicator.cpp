/*
 * Shows a waiting overlay over a host view and takes it away when the requests end or the seconds
 * run out. A start goes through showWaitHUDWithTime, which builds the overlay if needed and sets
 * sleepTime_; the one-second timer then runs that down in tick. Both a stopped request and an
 * expired countdown end in hudWasHidden, so the count is kept in one place. stop skips the count
 * and clears everything.
 */
#include "trade/framework/TradeWaitingIndicator.h"

#include "foundation/Timer.h"
#include "ui/ProgressHUD.h"

TradeWaitingIndicator::TradeWaitingIndicator(std::function<ui::View*()> host, bool counted)
    : host_(std::move(host)), counted_(counted) {}

TradeWaitingIndicator::~TradeWaitingIndicator() {
    // The timer's callback holds a bare pointer to this object, so it must not fire after
    // destruction.
    if (countdown_) countdown_->invalidate();
    if (hud_) hud_->removeFromSuperview();
}

bool TradeWaitingIndicator::isShowing() const {
    return hud_ && hud_->superview() && hud_->isShowing();
}

void TradeWaitingIndicator::showWaitingHud(std::int32_t seconds) {
    // A direct call of showWaitHUDWithTime is not counted, yet its stop takes one off in counted
    // mode, which can leave -1 here.
    if (waitTimes_ < 0) waitTimes_ = 0;
    // Must run before the count goes up: it knows the first request by waitTimes_ being 0.
    showWaitHUDWithTime(seconds);
    ++waitTimes_;
}

void TradeWaitingIndicator::showWaitHUDWithTime(std::int32_t seconds) {
    ui::View* host = host_ ? host_() : nullptr;
    if (!hud_ && host) {
        hud_ = std::make_shared<ui::ProgressHUD>(*host);
        hud_->setLabelText("");
        hud_->setDetailsLabelText(kDetailText);
        host->addSubview(hud_);
    }
    showWaiting_ = true;
    sleepTime_ = seconds;
    if (hud_ && hud_->superview()) hud_->superview()->bringSubviewToFront(hud_.get());
    executing_ = true;
    // Counted: only the first request shows the overlay and starts the
    // countdown; later ones only give it its full time again.
    if (!counted_ || waitTimes_ == 0) {
        if (hud_) hud_->show(false);
        startCountdown();
    }
}

void TradeWaitingIndicator::startCountdown() {
    if (countdown_) countdown_->invalidate();
    countdown_ = foundation::Timer::scheduled(1.0, true, [this](foundation::Timer&) { tick(); });
}

void TradeWaitingIndicator::tick() {
    // With 2 seconds the first tick leaves 1 and returns, the second reaches 0 and ends the wait.
    // A start with 0 seconds ends at the first tick.
    if (sleepTime_ > 0) --sleepTime_;
    if (!executing_) sleepTime_ = 0;
    if (sleepTime_ != 0) return;
    countdown_->invalidate();
    countdown_.reset();
    // The time is up: the overlay hides, and hears of it as of a stop.
    if (hud_) hud_->hide(false);
    hudWasHidden();
}

void TradeWaitingIndicator::hudWasHidden() {
    if (counted_) {
        // After stop has cleared executing_, a late report from a request takes nothing off, so
        // the count stays at 0.
        if (executing_) --waitTimes_;
        if (waitTimes_ > 0) return;
    }
    executing_ = false;
    showWaiting_ = false;
    removeOverlay();
}

void TradeWaitingIndicator::removeOverlay() {
    if (countdown_) {
        countdown_->invalidate();
        countdown_.reset();
    }
    if (hud_) {
        hud_->removeFromSuperview();
        hud_.reset();
    }
}

void TradeWaitingIndicator::stop() {
    waitTimes_ = 0;
    executing_ = false;
    showWaiting_ = false;
    removeOverlay();
}

void TradeWaitingIndicator::reset() {
    stop();
}
