/*
 * Runs the application from launch to the main tab bar, then handles background trips, pushes and
 * the trade idle lock. Launch shows the disclaimer or the loading screen; accepting the first
 * leads to the second, and presentTabBarController removes that and installs the tabs. A push
 * payload is first stored with QuorvelServices and later shown and cleared by
 * dealRemoteNotification. The lock rests on lockDeadline_ and a short one-shot timer that
 * armLockCheck sets again until the deadline passes. The optional service hooks are tested before
 * they are called.
 */
#include "shell/QuorvelAppDelegate.h"

#include "device/SystemSound.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/Timer.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELNetwork.h"
#include "quote/ZELLogonAnswers.h"
#include "shell/DisclaimerViewController.h"
#include "shell/GlobalConfig.h"
#include "shell/KTWindow.h"
#include "shell/QuorvelServices.h"
#include "shell/TradingSession.h"
#include "shell/TrustedWebHosts.h"
#include "shell/kpBaseController.h"
#include "shell/kpNetConfigController.h"
#include "shell/kpTabBarController.h"
#include "ui/AlertView.h"
#include "ui/Application.h"
#include "ui/Screen.h"

#include <algorithm>
#include <cstdio>

namespace {

// Not owned: the destructor clears it, so AppDelegate() gives null afterwards instead of a
// dangling pointer.
QuorvelAppDelegate* gDelegate = nullptr;

constexpr const char* kRemoteNotificationLaunchKey = "UIApplicationLaunchOptionsRemoteNotificationKey";

// Puts a screen controller's view on the window and lets it hear that it
// appears (the window has no root controller during start-up).
void showOnWindow(ui::Window& window, ui::ViewController& controller, const gfx::Rect& frame) {
    auto view = controller.viewShared();
    view->setFrame(frame);
    controller.beginAppearanceTransition(true, false);
    window.addSubview(view);
    controller.endAppearanceTransition();
}

void takeOffWindow(ui::ViewController& controller) {
    // A screen never loaded or already taken off is left alone, so no disappearance is reported
    // twice.
    if (!controller.isViewLoaded() || !controller.view()->superview()) return;
    controller.beginAppearanceTransition(false, false);
    controller.view()->removeFromSuperview();
    controller.endAppearanceTransition();
}

// Releases a screen on the next loop turn: it may be the caller.
template <class T>
void releaseLater(std::shared_ptr<T>& holder) {
    if (!holder) return;
    // The move empties the holder at once, so the member already reads null while the posted
    // closure keeps the object alive until the loop runs it.
    std::shared_ptr<T> keep = std::move(holder);
    foundation::RunLoop::main().post([keep] {});
}

// The network's exit alert: its one button ends the process.
class NetworkExitAlertDelegate : public ui::AlertViewDelegate {
public:
    void clickedButtonAtIndex(ui::AlertView&, int index) override {
        if (ZELNetwork::hasNetwork()) ZELNetwork::network().alertView(index);
    }
};

void installNetworkHooks() {
    // Static because the alert hook uses it long after this function has returned.
    static NetworkExitAlertDelegate exitDelegate;
    auto& hooks = ZELNetwork::hooks();
    hooks.showExitAlert = [](const std::string& title, const std::string& message,
                             const std::string& button) {
        auto alert = ui::View::create<ui::AlertView>(title, message, &exitDelegate, button);
        alert->show();
    };
    hooks.exitProcess = [](int status) { QuorvelServices::shared().exit(status); };
    // The log-on answer's local time comes from the same clock as the
    // trading-session tests.
    ZELLogonHooks::shared().localTime = [](int& hour, int& minute, int& second) {
        int now = LocalSecondsOfDay();
        hour = now / 3600;
        minute = now / 60 % 60;
        second = now % 60;
    };
}

} // namespace

QuorvelAppDelegate* AppDelegate() {
    return gDelegate;
}

void SetAppDelegate(QuorvelAppDelegate* delegate) {
    gDelegate = delegate;
}

