#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace foundation {
class Timer;
}
namespace ui {
class ProgressHUD;
class View;
} // namespace ui

// The waiting overlay of the trade screens: "请稍候..." over a view while
// requests are under way, with a countdown on the main run loop's clock that
// hides it at the latest the given seconds after it was last started.
//
// Counted (the trade login's, which every trade page shares): each request
// that starts counts one more and each that stops one fewer; the overlay
// goes when none is left. Requests that start while others are counted
// restart the countdown; once it ran out the overlay stays hidden until the
// count is back at 0. Not counted (the lock screen's): a start shows it, a
// stop removes it.
class TradeWaitingIndicator {
public:
    static constexpr const char* kDetailText = "请稍候...";

    // host gives the view to cover (null: the overlay is only counted).
    TradeWaitingIndicator(std::function<ui::View*()> host, bool counted);
    ~TradeWaitingIndicator();
    TradeWaitingIndicator(const TradeWaitingIndicator&) = delete;
    TradeWaitingIndicator& operator=(const TradeWaitingIndicator&) = delete;

    // One more request under way, with the given countdown.
    void showWaitingHud(std::int32_t seconds);
    // The overlay with a countdown of the seconds (a running countdown
    // starts again).
    void showWaitHUDWithTime(std::int32_t seconds);
    // A request stopped (or the countdown ran out).
    void hudWasHidden();
    // Forgets every request and ends the countdown (the screen left).
    void stop();
    // Drops the overlay (the screen's view is gone) and the count.
    void reset();

    std::int32_t waitTimes() const { return waitTimes_; }
    std::int32_t secondsLeft() const { return sleepTime_; }
    // The overlay is up and visible.
    bool isShowing() const;
    bool m_bShowWaiting() const { return showWaiting_; }
    ui::ProgressHUD* hud() const { return hud_.get(); }

private:
    void startCountdown();
    void tick();
    void removeOverlay();

    std::function<ui::View*()> host_;
    bool counted_;
    std::shared_ptr<ui::ProgressHUD> hud_;
    std::shared_ptr<foundation::Timer> countdown_;
    std::int32_t waitTimes_ = 0;
    std::int32_t sleepTime_ = 0;
    bool executing_ = false;
    bool showWaiting_ = false;
};
