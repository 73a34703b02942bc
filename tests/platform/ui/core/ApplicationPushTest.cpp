// Registering for remote notifications asks the device's push service, whose
// answers (the device's token, a refusal, a delivered payload) reach the
// application's delegate on later turns of the main loop.
#include <gtest/gtest.h>

#include "device/PushService.h"
#include "foundation/RunLoop.h"
#include "ui/Application.h"
#include "ui/ApplicationDelegate.h"

namespace {

// Keeps what the delegate is told in three separate lists, so a test can also see that an answer
// did not arrive by the wrong route.
struct PushRecorder : ui::ApplicationDelegate {
    std::vector<std::vector<std::uint8_t>> tokens;
    std::vector<std::string> failures;
    std::vector<std::string> alerts;
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(ui::Application&,
                                                                     const std::vector<std::uint8_t>& token) override {
        tokens.push_back(token);
    }
    void applicationDidFailToRegisterForRemoteNotificationsWithError(ui::Application&,
                                                                     const std::string& error) override {
        failures.push_back(error);
    }
    void applicationDidReceiveRemoteNotification(ui::Application&, const foundation::Value& payload) override {
        // The alert text is nested in the payload, under alert inside the aps dictionary.
        alerts.push_back(payload["aps"]["alert"].stringValue());
    }
};

} // namespace

TEST(ApplicationPush, RegistrationBringsTheDeviceTokenOnALaterTurnOrTheRefusal) {
    auto& app = ui::Application::sharedApplication();
    auto& push = device::PushService::shared();
    // The service is shared by the whole process, so registrations or failures set by other tests
    // are cleared first.
    push.reset();
    PushRecorder recorder;
    app.setDelegate(&recorder);

    app.registerForRemoteNotificationTypes(ui::RemoteNotificationType::Alert | ui::RemoteNotificationType::Sound);
    // The application translates its own flags into the device's flags, and the service must hold
    // both kinds asked for.
    EXPECT_EQ(push.enabledRemoteNotificationTypes(),
              unsigned(device::RemoteNotificationTypeAlert | device::RemoteNotificationTypeSound));
    EXPECT_TRUE(recorder.tokens.empty()) << "the token comes on a later turn";
    foundation::RunLoop::main().poll();
    ASSERT_EQ(recorder.tokens.size(), 1u);
    EXPECT_EQ(recorder.tokens[0], device::PushService::defaultDeviceToken());

    // No poll follows: the payload is expected at the delegate by the time deliver has returned.
    EXPECT_TRUE(push.deliver(
        foundation::Value::dictionary({{"aps", foundation::Value::dictionary({{"alert", "您的委托已成交"}})}})));
    EXPECT_EQ(recorder.alerts, std::vector<std::string>{"您的委托已成交"});

    // The next registration is refused, so its answer goes to the failure method and the token
    // count stays at 1.
    push.setRegistrationFailure("refused");
    app.registerForRemoteNotificationTypes(ui::RemoteNotificationType::Alert);
    foundation::RunLoop::main().poll();
    EXPECT_EQ(recorder.failures, std::vector<std::string>{"refused"});
    EXPECT_EQ(recorder.tokens.size(), 1u);

    // Both the application and the service outlive this function, while the recorder is a local;
    // detach it before it goes.
    app.setDelegate(nullptr);
    push.reset();
}