std::string DeviceTokenDescription(const std::vector<std::uint8_t>& token) {
    std::string out = "<";
    for (std::size_t i = 0; i < token.size(); ++i) {
        // A space opens each group of four bytes after the first, so five bytes read "<0a1b2c3d
        // 4e>".
        if (i > 0 && i % 4 == 0) out += ' ';
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", token[i]);
        out += hex;
    }
    return out + ">";
}

std::string DeviceTokenHexFromDescription(const std::string& description) {
    auto trimmed = [](char c) { return c == '<' || c == '>' || c == ' '; };
    std::size_t b = 0, e = description.size();
    // b and e close in from both ends and meet on text made only of trimmed characters, which
    // gives an empty result. Brackets further inside would stay; the last loop drops only spaces.
    while (b < e && trimmed(description[b]))
        ++b;
    while (e > b && trimmed(description[e - 1]))
        --e;
    std::string out;
    for (std::size_t i = b; i < e; ++i)
        if (description[i] != ' ') out += description[i];
    return out;
}

QuorvelAppDelegate::QuorvelAppDelegate() = default;

QuorvelAppDelegate::~QuorvelAppDelegate() {
    // The timer's callback holds a bare this, so it must be stopped before the object goes.
    stopTimer();
    if (gDelegate == this) gDelegate = nullptr;
}

bool QuorvelAppDelegate::applicationDidFinishLaunchingWithOptions(ui::Application& app,
                                                                  const foundation::Value* launchOptions) {
    auto bounds = ui::Screen::mainScreen().bounds();
    // The size is stored first because showLoadingScreen, perhaps called below, reads its frame
    // from Settings().
    auto& settings = Settings();
    settings.screenWidth = static_cast<std::int32_t>(bounds.size.width);
    settings.screenHeight = static_cast<std::int32_t>(bounds.size.height);
    SetAppDelegate(this);

    window_ = ui::View::create<KTWindow>(bounds);
    window_->setBackgroundColor(gfx::Color::black());

    InitGlobalConfig();
    // This comes before the call of ZELNetwork::network() further down, so that network code finds
    // the hooks set.
    installNetworkHooks();
    InstallTrustedWebHosts();

    const gfx::Rect full{0, 0, double(settings.screenWidth), double(settings.screenHeight)};
    // With the disclaimer up, loadingcontroller_ stays null; acceptDisclaimer relies on that to
    // know that the loading screen is still to be made.
    if (DisclaimerViewController::needShowDisclaimer()) {
        if (!disclaimerController_) disclaimerController_ = std::make_shared<DisclaimerViewController>();
        disclaimerController_->setDelegate(this);
        showOnWindow(*window_, *disclaimerController_, full);
    } else {
        showLoadingScreen(false);
    }

    window_->makeKeyAndVisible();
    tabAdded_ = false;

    auto& defaults = foundation::UserDefaults::standard();
    defaults.setBool(ZELUseAutoSelectSeverKey, true);
    defaults.synchronize();

    ZELNetwork::network();

    if (launchOptions && launchOptions->isDictionary()) {
        // The payload is only stored here. dealRemoteNotification shows it at the end of
        // presentTabBarController, when there is a screen behind the alert.
        const auto& payload = (*launchOptions)[kRemoteNotificationLaunchKey];
        if (!payload.isNull()) {
            auto& services = QuorvelServices::shared();
            if (services.setNotificationDictionary) services.setNotificationDictionary(payload);
        }
    }
    return true;
}

void QuorvelAppDelegate::showLoadingScreen(bool connected) {
    if (!loadingcontroller_) {
        loadingcontroller_ = std::make_shared<kpNetConfigController>();
        // The flag is set only on a new controller; for an existing one connected has no effect.
        if (connected) loadingcontroller_->setBConnected(true);
    }
    const auto& s = Settings();
    showOnWindow(*window_, *loadingcontroller_, {0, 0, double(s.screenWidth), double(s.screenHeight)});
}

void QuorvelAppDelegate::acceptDisclaimer() {
    if (disclaimerController_) {
        takeOffWindow(*disclaimerController_);
        // The controller lives on until the next loop turn, so its link back to this object is cut
        // first.
        disclaimerController_->setDelegate(nullptr);
        releaseLater(disclaimerController_);
    }
    if (!loadingcontroller_) {
        showLoadingScreen(true);
    } else {
        const auto& s = Settings();
        loadingcontroller_->view()->setFrame({0, 0, double(s.screenWidth), double(s.screenHeight)});
    }
}

