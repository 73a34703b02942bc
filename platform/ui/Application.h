#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/PushService.h"
#include "ui/ApplicationDelegate.h"
#include "ui/Orientation.h"

namespace ui {

class Event;
class Window;

enum class StatusBarStyle { Default, BlackTranslucent, BlackOpaque };
enum class ApplicationState { Active, Inactive, Background };

enum class RemoteNotificationType : std::uint32_t { None = 0, Badge = 1, Sound = 2, Alert = 4 };
constexpr RemoteNotificationType operator|(RemoteNotificationType a, RemoteNotificationType b) {
    return RemoteNotificationType(std::uint32_t(a) | std::uint32_t(b));
}

// The running application: its delegate, its windows, the status bar, URLs it
// was asked to open, and the entry points through which the host (the SDL
// window, the test driver, a script) reports life-cycle events. It hears the
// push service for its delegate once it has registered for notifications.
class Application : private device::PushServiceDelegate {
public:
    static Application& sharedApplication();

    // Not owned; see ApplicationDelegate.
    ApplicationDelegate* delegate() const { return delegate_; }
    void setDelegate(ApplicationDelegate* delegate) { delegate_ = delegate; }

    // Starts the app: calls the delegate's launch callback, then makes it
    // active. Returns the delegate's answer (true without a delegate).
    bool launch(const foundation::Value* launchOptions = nullptr);
    ApplicationState applicationState() const { return state_; }

    // ---- Windows
    Window* keyWindow() const { return keyWindow_; }
    const std::vector<Window*>& windows() const { return windows_; }
    // Window calls these.
    void addWindow(Window* window);
    void removeWindow(Window* window);
    void setKeyWindow(Window* window) { keyWindow_ = window; }

    // Routes an event to the window its touches belong to (else the key
    // window).
    void sendEvent(const Event& event);

    // ---- Opening addresses ("tel:...", web pages): recorded, not followed.
    bool canOpenURL(const std::string& url) const;
    bool openURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return openedURLs_; }

    // ---- Status bar
    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    // A change repaints the status bar's strip of every window.
    void setStatusBarStyle(StatusBarStyle style, bool animated = false);
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden, bool animated = false);
    InterfaceOrientation statusBarOrientation() const { return orientation_; }
    void setStatusBarOrientation(InterfaceOrientation o) { orientation_ = o; }
    bool isNetworkActivityIndicatorVisible() const { return networkActivityVisible_; }
    void setNetworkActivityIndicatorVisible(bool visible) { networkActivityVisible_ = visible; }

    int applicationIconBadgeNumber() const { return badgeNumber_; }
    void setApplicationIconBadgeNumber(int n) { badgeNumber_ = n; }
    bool isIdleTimerDisabled() const { return idleTimerDisabled_; }
    void setIdleTimerDisabled(bool disabled) { idleTimerDisabled_ = disabled; }

    // Touches are dropped while ignoring (nested begin/end pairs).
    void beginIgnoringInteractionEvents() { ++ignoring_; }
    void endIgnoringInteractionEvents() {
        if (ignoring_ > 0) --ignoring_;
    }
    bool isIgnoringInteractionEvents() const { return ignoring_ > 0; }

    // ---- Push notifications
    // Asks the device's push service for a token; the service answers the
    // delegate (through receiveDeviceToken or failToRegister...) on a later
    // turn of the main loop, and delivers remote notifications from then on.
    void registerForRemoteNotificationTypes(RemoteNotificationType types);
    RemoteNotificationType enabledRemoteNotificationTypes() const { return remoteTypes_; }

    // ---- Events from the host
    void enterBackground();
    void enterForeground();
    void receiveMemoryWarning();
    void receiveRemoteNotification(const foundation::Value& userInfo);
    void receiveDeviceToken(const std::vector<std::uint8_t>& token);
    void failToRegisterForRemoteNotifications(const std::string& error);
    // Turns the device: every window's root controller is asked whether it
    // rotates and, when it does, told (with its children) before and after.
    void rotateDevice(InterfaceOrientation orientation);

    // Tests: forget windows' key state, URLs, badge, status bar, delegate.
    void resetForTesting();

private:
    // Installs the platform's own screens of the device's services (the
    // message composer sheet).
    Application();
    ApplicationDelegate* delegate_ = nullptr;
    ApplicationState state_ = ApplicationState::Inactive;
    Window* keyWindow_ = nullptr;
    std::vector<Window*> windows_;
    std::vector<std::string> openedURLs_;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    bool statusBarHidden_ = false;
    InterfaceOrientation orientation_ = InterfaceOrientation::Portrait;
    bool networkActivityVisible_ = false;
    int badgeNumber_ = 0;
    bool idleTimerDisabled_ = false;
    int ignoring_ = 0;
    RemoteNotificationType remoteTypes_ = RemoteNotificationType::None;

    void repaintStatusBars();

    // The push service's answers, passed to the delegate.
    void didRegisterForRemoteNotifications(const device::Bytes& deviceToken) override;
    void didFailToRegisterForRemoteNotifications(const std::string& error) override;
    void didReceiveRemoteNotification(const foundation::Value& payload) override;
};

} // namespace ui
