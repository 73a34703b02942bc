#pragma once

#include "shell/DisclaimerDelegate.h"
#include "ui/ApplicationDelegate.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace foundation {
class Timer;
}
namespace ui {
class ViewController;
}
class DisclaimerViewController;
class KTWindow;
class kpNetConfigController;

// User-defaults keys of the map web service's settings handed to the branch
// locator at the end of start-up, and their defaults.
inline constexpr const char* kLocatorDataBoxSetting = "QuorvelLocatorDataBox";
inline constexpr const char* kLocatorCloudKeySetting = "QuorvelLocatorCloudKey";
inline constexpr std::int32_t kLocatorDataBoxDefault = 77277;
inline constexpr const char* kLocatorCloudKeyDefault = "0d4f6a3c9e2b47d1a8c5f3e6b9d20c71";

// The application delegate: chooses the first screen (disclaimer or loading
// screen), installs the main tab bar when start-up ends, reacts to the trips
// to the background and back, shows push notifications and runs the trade
// idle-lock timer that every new touch restarts.
class QuorvelAppDelegate : public ui::ApplicationDelegate, public DisclaimerDelegate {
public:
    QuorvelAppDelegate();
    ~QuorvelAppDelegate() override;

    // ---- Application callbacks
    bool applicationDidFinishLaunchingWithOptions(ui::Application& app,
                                                  const foundation::Value* launchOptions) override;
    void applicationDidEnterBackground(ui::Application& app) override;
    void applicationWillEnterForeground(ui::Application& app) override;
    void applicationDidReceiveMemoryWarning(ui::Application& app) override;
    void applicationDidReceiveRemoteNotification(ui::Application& app,
                                                 const foundation::Value& userInfo) override;
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(
        ui::Application& app, const std::vector<std::uint8_t>& token) override;

    // ---- DisclaimerDelegate
    void acceptDisclaimer() override;
    void exitDisclaimer() override;

    // ---- Start-up
    void presentTabBarController();
    void turnToTabbarController();
    void addTabbarControllerView();

    // ---- Push
    void registerRemotNotification();
    void dealRemoteNotification();

    // ---- Trade idle lock
    void startTimer();
    void stopTimer();
    void resetTimer();
    void showExpireTimeAlert();
    bool isLockTimerArmed() const;
    // How often the armed timer looks at the time slept.
    static constexpr double kLockCheckSeconds = 1.0;
    // The idle period is over and the lock comes at the timer's next look
    // (within kLockCheckSeconds): the machine woke past it, say.
    bool isIdleTimeOver() const;

    // ---- State
    KTWindow* ktWindow() const { return window_.get(); }
    const std::shared_ptr<KTWindow>& ktWindowShared() const { return window_; }
    void setKtWindow(std::shared_ptr<KTWindow> window) { window_ = std::move(window); }
    const std::shared_ptr<ui::ViewController>& tab() const { return tab_; }
    bool tabAdded() const { return tabAdded_; }
    void setTabAdded(bool added) { tabAdded_ = added; }
    kpNetConfigController* loadingcontroller() const { return loadingcontroller_.get(); }
    DisclaimerViewController* disclaimerController() const { return disclaimerController_.get(); }

private:
    std::shared_ptr<KTWindow> window_;
    std::shared_ptr<ui::ViewController> tab_;
    bool tabAdded_ = false;
    std::shared_ptr<kpNetConfigController> loadingcontroller_;
    std::shared_ptr<DisclaimerViewController> disclaimerController_;
    std::weak_ptr<foundation::Timer> expireTimer_;
    // When the idle period ends, on the clock that counts the machine's sleep.
    double lockDeadline_ = 0;
    void armLockCheck();

    void showLoadingScreen(bool connected);
};

// The one application delegate (null before launch).
QuorvelAppDelegate* AppDelegate();
void SetAppDelegate(QuorvelAppDelegate* delegate);

// The device token's text form ("<0a1b2c3d 4e5f...>") as one run of
// hexadecimal digits: "<", ">" and spaces trimmed from both ends, the
// remaining spaces removed.
std::string DeviceTokenHexFromDescription(const std::string& description);
// The text form of a token as the system writes it: hexadecimal digits in
// groups of eight between angle brackets, the groups separated by spaces.
std::string DeviceTokenDescription(const std::vector<std::uint8_t>& token);
