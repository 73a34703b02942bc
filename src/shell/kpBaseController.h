#pragma once

#include "quote/ZELBaseRequest.h"
#include "quote/ZELManager.h"
#include "quote/stockSelf.h"
#include "shell/DelegatingView.h"
#include "ui/ViewController.h"

#include <atomic>
#include <memory>

namespace foundation {
class Timer;
}

// Notifications of the application's trips to the background and back.
inline constexpr const char* QuorvelApplicationDidEnterBackground = "QuorvelApplicationDidEnterBackground";
inline constexpr const char* QuorvelApplicationWillEnterForeground = "QuorvelApplicationWillEnterForeground";

// Base of the quote, news, settings, registration and start-up screens. Its
// root view is a DelegatingView that hands layout to layoutSubviewsForView.
// sendPackage runs whenever the screen is about to appear; a reply handed to
// the base's responds schedules the next sendPackage after the refresh
// interval while the market is open, and polls while it is closed.
//
// A sent refresh whose reply never comes (the kit never reports a time-out)
// would end the cycle; so each refresh also arms a watchdog that sends again
// when no reply came within the refresh interval plus the kit's time-out.
//
// A failed answer about what the screen shows (a request that carries its
// subject) is asked again whatever the hour, but no sooner than the refresh
// interval, and twice as late after each further failure in a row, up to
// kLongestRetrySeconds; an answer puts the usual pace back.
class kpBaseController : public ui::ViewController, public ZELQuoteObserver, public DelegatingViewDelegate {
public:
    kpBaseController();
    ~kpBaseController() override;

    // The kit's reply time-out, after which a reply counts as lost.
    static constexpr double kReplyTimeout = ZELConnection::kRequestTimeout;
    // A request unanswered this long counts as lost on the screen that
    // waits for it: the kit's time-out and one sweep of it (the kit tells
    // no query of its time-out). The quote service gives up its requests
    // a little later and tells their screens (ZELManager::kGiveUpSeconds),
    // so that every refresh goes on and every wait ends.
    static constexpr double kAnswerSeconds = ZELManager::kAnswerSeconds;
    // The longest pause before a failing answer is asked again.
    static constexpr double kLongestRetrySeconds = 60;

    // ---- Hooks for subclasses
    void loadView() override;
    // The standard view loading only (for screens that build their own root).
    void loadXibView();
    void layoutSubviewsForView(DelegatingView& view) override {}
    virtual void sendPackage() {}
    // Whether the screen sends anything in sendPackage (the resend on return
    // from the background asks).
    virtual bool implementsSendPackage() const { return true; }
    // The base's refresh decision; a subclass reads its result first, then
    // calls this when it wants the refresh cycle.
    void responds(ZELBaseRequest& request) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidUnload() override;

    virtual void backButtonTouched();
    virtual void doSearch();
    virtual void setStock(std::shared_ptr<stockSelf> stock) { stock_ = std::move(stock); }
    const std::shared_ptr<stockSelf>& stock() const { return stock_; }

    // ---- Refresh cycle
    // Cancels a scheduled sendPackage and schedules one after seconds.
    void requestRefresh(double seconds);
    void cancelRefresh();
    bool isRefreshScheduled() const;
    bool isWatchdogArmed() const;
    virtual void startTimer();
    virtual void stopTimer();
    void openTimeExpire();
    bool isPollTimerArmed() const;

    // ---- Background and foreground
    void RemoveAllReq();
    void ReSendReq();
    // After the network came back from a lost connection: the screen on show
    // (after start-up) asks again for what it shows, within the waits its
    // questions began.
    void resendAfterReconnect();
    // Failed answers about what the screen shows, in a row; countAnswer
    // counts one (responds does; so does a screen that schedules its own
    // asking).
    int failedAnswers() const { return failedAnswers_; }
    void countAnswer(const ZELBaseRequest& request);
    // When a failing answer is asked again: see the class comment.
    double retryDelay() const;

    void setDelegatingViewAutoresize(bool on);

    bool preReleased() const { return preReleased_.load(); }
    void setPreReleased(bool on) { preReleased_.store(on); }
    bool socketed() const { return socketed_.load(); }
    void setSocketed(bool on) { socketed_.store(on); }
    bool bAppear() const { return bAppear_; }

    static constexpr int kBackButtonContainerTag = 321;

protected:
    std::shared_ptr<stockSelf> stock_;
    bool bAppear_ = false;
    bool bDelegatingAutoResize_ = false;

private:
    std::atomic<bool> socketed_{false};
    std::atomic<bool> preReleased_{false};
    std::shared_ptr<foundation::Timer> openTimer_;
    // The base's own cycle is in use (a reply reached the base's responds).
    bool refreshCycle_ = false;
    int failedAnswers_ = 0;

    void refreshFired();
    void armWatchdog();
    void cancelWatchdog();
    void watchdogExpired();
    void stopObserving();
};

// The screen refresh interval in seconds (the user setting).
double RefreshIntervalSeconds();
