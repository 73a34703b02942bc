#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace foundation {
class Value;
}

namespace ui {

class Application;

// The application's callbacks. Every member has a default that does nothing,
// so a delegate implements only what it handles. The delegate object is owned
// by whoever starts the application (the program's main) and outlives it.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    // launchOptions is null when the app was started plainly (else, e.g., the
    // remote-notification payload that launched it under
    // "UIApplicationLaunchOptionsRemoteNotificationKey").
    virtual bool applicationDidFinishLaunchingWithOptions(Application& app,
                                                          const foundation::Value* launchOptions) {
        return true;
    }
    virtual void applicationWillResignActive(Application& app) {}
    virtual void applicationDidEnterBackground(Application& app) {}
    virtual void applicationWillEnterForeground(Application& app) {}
    virtual void applicationDidBecomeActive(Application& app) {}
    virtual void applicationWillTerminate(Application& app) {}
    virtual void applicationDidReceiveMemoryWarning(Application& app) {}
    virtual void applicationDidReceiveRemoteNotification(Application& app,
                                                         const foundation::Value& userInfo) {}
    virtual void
    applicationDidRegisterForRemoteNotificationsWithDeviceToken(Application& app,
                                                                const std::vector<std::uint8_t>& token) {}
    virtual void applicationDidFailToRegisterForRemoteNotificationsWithError(Application& app,
                                                                             const std::string& error) {}
};

} // namespace ui
