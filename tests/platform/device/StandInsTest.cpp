/*
 * Checks push registration and delivery, the icon badge, system sounds and the text message
 * composer by reading back what each one recorded. All of them hold process-wide state, reached
 * through a shared instance or static calls, so the tests reset or clear it around their use. A
 * push registration answers its delegate on a later turn of the main loop, whereas deliver and
 * finishPending reach their receiver before they return.
 */
#include "device/DeviceInfo.h"
#include "device/PushService.h"
#include "device/SmsComposer.h"
#include "device/SystemSound.h"
#include "foundation/RunLoop.h"

#include <gtest/gtest.h>

namespace {

using device::PushService;
using device::SmsComposer;
using device::SmsResult;
using foundation::RunLoop;

// Keeps a copy of each answer in order of arrival, so a test can check how many came as well as
// what they carried.
struct PushRecorder : device::PushServiceDelegate {
    std::vector<device::Bytes> tokens;
    std::vector<std::string> failures;
    std::vector<foundation::Value> payloads;
    void didRegisterForRemoteNotifications(const device::Bytes& token) override { tokens.push_back(token); }
    void didFailToRegisterForRemoteNotifications(const std::string& error) override {
        failures.push_back(error);
    }
    void didReceiveRemoteNotification(const foundation::Value& payload) override {
        payloads.push_back(payload);
    }
};

class PushServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        PushService::shared().reset();
        PushService::shared().setDelegate(&recorder);
    }
    // The shared service holds a pointer to the fixture's recorder, so it is detached before the
    // recorder is destroyed. The hardware address override is also process-wide and would change
    // the tokens seen by later tests.
    void TearDown() override {
        PushService::shared().setDelegate(nullptr);
        PushService::shared().reset();
        device::DeviceInfo::current().resetOverrides();
    }
    PushRecorder recorder;
};

TEST_F(PushServiceTest, RegistrationAnswersOnTheNextTurnWithAStableToken) {
    auto& push = PushService::shared();
    // The default token follows the hardware address, so fixing the address makes it repeatable.
    // Changing only the last byte, from 06 to 07 further down, must already give another token.
    device::DeviceInfo::current().setOverrideHardwareAddress("01:02:03:04:05:06");
    push.registerForRemoteNotificationTypes(device::RemoteNotificationTypeAlert |
                                            device::RemoteNotificationTypeSound);
    EXPECT_TRUE(recorder.tokens.empty());
    RunLoop::main().poll();
    ASSERT_EQ(recorder.tokens.size(), 1u);
    EXPECT_EQ(recorder.tokens[0].size(), 32u);
    EXPECT_EQ(recorder.tokens[0], PushService::defaultDeviceToken());
    // 6 is the bitwise OR of the two requested flags, so both were stored.
    EXPECT_EQ(push.enabledRemoteNotificationTypes(), 6u);

    device::DeviceInfo::current().setOverrideHardwareAddress("01:02:03:04:05:07");
    EXPECT_NE(PushService::defaultDeviceToken(), recorder.tokens[0]) << "the token follows the device";

    // An explicitly set token replaces the derived one. Its six bytes are printed in groups of
    // four, giving deadbeef and then the remaining 0001.
    push.setDeviceToken(device::Bytes{0xde, 0xad, 0xbe, 0xef, 0x00, 0x01});
    push.registerForRemoteNotificationTypes(device::RemoteNotificationTypeAlert);
    push.registerForRemoteNotificationTypes(device::RemoteNotificationTypeAlert);
    RunLoop::main().poll();
    // One token came from the first registration, so a total of 2 means the pair above produced a
    // single answer. ASSERT guards the index on the next line.
    ASSERT_EQ(recorder.tokens.size(), 2u) << "two quick registrations answer once";
    EXPECT_EQ(PushService::tokenDescription(recorder.tokens[1]), "<deadbeef 0001>");

    push.setRegistrationFailure("no service");
    push.registerForRemoteNotificationTypes(device::RemoteNotificationTypeAlert);
    RunLoop::main().poll();
    EXPECT_EQ(recorder.failures, (std::vector<std::string>{"no service"}));
}

