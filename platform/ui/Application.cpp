/*
 * Passes host events, push answers and status bar changes on to the delegate and the windows, all
 * through one shared object. Life-cycle calls move state_ between Inactive, Active and Background,
 * and each step sets the state at a chosen point between delegate callbacks, so a callback can
 * read applicationState() and rely on it. Push answers arrive through the private overrides and
 * continue through the public receive methods, which the host may also call directly. Window
 * pointers are not owned here, so a window has to be removed before it dies.
 */
#include "ui/Application.h"

#include "device/PhoneCall.h"

#include <algorithm>

#include "ui/Event.h"
#include "ui/MessageComposeSheet.h"
#include "ui/Screen.h"
#include "ui/Touch.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

namespace ui {

Application::Application() {
    MessageComposeSheet::install();
}

Application& Application::sharedApplication() {
    // Built on the first call, which is also when the constructor installs the compose sheet.
    static Application app;
    return app;
}

bool Application::launch(const foundation::Value* launchOptions) {
    bool ok = true;
    // A false answer is only handed back to the caller; the app still becomes active.
    if (delegate_) ok = delegate_->applicationDidFinishLaunchingWithOptions(*this, launchOptions);
    state_ = ApplicationState::Active;
    if (delegate_) delegate_->applicationDidBecomeActive(*this);
    return ok;
}

void Application::addWindow(Window* window) {
    // A window is listed once even if added twice, so it gets each warning, rotation and repaint
    // once.
    if (std::find(windows_.begin(), windows_.end(), window) == windows_.end()) windows_.push_back(window);
}

void Application::removeWindow(Window* window) {
    std::erase(windows_, window);
    // Clearing the key window here keeps sendEvent from falling back to a window that has left.
    if (keyWindow_ == window) keyWindow_ = nullptr;
}

void Application::sendEvent(const Event& event) {
    if (isIgnoringInteractionEvents()) return;
    Window* target = nullptr;
    // The last touch that has a window decides: with touches in windows A and then B, the whole
    // event goes to B.
    for (const auto& touch : event.allTouches())
        if (touch->window()) target = touch->window();
    if (!target) target = keyWindow_;
    if (target) target->sendEvent(event);
}

bool Application::canOpenURL(const std::string& url) const {
    const auto colon = url.find(':');
    // A scheme of at least one character is required: "tel:5" passes with its colon at index 3,
    // ":5" and "5" do not.
    return colon != std::string::npos && colon > 0;
}

bool Application::openURL(const std::string& url) {
    if (!canOpenURL(url)) return false;
    openedURLs_.push_back(url);
    // A phone number goes to the phone.
    if (url.rfind("tel:", 0) == 0) {
        std::string number = url.substr(4);
        if (number.rfind("//", 0) == 0) number.erase(0, 2);
        device::PhoneCall::dial(number);
    }
    return true;
}

void Application::registerForRemoteNotificationTypes(RemoteNotificationType types) {
    remoteTypes_ = types;
    auto& push = device::PushService::shared();
    // The delegate is set before the request, so the service has a receiver for its answer.
    push.setDelegate(this);
    push.registerForRemoteNotificationTypes(std::uint32_t(types));
}

void Application::didRegisterForRemoteNotifications(const device::Bytes& deviceToken) {
    receiveDeviceToken(deviceToken);
}

void Application::didFailToRegisterForRemoteNotifications(const std::string& error) {
    failToRegisterForRemoteNotifications(error);
}

void Application::didReceiveRemoteNotification(const foundation::Value& payload) {
    receiveRemoteNotification(payload);
}

void Application::enterBackground() {
    if (state_ == ApplicationState::Background) return;
    if (delegate_) delegate_->applicationWillResignActive(*this);
    // The resign callback still sees the earlier state; the background callback already sees
    // Background.
    state_ = ApplicationState::Background;
    if (delegate_) delegate_->applicationDidEnterBackground(*this);
}

void Application::enterForeground() {
    if (state_ != ApplicationState::Background) return;
    // Inactive lasts only for the will-enter callback, before the app counts as active again.
    state_ = ApplicationState::Inactive;
    if (delegate_) delegate_->applicationWillEnterForeground(*this);
    state_ = ApplicationState::Active;
    if (delegate_) delegate_->applicationDidBecomeActive(*this);
}

namespace {
// Warns a controller first, then its children, then whatever it presents, each with its own
// subtree.
void warnControllers(ViewController* vc) {
    if (!vc) return;
    vc->didReceiveMemoryWarning();
    for (const auto& child : vc->childViewControllers())
        warnControllers(child.get());
    warnControllers(vc->presentedViewController());
}
} // namespace

void Application::receiveMemoryWarning() {
    if (delegate_) delegate_->applicationDidReceiveMemoryWarning(*this);
    // A copy, since a callback may add or remove windows and so invalidate iterators into
    // windows_.
    const auto windows = windows_;
    for (Window* w : windows)
        warnControllers(w->rootViewController().get());
}

void Application::receiveRemoteNotification(const foundation::Value& userInfo) {
    if (delegate_) delegate_->applicationDidReceiveRemoteNotification(*this, userInfo);
}

void Application::receiveDeviceToken(const std::vector<std::uint8_t>& token) {
    if (delegate_) delegate_->applicationDidRegisterForRemoteNotificationsWithDeviceToken(*this, token);
}

void Application::failToRegisterForRemoteNotifications(const std::string& error) {
    if (delegate_) delegate_->applicationDidFailToRegisterForRemoteNotificationsWithError(*this, error);
}

void Application::rotateDevice(InterfaceOrientation orientation) {
    const auto windows = windows_;
    for (Window* w : windows) {
        ViewController* root = w->rootViewController().get();
        if (!root || !root->acceptsOrientation(orientation)) continue;
        // The key window's root decides the app's orientation; without a key window, each root
        // that accepts sets it. It is stored before rotateTo, so code run by the rotation reads
        // the new value.
        if (w == keyWindow_ || !keyWindow_) orientation_ = orientation;
        root->rotateTo(orientation);
    }
}

void Application::setStatusBarStyle(StatusBarStyle style, bool) {
    if (style == statusBarStyle_) return;
    statusBarStyle_ = style;
    repaintStatusBars();
}

void Application::setStatusBarHidden(bool hidden, bool) {
    if (hidden == statusBarHidden_) return;
    statusBarHidden_ = hidden;
    repaintStatusBars();
}

void Application::repaintStatusBars() {
    for (Window* w : windows_)
        w->invalidateRect({0, 0, w->bounds().width(), Screen::kStatusBarHeight});
}

void Application::resetForTesting() {
    delegate_ = nullptr;
    state_ = ApplicationState::Inactive;
    keyWindow_ = nullptr;
    openedURLs_.clear();
    device::PhoneCall::resetForTesting();
    statusBarStyle_ = StatusBarStyle::Default;
    statusBarHidden_ = false;
    orientation_ = InterfaceOrientation::Portrait;
    networkActivityVisible_ = false;
    badgeNumber_ = 0;
    idleTimerDisabled_ = false;
    ignoring_ = 0;
    remoteTypes_ = RemoteNotificationType::None;
}

} // namespace ui
