// The framework's own requests against the demo counter, through the real
// network client: sealed and in clear, as the firm's server takes them.
#include <gtest/gtest.h>

#include <filesystem>

#include "device/PushService.h"
#include "support/ClientWait.h"
#include "firmsim/Server.h"
#include "foundation/AppHome.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELNetwork.h"
#include "kit/ZELSessionKey.h"
#include "quote/ZELLogonState.h"
#include "quote/ZELManager.h"
#include "shell/QuorvelAppDelegate.h"
#include "shell/QuorvelServices.h"
#include "support/KitOnFirmsim.h"
#include "trade/framework/BusinessDepartmentInfo.h"
#include "trade/framework/PushNotificationManage.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeRequester.h"
#include "ui/Application.h"

namespace {

// A function so that the fixture's member initializer can hand the server its options in one
// expression.
firmsim::Options demoOptions() {
    firmsim::Options options;
    options.demo = true;
    return options;
}

// Collects the messages of failed requests and drops the first argument, so a test can end its
// wait on a failure as well as on an answer, and then show what was told.
struct Host : TradeRequestHost {
    std::vector<std::string> failures;
    void tradeRequestFailed(const std::string&, const std::string& message) override { failures.push_back(message); }
};

class TradeFrameworkOnFirmsimTest : public ::testing::Test {
protected:
    // A new server for each test, so its log starts empty and the tests can count entries from
    // zero. The manager below is shared by the whole program, which is why TearDown has to reset
    // it.
    firmsim::Server server{demoOptions()};
    ZELManager& manager = ZELManager::sharedZELManager();

    void SetUp() override {
        // Earlier tests in this program may have left a branch list behind.
        forgetBranchList();
        std::string error;
        ASSERT_TRUE(server.start(&error)) << error;
        // The server must be running before the kit is connected to it. A fatal failure in SetUp
        // keeps the test body from running.
        ASSERT_TRUE(testsupport::connectKitTo(server, manager, waitFor));
    }
    // The singletons and the user defaults outlive the fixture. What a test leaves in them, such
    // as a stored device token or a user id, would otherwise decide how the next test starts.
    void TearDown() override {
        ZELNetwork::resetNetworkForTesting();
        manager.resetForTesting();
        ZELResetSessionForTesting();
        server.stop();
        auto& defaults = foundation::UserDefaults::standard();
        for (const char* key : {"ZELUseAutoSelectSever", "ZELDefaultServer", "ZELyybVersion",
                                PushNotificationManage::kDeviceTokenKey})
            defaults.removeObjectForKey(key);
        forgetBranchList();
        ZELLogonState::shared().utid.reset();
        PushNotificationManage::sharedInstance().resetForTesting();
    }
    // Removes the announced version and the cached file first and reloads last, so that the shared
    // object does not keep a list whose sources are gone. The error code overload makes a missing
    // file no failure, which is the normal case on a first run.
    static void forgetBranchList() {
        foundation::UserDefaults::standard().removeObjectForKey(BusinessDepartmentInfo::kAnnouncedVersionKey);
        std::error_code ignored;
        std::filesystem::remove(foundation::AppHome::documentsFile(BusinessDepartmentInfo::kCacheFileName), ignored);
        BusinessDepartmentInfo::sharedInstance().reloadForTesting();
    }
    // Static, so that it can be passed as a plain function to connectKitTo.
    static bool waitFor(const std::function<bool()>& done) { return testsupport::waitForClient(done); }
};

} // namespace

TEST_F(TradeFrameworkOnFirmsimTest, BranchListArrivesSealedAndIsCached) {
    foundation::UserDefaults::standard().setString(BusinessDepartmentInfo::kAnnouncedVersionKey, "1");
    auto& info = BusinessDepartmentInfo::sharedInstance();
    // The version was written straight to the defaults, so the shared object is reloaded before it
    // is asked. With "1" announced and the cached list removed in SetUp, an update is needed.
    info.reloadForTesting();
    ASSERT_TRUE(info.isNeedUpdateForAnnouncedVersion());
    Host host;
    TradeRequester requests(host);
    bool answered = false;
    ASSERT_TRUE(requests.send(BusinessDepartmentInfo::kRequestKey, TradeNetwork::kQueryTries,
                              TradeRequestText().raw(BusinessDepartmentInfo::kRequestText),
                              [&](const ZELTCRS::List& sets) {
                                  info.readBranchListReply(sets);
                                  answered = true;
                              }));
    // Ends on a failure too, so that a refused request is reported by the next check with its
    // message and not as a wait that ran out.
    ASSERT_TRUE(waitFor([&] { return answered || !host.failures.empty(); }));
    EXPECT_TRUE(host.failures.empty());
    EXPECT_FALSE(info.isNeedUpdateForAnnouncedVersion());
    ASSERT_EQ(info.getArray().size(), 3u);
    EXPECT_EQ(info.getArray()[0].areaName, "上海");
    EXPECT_EQ(info.getArray()[0].orgList[0], (BranchOffice{8, 12, "浦东南路营业部"}));
    // (A sealed request on a connection without a session is renewed and
    // sent again by the kit.)
    auto sent = server.log().entriesFor("501", "44");
    ASSERT_FALSE(sent.empty());
    EXPECT_TRUE(sent.back().envelope.encrypted);
}