void QuorvelAppDelegate::exitDisclaimer() {
    QuorvelServices::shared().exit(0);
}

void QuorvelAppDelegate::presentTabBarController() {
    if (loadingcontroller_) {
        takeOffWindow(*loadingcontroller_);
        releaseLater(loadingcontroller_);
    }
    ui::Application::sharedApplication().setStatusBarHidden(false);
    auto& services = QuorvelServices::shared();
    // True only when the tab view already sits in a window. A second call then skips the
    // installation but still registers for pushes and handles a waiting one.
    bool inHierarchy = tab_ && tab_->isViewLoaded() && tab_->view()->window();
    if (!inHierarchy) {
        if (!tab_) {
            // The factory hook may be unset or return null; the plain controller then takes its
            // place, so tab_ is set from here on.
            if (services.makeTabBarController) tab_ = services.makeTabBarController();
            if (!tab_) tab_ = std::make_shared<kpTabBarController>();
        }
        if (window_) window_->setRootViewController(tab_);
        if (services.showNearbyHelpInView) services.showNearbyHelpInView(window_.get());
        if (services.configureLocator) {
            auto& defaults = foundation::UserDefaults::standard();
            auto box = defaults.objectForKey(kLocatorDataBoxSetting);
            auto key = defaults.stringForKey(kLocatorCloudKeySetting);
            services.configureLocator(box ? static_cast<std::int32_t>(box->integerValue())
                                          : kLocatorDataBoxDefault,
                                      key ? *key : std::string(kLocatorCloudKeyDefault));
        }
    }
    registerRemotNotification();
    dealRemoteNotification();
}

void QuorvelAppDelegate::turnToTabbarController() {
    if (window_) window_->setBackgroundColor(gfx::Color::black());
}

void QuorvelAppDelegate::addTabbarControllerView() {
    if (!tab_ || !window_) return;
    tabAdded_ = true;
    window_->addSubview(tab_->viewShared());
    window_->setNeedsLayout();
}

void QuorvelAppDelegate::applicationDidEnterBackground(ui::Application&) {
    // Leaving before start-up is complete ends the process, and the network is not told.
    if (!Settings().startupComplete) {
        QuorvelServices::shared().exit(0);
        return;
    }
    if (ZELNetwork::hasNetwork()) ZELNetwork::network().enterToBackground();
    foundation::NotificationCenter::defaultCenter().post(QuorvelApplicationDidEnterBackground);
}

void QuorvelAppDelegate::applicationWillEnterForeground(ui::Application&) {
    ZELNetwork::network().wakeupFromBackground();
    foundation::NotificationCenter::defaultCenter().post(QuorvelApplicationWillEnterForeground);
}

void QuorvelAppDelegate::applicationDidReceiveMemoryWarning(ui::Application&) {
    auto& services = QuorvelServices::shared();
    if (services.removeIdleModels) services.removeIdleModels();
}

void QuorvelAppDelegate::registerRemotNotification() {
    ui::Application::sharedApplication().registerForRemoteNotificationTypes(
        ui::RemoteNotificationType::Alert | ui::RemoteNotificationType::Sound);
}

void QuorvelAppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(
    ui::Application&, const std::vector<std::uint8_t>& token) {
    auto& services = QuorvelServices::shared();
    if (services.setDeviceToken)
        services.setDeviceToken(DeviceTokenHexFromDescription(DeviceTokenDescription(token)));
}

void QuorvelAppDelegate::applicationDidReceiveRemoteNotification(ui::Application&,
                                                                 const foundation::Value& userInfo) {
    device::SystemSound::play(device::SystemSound::kVibrate);
    if (userInfo.isNull()) return;
    auto& services = QuorvelServices::shared();
    // Stored first, because dealRemoteNotification takes no payload and asks the services for the
    // text.
    if (services.setNotificationDictionary) services.setNotificationDictionary(userInfo);
    dealRemoteNotification();
}

