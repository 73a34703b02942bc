/*
 * Gives pages their navigation buttons and keeps their data fresh while they are on show.
 * Appearing sends the first request; each answer reaches responds, which schedules the next
 * request, a slower retry after failures, or a poll timer outside trading hours. A watchdog is
 * armed beside each scheduled refresh when it fires, so that a lost answer does not end the cycle.
 * Leaving the page or going to the background cancels the pending refresh and withdraws the page's
 * requests; appearing, returning to the foreground or a reconnect starts them again.
 * refreshCycle_, bAppear_ and failedAnswers_ carry the state between these steps.
 */
#include "shell/kpBaseController.h"

#include <algorithm>

#include "foundation/DelayedCall.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Timer.h"
#include "gfx/Image.h"
#include "kit/ZELNetwork.h"
#include "quote/ZELManager.h"
#include "shell/DrawingFunctions.h"
#include "shell/GlobalConfig.h"
#include "shell/QuorvelAppDelegate.h"
#include "shell/QuorvelServices.h"
#include "shell/TradingSession.h"
#include "shell/kpPopupPage.h"
#include "shell/kpTabBarController.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TabBarController.h"

namespace {
// Separate names let the refresh and the watchdog be cancelled and counted independently, though
// both belong to the same page.
constexpr const char* kSendPackageAction = "sendPackage";
constexpr const char* kWatchdogAction = "refreshWatchdog";
} // namespace

// Read from the settings on each call, so a changed interval counts from the next scheduling on.
double RefreshIntervalSeconds() {
    return static_cast<double>(Settings().refreshInterval);
}

kpBaseController::kpBaseController() = default;

// Delayed calls, the timer, the notification handlers and the root view all hold a plain pointer
// to this page. Each is released here so that none can call into it afterwards.
kpBaseController::~kpBaseController() {
    foundation::cancelPreviousPerformRequests(this);
    if (openTimer_) openTimer_->invalidate();
    stopObserving();
    ZELManager::sharedZELManager().removeObserver(this);
    if (isViewLoaded()) {
        // The cast gives null when the root is another kind of view, as it may be after
        // loadXibView, and there is then no delegate to clear.
        if (auto* root = dynamic_cast<DelegatingView*>(view())) root->setDelegate(nullptr);
    }
}

// Removes exactly the three registrations made in viewDidLoad. A notification added there must be
// added here too.
void kpBaseController::stopObserving() {
    auto& center = foundation::NotificationCenter::defaultCenter();
    center.removeObserver(this, QuorvelApplicationDidEnterBackground);
    center.removeObserver(this, QuorvelApplicationWillEnterForeground);
    center.removeObserver(this, ZELNetworkDidReconnectNotification);
}

void kpBaseController::loadView() {
    ui::ViewController::loadView();
    // The base class builds its view first so that its frame can be taken over by the delegating
    // view that replaces it.
    auto old = viewShared();
    auto root = std::make_shared<DelegatingView>(old ? old->frame() : gfx::Rect{});
    root->setDelegate(this);
    if (bDelegatingAutoResize_) {
        root->setAutoresizingMask(ui::AutoresizingMask::FlexibleWidth | ui::AutoresizingMask::FlexibleHeight);
        root->setAutoresizesSubviews(true);
    }
    root->setBackgroundColor(gfx::Color::clear());
    setView(root);
}

void kpBaseController::loadXibView() {
    ui::ViewController::loadView();
}

// Before the view is loaded the wish is only remembered, and loadView applies it. Afterwards the
// view is changed directly as well.
void kpBaseController::setDelegatingViewAutoresize(bool on) {
    bDelegatingAutoResize_ = on;
    if (!isViewLoaded()) return;
    view()->setAutoresizingMask(on ? ui::AutoresizingMask::FlexibleWidth |
                                         ui::AutoresizingMask::FlexibleHeight
                                   : ui::AutoresizingMask::None);
    view()->setAutoresizesSubviews(on);
}

