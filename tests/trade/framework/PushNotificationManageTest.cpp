/*
 * Runs the push token registration and the reading of a notification's text against a fake
 * network. A new token goes out in a request and is written to the user defaults once a reply
 * confirms it; a refusal or failure puts the stored token back. The manager is a shared instance,
 * so the fixture clears the stored token, sets a user id and only then resets the manager, before
 * each test. Tests that need an earlier token write it to the defaults and reset again.
 */
#include <gtest/gtest.h>

#include "foundation/UserDefaults.h"
#include "quote/ZELLogonState.h"
#include "trade/framework/PushNotificationManage.h"
#include "trade/support/FakeTradeNetwork.h"
#include "trade/support/RecordSetBuilder.h"

namespace {

constexpr const char* kKey = PushNotificationManage::kRequestKey;

class PushRegistrationTest : public ::testing::Test {
protected:
    tradetest::FakeTradeNetwork net;
    PushNotificationManage& push = PushNotificationManage::sharedInstance();
    void SetUp() override {
        foundation::UserDefaults::standard().removeObjectForKey(PushNotificationManage::kDeviceTokenKey);
        ZELLogonState::shared().utid = "DEMO0001";
        push.resetForTesting();
    }
    void TearDown() override {
        ZELLogonState::shared().utid.reset();
        foundation::UserDefaults::standard().removeObjectForKey(PushNotificationManage::kDeviceTokenKey);
        push.resetForTesting();
    }
    std::optional<std::string> stored() const {
        return foundation::UserDefaults::standard().stringForKey(PushNotificationManage::kDeviceTokenKey);
    }
};

} // namespace

TEST_F(PushRegistrationTest, ConfirmedTokenIsStored) {
    push.setDeviceToken("ab12cd");
    ASSERT_NE(net.last(kKey), nullptr);
    EXPECT_EQ(net.last()->text, "tc_mfuncno=501&tc_sfuncno=29&utid=DEMO0001&devicetoken=ab12cd");
    EXPECT_EQ(net.last()->tries, 3u);
    EXPECT_FALSE(net.last()->encrypted);
    EXPECT_EQ(stored(), std::nullopt) << "stored only once confirmed";
    // An ER_Int of 1 is the confirmation. The same row with 0 counts as a refusal in the next
    // test.
    ASSERT_TRUE(net.reply(kKey, {tradetest::recordRow({{"ER_Int:int", "1"}})}));
    EXPECT_EQ(stored(), "ab12cd");

    push.setDeviceToken("ab12cd");
    EXPECT_EQ(net.count(kKey), 1u) << "the token held sends nothing";
}

TEST_F(PushRegistrationTest, RefusalsAndFailuresFallBackToTheStoredToken) {
    foundation::UserDefaults::standard().setString(PushNotificationManage::kDeviceTokenKey, "old");
    // The fixture has already reset the manager with nothing stored, so a second reset is needed
    // for it to take up "old".
    push.resetForTesting();
    push.setDeviceToken("old");
    EXPECT_EQ(net.count(kKey), 0u) << "equal to the stored token";

    struct Outcome {
        const char* name;
        std::function<void(tradetest::FakeTradeNetwork&)> deliver;
    };
    const Outcome outcomes[] = {
        {"ER_Int 0", [](auto& n) { n.reply(kKey, {tradetest::recordRow({{"ER_Int:int", "0"}})}); }},
        {"error set", [](auto& n) { n.replyError(kKey, "注册失败"); }},
        {"transport", [](auto& n) { n.fail(kKey, {"后台异常 [7]", 101}); }},
        {"no rows", [](auto& n) { n.reply(kKey, {}); }},
    };
    // The passes share one manager, and each depends on the fallback of the one before. If "new"
    // stayed held after a failure, the next setDeviceToken("new") would send nothing and the count
    // would not rise by one.
    for (const Outcome& o : outcomes) {
        const std::size_t before = net.count(kKey);
        push.setDeviceToken("new");
        ASSERT_EQ(net.count(kKey), before + 1) << o.name;
        o.deliver(net);
        EXPECT_EQ(push.deviceToken(), "old") << o.name;
        EXPECT_EQ(stored(), "old") << o.name;
    }
}

TEST_F(PushRegistrationTest, NoUserIdSendsNothing) {
    ZELLogonState::shared().utid.reset();
    // Without a user id the token is held in memory, with no request and nothing written to the
    // defaults.
    push.setDeviceToken("ab12cd");
    EXPECT_EQ(net.count(kKey), 0u);
    EXPECT_EQ(push.deviceToken(), "ab12cd") << "held until the next launch";
    EXPECT_EQ(stored(), std::nullopt);
}

TEST_F(PushRegistrationTest, NotificationMessage) {
    using foundation::Value;
    EXPECT_EQ(push.showNotificationMessage(), std::nullopt);
    // The payloads go one level deeper each time: no aps, an aps without alert, then an alert that
    // is a string. The first two give no message, as does having no dictionary.
    push.setNotificationDictionary(Value::dictionary({{"x", 1}}));
    EXPECT_EQ(push.showNotificationMessage(), std::nullopt);
    push.setNotificationDictionary(Value::dictionary({{"aps", Value::dictionary({{"badge", 1}})}}));
    EXPECT_EQ(push.showNotificationMessage(), std::nullopt);
    push.setNotificationDictionary(Value::dictionary({{"aps", Value::dictionary({{"alert", "成交回报"}})}}));
    EXPECT_EQ(push.showNotificationMessage(), "成交回报");
    push.clearNotificationData();
    EXPECT_EQ(push.showNotificationMessage(), std::nullopt);
}