TEST_F(PushServiceTest, DeliveryBadgeAndSound) {
    auto& push = PushService::shared();
    const auto payload = foundation::Value::dictionary(
        {{"aps", foundation::Value::dictionary({{"alert", "您有新消息"}, {"sound", "default"}})}});
    // The result tells whether a delegate took the payload: true with the recorder attached, false
    // once it is detached below.
    EXPECT_TRUE(push.deliver(payload));
    ASSERT_EQ(recorder.payloads.size(), 1u);
    EXPECT_EQ(recorder.payloads[0]["aps"]["alert"].stringValue(), "您有新消息");
    push.setDelegate(nullptr);
    EXPECT_FALSE(push.deliver(payload));

    push.setApplicationIconBadgeNumber(1);
    push.setApplicationIconBadgeNumber(0);
    EXPECT_EQ(push.applicationIconBadgeNumber(), 0);
    // The history keeps each value that was set, including the reset to 0, while the getter shows
    // only the last.
    EXPECT_EQ(push.badgeHistory(), (std::vector<int>{1, 0}));

    // The list of played sounds is shared by the process, so it is emptied before the exact
    // comparison.
    device::SystemSound::clearPlayed();
    device::SystemSound::play(device::SystemSound::kVibrate);
    EXPECT_EQ(device::SystemSound::played(), (std::vector<int>{4095}));
}

TEST(SmsComposerTest, ComposeAndFinishOnce) {
    SmsComposer::reset();
    std::vector<SmsResult> results;
    ASSERT_TRUE(SmsComposer::compose("A1B2", {"10690000"}, [&](SmsResult r) { results.push_back(r); }));
    ASSERT_TRUE(SmsComposer::pending());
    EXPECT_EQ(SmsComposer::pending()->body, "A1B2");
    EXPECT_EQ(SmsComposer::pending()->recipients, (std::vector<std::string>{"10690000"}));
    // A refused draft must leave the pending one alone and never call its own completion; if it
    // did, a Failed entry would show up in results below.
    EXPECT_FALSE(SmsComposer::compose("other", {}, [&](SmsResult) { results.push_back(SmsResult::Failed); }))
        << "one draft at a time";

    EXPECT_TRUE(SmsComposer::finishPending(SmsResult::Cancelled));
    EXPECT_FALSE(SmsComposer::finishPending(SmsResult::Sent)) << "finished once only";
    EXPECT_EQ(results, (std::vector<SmsResult>{SmsResult::Cancelled}));
    EXPECT_FALSE(SmsComposer::pending());

    // Resending from inside the completion works.
    ASSERT_TRUE(SmsComposer::compose("A1B2", {"10690000"}, [&](SmsResult r) {
        // This completion composes a new draft while the first is being finished. That works only
        // if the finished draft stops being pending before its completion is called; otherwise the
        // one-draft rule would refuse "again".
        results.push_back(r);
        SmsComposer::compose("again", {"10690000"}, [&](SmsResult r2) { results.push_back(r2); });
    }));
    SmsComposer::finishPending(SmsResult::Failed);
    ASSERT_TRUE(SmsComposer::pending());
    EXPECT_EQ(SmsComposer::pending()->body, "again");
    SmsComposer::finishPending(SmsResult::Sent);
    // Cancelled is left from the first draft, Failed comes from the outer completion and Sent from
    // the one composed inside it.
    EXPECT_EQ(results, (std::vector<SmsResult>{SmsResult::Cancelled, SmsResult::Failed, SmsResult::Sent}));

    // No draft is pending here, so the refusal below comes from this setting alone. reset() turns
    // sending back on, which keeps the static flag from leaking into other tests.
    SmsComposer::setCanSendText(false);
    EXPECT_FALSE(SmsComposer::canSendText());
    EXPECT_FALSE(SmsComposer::compose("x", {"1"}, [&](SmsResult r) { results.push_back(r); }));
    SmsComposer::reset();
    EXPECT_TRUE(SmsComposer::canSendText());
}

} // namespace