TEST_F(TradeFrameworkOnFirmsimTest, PushTokenIsConfirmedAndStored) {
    ZELLogonState::shared().utid = "DEMO0001";
    auto& push = PushNotificationManage::sharedInstance();
    // Starts the singleton afresh under the user id just set; the token must come after this, or
    // the reset would drop the registration.
    push.resetForTesting();
    push.setDeviceToken("0a1b2c3d");
    // The stored key is the sign of the server's confirmation: setDeviceToken alone does not write
    // it.
    ASSERT_TRUE(waitFor([] {
        return foundation::UserDefaults::standard().stringForKey(PushNotificationManage::kDeviceTokenKey).has_value();
    }));
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey(PushNotificationManage::kDeviceTokenKey), "0a1b2c3d");
    auto sent = server.log().entriesFor("501", "29");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].envelope.encrypted);
}

// A token registration changes what the server keeps: it is written once
// whatever becomes of its answer, and one that no answer confirmed is not
// stored, so that the token is registered again at the next launch.
TEST_F(TradeFrameworkOnFirmsimTest, ATokenRegistrationIsWrittenOnceAndStoredOnlyWhenConfirmed) {
    ZELLogonState::shared().utid = "DEMO0001";
    auto& push = PushNotificationManage::sharedInstance();
    for (firmsim::FaultMode mode : {firmsim::FaultMode::NoReply, firmsim::FaultMode::Silent, firmsim::FaultMode::Close}) {
        SCOPED_TRACE(firmsim::faultModeName(mode));
        ASSERT_TRUE(testsupport::waitForIdle());
        push.resetForTesting();
        server.faults().add({firmsim::Fault(mode), "501", "29", 4, false});
        // The log grows over the three rounds, so each round counts from its own start: 0, 1 and 2
        // entries before, 1, 2 and 3 after.
        const auto asked = server.log().entriesFor("501", "29").size();
        push.setDeviceToken("0a1b2c3d");
        // Waits until the server has logged the request before any time is passed; otherwise the
        // give-up could be tested on a request that was never written.
        ASSERT_TRUE(testsupport::waitUntil([&] { return server.log().entriesFor("501", "29").size() > asked; }));
        ASSERT_TRUE(testsupport::passUntil([&] { return !push.isRegistering(); }, ZELManager::kGiveUpSeconds + 2,
                                           [](const std::string& key) {
                                               return key == PushNotificationManage::kRequestKey;
                                           }));
        // A second writing still under way would be missed by the count below, so the client has
        // to come to rest first.
        ASSERT_TRUE(testsupport::waitForIdle());
        EXPECT_EQ(server.log().entriesFor("501", "29").size(), asked + 1) << "written once";
        EXPECT_EQ(push.deviceToken(), std::nullopt) << "back to the stored token: none";
        EXPECT_FALSE(foundation::UserDefaults::standard().stringForKey(PushNotificationManage::kDeviceTokenKey));
        // Whatever is left of this fault must not reach the next round, which tests another mode.
        server.faults().clear();
    }
}

TEST_F(TradeFrameworkOnFirmsimTest, EndOfStartUpWithAStoredUserIdRegistersTheDeviceTokenOnce) {
    ZELLogonState::shared().utid = "DEMO0001";
    PushNotificationManage::sharedInstance().resetForTesting();
    auto& push = device::PushService::shared();
    push.reset();
    auto& services = QuorvelServices::shared();
    // The services object is shared by the program; the hook is kept here and put back at the end.
    const auto keptSetDeviceToken = services.setDeviceToken;
    services.setDeviceToken = [](const std::string& token) {
        PushNotificationManage::sharedInstance().setDeviceToken(token);
    };
    QuorvelAppDelegate delegate;
    auto& app = ui::Application::sharedApplication();
    app.setDelegate(&delegate);
    auto& loop = foundation::RunLoop::main();

    // A device that refuses the token: nothing goes to the server.
    push.setRegistrationFailure("refused");
    delegate.registerRemotNotification();
    loop.poll();
    EXPECT_FALSE(PushNotificationManage::sharedInstance().isRegistering());
    EXPECT_TRUE(server.log().entriesFor("501", "29").empty());

    // The device's token: registered once, in clear, and stored when confirmed.
    push.setRegistrationFailure(std::nullopt);
    std::string token;
    // Builds the text the server should receive: two lower-case hex digits for each byte with a
    // leading zero kept, so 0x0a gives "0a". The buffer holds the two digits and the terminator.
    for (std::uint8_t byte : device::PushService::defaultDeviceToken()) {
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", byte);
        token += hex;
    }
    delegate.registerRemotNotification();
    // Comes while the first registration is still unanswered. The call after the wait comes when
    // the token is already stored. Neither may write again, which the single log entry below
    // proves for both.
    delegate.registerRemotNotification(); // the end of start-up again
    ASSERT_TRUE(waitFor([] {
        return foundation::UserDefaults::standard().stringForKey(PushNotificationManage::kDeviceTokenKey).has_value();
    }));
    EXPECT_EQ(foundation::UserDefaults::standard().stringForKey(PushNotificationManage::kDeviceTokenKey), token);
    delegate.registerRemotNotification();
    loop.poll();
    EXPECT_FALSE(PushNotificationManage::sharedInstance().isRegistering());
    auto sent = server.log().entriesFor("501", "29");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].envelope.encrypted);
    EXPECT_EQ(sent[0].envelope.value("utid"), "DEMO0001");
    EXPECT_EQ(sent[0].envelope.value("devicetoken"), token);

    // The delegate is a local, so the shared application must let go of it before the test
    // returns.
    app.setDelegate(nullptr);
    services.setDeviceToken = keptSetDeviceToken;
    push.reset();
}