void kpBaseController::viewDidLoad() {
    ui::ViewController::viewDidLoad();

    auto search = ui::Button::buttonWithType(ui::ButtonType::Custom);
    search->setFrame({0, 0, 40, 30});
    if (auto image = gfx::Image::named("searchbtn.png"))
        search->setBackgroundImage(image->stretchable(1, 0), ui::ControlState::Normal);
    search->setShowsTouchWhenHighlighted(false);
    search->addTarget(this, &kpBaseController::doSearch, ui::ControlEvents::TouchUpInside);
    navigationItem().setRightBarButtonItem(std::make_shared<ui::BarButtonItem>(search));

    bool wantsBack = false;
    if (auto* nav = navigationController()) {
        auto count = nav->viewControllers().size();
        auto* tabs = tabBarController();
        // A pushed page gets a back button, and so does the root page of any tab but the first.
        // For example, a root page in tab 2 has one, while the same page in tab 0 has none.
        wantsBack = count > 1 || (count == 1 && tabs && tabs->selectedIndex() != 0);
    }
    if (wantsBack) {
        auto back = ui::Button::buttonWithType(ui::ButtonType::Custom);
        auto image = gfx::Image::named("backbutton.png");
        // Without the picture the button keeps a usable touch area of 50 by 30 and shows its title
        // alone.
        gfx::Size size = image ? image->size() : gfx::Size{50, 30};
        back->setFrame({0, 0, size.width, size.height});
        if (image) back->setBackgroundImage(image, ui::ControlState::Normal);
        back->setTitle("返回", ui::ControlState::Normal);
        if (auto font = FontForType(1)) back->titleLabel().setFont(*font);
        back->addTarget(this, &kpBaseController::backButtonTouched, ui::ControlEvents::TouchUpInside);
        auto container = std::make_shared<ui::View>(gfx::Rect{0, 0, size.width, size.height});
        // The tag lets the container be found again later.
        container->setTag(kBackButtonContainerTag);
        container->addSubview(back);
        navigationItem().setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(container));
    }

    auto& center = foundation::NotificationCenter::defaultCenter();
    // The handlers capture this page, so they have to be removed before it goes. viewDidUnload
    // also removes them, and the next viewDidLoad puts them back.
    center.addObserver(this, QuorvelApplicationDidEnterBackground, nullptr,
                       [this](const foundation::Notification&) { RemoveAllReq(); });
    center.addObserver(this, QuorvelApplicationWillEnterForeground, nullptr,
                       [this](const foundation::Notification&) { ReSendReq(); });
    center.addObserver(this, ZELNetworkDidReconnectNotification, nullptr,
                       [this](const foundation::Notification&) { resendAfterReconnect(); });
}

void kpBaseController::viewDidUnload() {
    stopObserving();
    ui::ViewController::viewDidUnload();
}

void kpBaseController::viewWillAppear(bool animated) {
    // viewWillDisappear took the delegate away, so it is set again on each appearance.
    if (auto* root = dynamic_cast<DelegatingView*>(view())) root->setDelegate(this);
    bAppear_ = true;
    // Failures from an earlier visit do not slow down the retries of this one.
    failedAnswers_ = 0;
    ui::ViewController::viewWillAppear(animated);
    view()->setNeedsLayout();
    view()->layoutIfNeeded();
    sendPackage();
    // The watchdog starts on appearance only for a page that has already had an answer, since
    // refreshCycle_ is first set in responds.
    if (refreshCycle_) armWatchdog();
}

void kpBaseController::viewWillDisappear(bool animated) {
    if (auto* root = dynamic_cast<DelegatingView*>(view())) root->setDelegate(nullptr);
    bAppear_ = false;
    ui::ViewController::viewWillDisappear(animated);
    // Stops both the scheduled refresh and the watchdog; withdrawing from the manager then covers
    // the requests already under way.
    cancelRefresh();
    ZELManager::sharedZELManager().removeObserver(this);
}

