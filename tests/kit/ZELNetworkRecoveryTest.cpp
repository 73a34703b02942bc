// The network coming back by itself: after the server went away, after a
// stream that broke or lied about its length. The client runs on the
// virtual clock; the test server answers in real time.
#if __has_include("firmsim/Server.h")

#include "support/Wait.h"
#include "kit/ZELNetwork.h"

#include "device/Reachability.h"
#include "firmsim/RecordSet.h"
#include "firmsim/Server.h"
#include "foundation/AppHome.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "kit/ZELNetworkTestObserver.h"
#include "kit/ZELSessionKey.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using firmsim::Fault;
using firmsim::FaultMode;
using firmsim::FaultPlan;

foundation::RunLoop& loop() {
    return foundation::RunLoop::main();
}

bool waitFor(const std::function<bool()>& done, double seconds = testsupport::realWaitSeconds()) {
    return testsupport::waitUntil(done, seconds);
}

firmsim::Reply echo(const firmsim::Call& call) {
    firmsim::RecordSet set;
    set.column("code", firmsim::FieldType::Text);
    set.row({call.envelope.value("code").value_or("")});
    return firmsim::Reply::ok({set});
}

std::string quoteText(const std::string& code) {
    return "tc_mfuncno=31000&tc_sfuncno=40&code=" + code;
}

class ZELNetworkRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove(foundation::AppHome::documentsFile(ZELServerListFileName));
        device::Reachability::setOverride(device::NetworkStatus::ReachableViaWiFi);
        ZELResetSessionForTesting();
        server = std::make_unique<firmsim::Server>();
        ASSERT_TRUE(server->start());
        server->handlers().set("31000", "40", echo);
        auto& center = foundation::NotificationCenter::defaultCenter();
        center.addObserver(this, ZELNetworkDidConnectedNotification, nullptr,
                           [this](const foundation::Notification&) { ++connected; });
        center.addObserver(this, ZELNetworkDidReconnectNotification, nullptr,
                           [this](const foundation::Notification&) { ++reconnected; });
        center.addObserver(this, ZELNetworkUnabelToReachNetwork, nullptr,
                           [this](const foundation::Notification&) { ++unreachable; });
        address = "127.0.0.1:" + std::to_string(server->port());
        network = ZELNetwork::initWithAddress(address);
        ASSERT_TRUE(waitFor([&] { return connected == 1; }));
    }
    void TearDown() override {
        network.reset();
        foundation::NotificationCenter::defaultCenter().removeObserver(this);
        device::Reachability::clearOverride();
        ZELNetwork::settings() = {};
    }

    // Asks for a quote and answers whether its reply came.
    bool answered(const std::string& code) {
        RecordingObserver observer;
        observer.texts["q"] = quoteText(code);
        network->sendRequestWithObserver(&observer, "q", 0);
        return waitFor([&] { return !observer.replies.empty(); });
    }

    std::unique_ptr<firmsim::Server> server;
    std::unique_ptr<ZELNetwork> network;
    std::string address;
    int connected = 0, reconnected = 0, unreachable = 0;
};

} // namespace

TEST_F(ZELNetworkRecoveryTest, ServerStoppedAndStartedAgainOnTheSamePortIsFoundAgain) {
    ASSERT_TRUE(answered("1"));
    const std::uint16_t port = server->port();
    server->stop();
    ASSERT_TRUE(waitFor([&] { return unreachable == 1; }));
    EXPECT_TRUE(network->isReconnectScheduled());

    // While the server is away, the attempts come further apart.
    std::vector<double> waits;
    for (int attempt = 0; attempt < 5; ++attempt) {
        waits.push_back(network->reconnectWait());
        loop().advance(network->reconnectWait());
        ASSERT_TRUE(waitFor([&] { return unreachable == attempt + 2; })) << attempt;
    }
    EXPECT_EQ(waits, (std::vector<double>{1, 2, 4, 8, 8}));
    EXPECT_EQ(connected, 1);
    EXPECT_EQ(reconnected, 0);

    firmsim::Options options;
    options.port = port;
    server = std::make_unique<firmsim::Server>(options);
    ASSERT_TRUE(server->start());
    server->handlers().set("31000", "40", echo);
    loop().advance(network->reconnectWait());
    ASSERT_TRUE(waitFor([&] { return reconnected == 1; }));
    EXPECT_EQ(connected, 2);
    EXPECT_FALSE(network->isReconnectScheduled());
    ASSERT_TRUE(answered("2"));
    EXPECT_EQ(network->reconnectWait(), 0) << "a reply resets the wait";
}

TEST_F(ZELNetworkRecoveryTest, BrokenStreamsAreGivenUpAndTheRequestAnsweredOnTheNextConnection) {
    for (FaultMode mode : {FaultMode::HugeLength, FaultMode::PartialClose}) {
        SCOPED_TRACE(firmsim::faultModeName(mode));
        const int before = reconnected;
        const std::size_t sent = server->log().entriesFor("31000", "40").size();
        server->faults().add(FaultPlan::Entry{Fault(mode), "31000", "40", 1, false});
        RecordingObserver observer;
        observer.texts["q"] = quoteText("7");
        network->sendRequestWithObserver(&observer, "q", 3);
        ASSERT_TRUE(waitFor([&] { return network->isReconnectScheduled(); }));
        loop().advance(network->reconnectWait());
        ASSERT_TRUE(waitFor([&] { return reconnected == before + 1; }));
        // Written again, rebuilt, on the new connection.
        ASSERT_TRUE(waitFor([&] { return !observer.replies.empty(); }));
        EXPECT_EQ(observer.events, (std::vector<std::string>{"start q", "start q", "stop q", "sets q 1"}));
        EXPECT_EQ(server->log().entriesFor("31000", "40").size(), sent + 2);
    }
}

TEST_F(ZELNetworkRecoveryTest, NoReconnectAfterGoingToTheBackground) {
    network->enterToBackground();
    server->stop();
    loop().advance(30);
    EXPECT_FALSE(network->isReconnectScheduled());
    EXPECT_EQ(reconnected, 0);
}

#endif