void QuorvelAppDelegate::dealRemoteNotification() {
    auto& services = QuorvelServices::shared();
    auto text = services.showNotificationMessage ? services.showNotificationMessage() : std::nullopt;
    if (text) {
        auto& app = ui::Application::sharedApplication();
        if (Settings().systemVersion >= 5.0f) {
            // Setting 1 first makes the 0 a change of value; the badge ends at 0.
            app.setApplicationIconBadgeNumber(1);
            app.setApplicationIconBadgeNumber(0);
        }
        auto alert = ui::View::create<ui::AlertView>("推送提示", *text, nullptr, std::string("关闭"));
        alert->show();
    }
    // Runs with or without a text, so that a handled payload is not shown again.
    if (services.clearNotificationData) services.clearNotificationData();
}

void QuorvelAppDelegate::startTimer() {
    // A running timer is stopped and the method called once more; the second call finds nothing
    // armed, so it goes no deeper.
    if (isLockTimerArmed()) {
        stopTimer();
        startTimer();
        return;
    }
    auto& services = QuorvelServices::shared();
    // An unset hook counts as not logged in, not locked, or 5 minutes. Without a login, under the
    // lock screen or with 0 minutes or fewer, no timer is armed.
    bool loggedIn = services.tradeLoginActive && services.tradeLoginActive();
    bool locked = services.lockScreenUp && services.lockScreenUp();
    if (!loggedIn || locked) return;
    std::int32_t minutes = services.lockMinutes ? services.lockMinutes() : 5;
    if (minutes <= 0) return;
    lockDeadline_ = foundation::RunLoop::main().nowCountingSleep() + minutes * 60.0;
    armLockCheck();
}

// The idle period runs on while the machine sleeps, but the loop's timers do
// not: the timer looks at the time slept at least every kLockCheckSeconds,
// so that a machine woken past the lock time meets the lock at once.
void QuorvelAppDelegate::armLockCheck() {
    // With 300 seconds left the next look is in 1 second, with 0.4 left in 0.4, and with the
    // deadline passed at once.
    const double left = lockDeadline_ - foundation::RunLoop::main().nowCountingSleep();
    expireTimer_ = foundation::Timer::scheduled(
        std::clamp(left, 0.0, kLockCheckSeconds), false, [this](foundation::Timer&) {
            // A timer lands a rounding error off its due time.
            if (foundation::RunLoop::main().nowCountingSleep() >= lockDeadline_ - 1e-3)
                showExpireTimeAlert();
            else
                armLockCheck();
        });
}

void QuorvelAppDelegate::stopTimer() {
    // The reference is weak, so the timer may be gone already. lockDeadline_ keeps its old value,
    // which is why isIdleTimeOver asks for an armed timer as well.
    if (auto timer = expireTimer_.lock()) timer->invalidate();
    expireTimer_.reset();
}

void QuorvelAppDelegate::resetTimer() {
    stopTimer();
    startTimer();
}

bool QuorvelAppDelegate::isLockTimerArmed() const {
    auto timer = expireTimer_.lock();
    // A timer object can outlive its use, so being alive is not enough; it must also be valid.
    return timer && timer->isValid();
}

bool QuorvelAppDelegate::isIdleTimeOver() const {
    // The 1e-3 matches the margin in armLockCheck, so both agree on when the time is up.
    return isLockTimerArmed() && foundation::RunLoop::main().nowCountingSleep() >= lockDeadline_ - 1e-3;
}

void QuorvelAppDelegate::showExpireTimeAlert() {
    // Stopping first makes isIdleTimeOver false, so KTWindow, which drops the touch that led here,
    // lets the next one through.
    stopTimer();
    auto& services = QuorvelServices::shared();
    // Asked again, as the login or lock state can have changed since the timer was armed.
    bool loggedIn = services.tradeLoginActive && services.tradeLoginActive();
    bool locked = services.lockScreenUp && services.lockScreenUp();
    if (loggedIn && !locked && services.sendLockTimeEvent) services.sendLockTimeEvent();
}