// Chooses the next step after an answer. Failure is tested before the trading hours, so a failed
// request is retried even when the market is closed. Refreshes are scheduled only while the page
// is on show. The watchdog is cancelled first, because the answer it waited for has come.
void kpBaseController::responds(ZELBaseRequest& request) {
    if (preReleased()) return;
    refreshCycle_ = true;
    cancelWatchdog();
    countAnswer(request);
    if (failedAnswers_ > 0) {
        // What failed is asked again outside trading hours too: the screen
        // has nothing to show until then.
        if (bAppear_) requestRefresh(retryDelay());
    } else if (!IsOutsideTradingSession()) {
        if (bAppear_) requestRefresh(RefreshIntervalSeconds());
    } else {
        startTimer();
    }
    setSocketed(true);
}

// An answer without a subject leaves the count alone. A missing response counts as a failure just
// like an unsuccessful one, and a single success sets the count back to 0.
void kpBaseController::countAnswer(const ZELBaseRequest& request) {
    if (!request.subject) return;
    const bool failed = !request.response || !request.response->bsucess;
    failedAnswers_ = failed ? failedAnswers_ + 1 : 0;
}

// The wait doubles with each further failure in a row. With an interval of 5 seconds, failures 1,
// 2 and 3 give 5, 10 and 20 as long as the cap is not reached. The outer max keeps a retry from
// coming sooner than a normal refresh when the interval itself is above the cap.
double kpBaseController::retryDelay() const {
    const double interval = RefreshIntervalSeconds();
    double delay = interval;
    for (int i = 1; i < failedAnswers_ && delay < kLongestRetrySeconds; ++i)
        delay *= 2;
    return std::max(interval, std::min(delay, kLongestRetrySeconds));
}

void kpBaseController::requestRefresh(double seconds) {
    // At most one refresh is pending at a time: a new request for one replaces the old, including
    // its delay.
    foundation::cancelPreviousPerformRequests(this, kSendPackageAction);
    foundation::performAfterDelay(this, kSendPackageAction, seconds, [this] { refreshFired(); });
}

// The watchdog is armed with every refresh, so if no answer comes, watchdogExpired carries the
// cycle on in place of responds.
void kpBaseController::refreshFired() {
    sendPackage();
    armWatchdog();
}

void kpBaseController::cancelRefresh() {
    foundation::cancelPreviousPerformRequests(this, kSendPackageAction);
    cancelWatchdog();
}

bool kpBaseController::isRefreshScheduled() const {
    return foundation::pendingPerformRequests(this, kSendPackageAction) > 0;
}

bool kpBaseController::isWatchdogArmed() const {
    return foundation::pendingPerformRequests(this, kWatchdogAction) > 0;
}

void kpBaseController::armWatchdog() {
    // Arming again restarts the wait from now. It lasts one refresh interval plus the reply
    // timeout, so it runs out later than an ordinary refresh scheduled at the same moment.
    foundation::cancelPreviousPerformRequests(this, kWatchdogAction);
    foundation::performAfterDelay(this, kWatchdogAction, RefreshIntervalSeconds() + kReplyTimeout,
                                  [this] { watchdogExpired(); });
}

void kpBaseController::cancelWatchdog() {
    foundation::cancelPreviousPerformRequests(this, kWatchdogAction);
}

void kpBaseController::watchdogExpired() {
    // The last refresh went unanswered: send again, or go back to polling
    // when the market has closed meanwhile.
    if (!bAppear_ || preReleased()) return;
    if (IsOutsideTradingSession()) {
        startTimer();
        return;
    }
    // This arms the watchdog again as well, so sending is repeated until an answer comes or the
    // page is left.
    refreshFired();
}

// A running timer is replaced, not doubled. The inner call goes one level deep at most, because
// stopTimer has cleared openTimer_ by then. The timer fires once, and openTimeExpire decides
// whether to start another.
void kpBaseController::startTimer() {
    if (openTimer_) {
        stopTimer();
        startTimer();
        return;
    }
    openTimer_ = foundation::Timer::scheduled(RefreshIntervalSeconds(), false,
                                              [this](foundation::Timer&) { openTimeExpire(); });
}

void kpBaseController::stopTimer() {
    if (openTimer_) openTimer_->invalidate();
    openTimer_.reset();
}

bool kpBaseController::isPollTimerArmed() const {
    return openTimer_ && openTimer_->isValid();
}

// While the market is closed this sets the next poll without sending anything. Once it is open,
// normal refreshing resumes, with the first request one interval later.
void kpBaseController::openTimeExpire() {
    stopTimer();
    if (IsOutsideTradingSession())
        startTimer();
    else
        requestRefresh(RefreshIntervalSeconds());
}

void kpBaseController::RemoveAllReq() {
    cancelRefresh();
    ZELManager::sharedZELManager().removeObserver(this);
}

// Of all the pages that hear the notification, only the one on top of the selected tab's stack
// sends again; the others return early.
void kpBaseController::ReSendReq() {
    auto* delegate = AppDelegate();
    auto* tabs = delegate ? dynamic_cast<ui::TabBarController*>(delegate->tab().get()) : nullptr;
    if (!tabs) return;
    std::size_t index = tabs->selectedIndex();
    ui::NavigationController* stack = nullptr;
    // Tabs 0 to 3 have their own navigation stack; from index 4 on the page is looked for in the
    // stack of the "more" list.
    if (index < 4) {
        if (auto* selected = tabs->selectedViewController())
            stack = dynamic_cast<ui::NavigationController*>(selected);
    } else {
        stack = &tabs->moreNavigationController();
    }
    if (!stack || stack->topViewController() != this) return;
    if (implementsSendPackage()) {
        sendPackage();
        if (refreshCycle_) armWatchdog();
    }
}

void kpBaseController::resendAfterReconnect() {
    // The connection came back after it was lost: what the screen asked for
    // before may have gone with it, and its refresh with that. The screen on
    // show withdraws its requests and asks again, once; its questions keep
    // the waits they began, so that a line that keeps being dropped
    // unanswered still ends each wait in words.
    if (!Settings().startupComplete || !bAppear_ || preReleased() || !implementsSendPackage()) return;
    // The old refresh and watchdog go first and the old requests are withdrawn before sending, so
    // that the new request is the only one running and starts a fresh cycle.
    cancelRefresh();
    ZELManager::sharedZELManager().withdrawToAskAgain(this);
    sendPackage();
    if (refreshCycle_) armWatchdog();
}

void kpBaseController::backButtonTouched() {
    // A tab's root page (also one lent to the "more" list, whose own list lies
    // below it) goes back to the tab it was reached from.
    if (ReturnFromPopupPage(*this)) return;
    auto* nav = navigationController();
    // More than one page on the stack means that this one was pushed, and popping it is enough.
    // The steps below serve root pages, which have nothing to pop to.
    if (nav && nav->viewControllers().size() > 1) {
        nav->popViewControllerAnimated(true);
        return;
    }
    if (auto* main = kpTabBarController::tab()) {
        main->setSelectedIndex(static_cast<std::size_t>(main->lastIndexBeforeTrade()));
        return;
    }
    // Fallback when there is no main tab controller: the same tab change is made through the
    // application delegate's tabs.
    auto* delegate = AppDelegate();
    auto* tabs = delegate ? dynamic_cast<ui::TabBarController*>(delegate->tab().get()) : nullptr;
    if (!tabs) return;
    auto& services = QuorvelServices::shared();
    // Without the hook that supplies the earlier tab, the first tab is selected.
    tabs->setSelectedIndex(services.lastIndexBeforeTrade ? services.lastIndexBeforeTrade() : 0);
}

void kpBaseController::doSearch() {
    auto& services = QuorvelServices::shared();
    // The search screen is supplied from outside; until a handler is set, the button does nothing.
    if (services.presentSearch) services.presentSearch(*this);
}
