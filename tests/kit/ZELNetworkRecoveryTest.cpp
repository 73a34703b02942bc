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
#include "support/ReplyOnTheLine.h"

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
        auto& center = foundation::NotificationCenter::defaultCenter();
        center.addObserver(this, ZELNetworkDidConnectedNotification, nullptr,
                           [this](const foundation::Notification&) { ++connected; });
        center.addObserver(this, ZELNetworkDidReconnectNotification, nullptr,
                           [this](const foundation::Notification&) { ++reconnected; });
        center.addObserver(this, ZELNetworkUnabelToReachNetwork, nullptr,
                           [this](const foundation::Notification&) { ++unreachable; });
        start({});
    }

    // A network connected to a new test server.
    void start(const firmsim::Options& options) {
        network.reset();
        server = std::make_unique<firmsim::Server>(options);
        ASSERT_TRUE(server->start());
        server->handlers().set("31000", "40", echo);
        server->handlers().set("500", "1", echo);
        connected = reconnected = unreachable = 0;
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

    std::size_t logged(const char* mfunc = "31000", const char* sfunc = "40") const {
        return server->log().entriesFor(mfunc, sfunc).size();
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

// A server that keeps the line open and stops answering. While only the
// heartbeat goes out nothing is owed; once requests have waited the answer
// wait with nothing received, the line is dropped and made again to the same
// server. A query written 2 s before is written again and answered there; a
// query whose own wait has passed has timed out and is never written again
// (its page gives it up at its own pace); a submit is not written again and
// hears that its outcome is unknown.
TEST_F(ZELNetworkRecoveryTest, ASilentLineIsMadeAgainAndWhatItHeldIsResentOrTold) {
    server->faults().add(Fault(FaultMode::Silent));
    RecordingObserver gone;
    gone.texts["q"] = quoteText("0");
    network->sendRequestWithObserver(&gone, "q", 3);
    ASSERT_TRUE(waitFor([&] { return logged() == 1; }));
    network->cancelRequestWithObserver(&gone); // its page went away
    for (int i = 0; i < 4; ++i)
        loop().advance(15); // heartbeats into the silence
    loop().poll();
    EXPECT_TRUE(network->isConnected());

    RecordingObserver query, recent, submit;
    query.texts["q"] = quoteText("1");
    recent.texts["r"] = quoteText("2");
    submit.texts["s"] = "tc_mfuncno=500&tc_sfuncno=1&code=2";
    network->sendRequestWithObserver(&query, "q", 3);
    network->sendRequestWithObserver(&submit, "s", 1);
    ASSERT_TRUE(waitFor([&] { return logged() == 2 && logged("500", "1") == 1; }));
    loop().advance(14);
    loop().poll();
    EXPECT_TRUE(network->isConnected()) << "the answer wait has not passed";
    EXPECT_TRUE(submit.events == std::vector<std::string>{"start s"});
    network->sendRequestWithObserver(&recent, "r", 3);
    ASSERT_TRUE(waitFor([&] { return logged() == 3; }));
    loop().advance(2); // the check at 16 s
    ASSERT_TRUE(waitFor([&] { return !recent.replies.empty(); }));
    EXPECT_EQ(recent.events, (std::vector<std::string>{"start r", "start r", "stop r", "sets r 1"}));
    EXPECT_EQ(query.events, (std::vector<std::string>{"start q", "stop q"})) << "timed out, never resent";
    EXPECT_EQ(submit.events,
              (std::vector<std::string>{"start s", "stop s",
                                        "error s 4 15秒内未收到应答，请求结果未知，请查询后确认"}));
    EXPECT_EQ(logged(), 4u);
    EXPECT_EQ(logged("500", "1"), 1u);
    EXPECT_EQ(connected, 2);
    EXPECT_EQ(reconnected, 1);
    EXPECT_EQ(unreachable, 0) << "the same server, made again at once";
    EXPECT_TRUE(gone.events == std::vector<std::string>{"start q"});
}

// Two submits of two pages stand written on a line that goes silent. Told
// first that its outcome is unknown, one page closes the other, which takes
// its request back as it goes: that page is not called any more, and the
// submit of neither is written again.
TEST_F(ZELNetworkRecoveryTest, APageClosedWhileTheSilentLinesSubmitsAreToldHearsNothingMore) {
    struct ClosingPage : RecordingObserver {
        ZELNetwork* network = nullptr;
        ~ClosingPage() override { network->cancelRequestWithObserver(this); }
    };
    server->faults().add(Fault(FaultMode::Silent));
    auto second = std::make_unique<ClosingPage>();
    second->network = network.get();
    second->texts["s"] = "tc_mfuncno=500&tc_sfuncno=1&code=2";
    struct FirstPage : RecordingObserver {
        std::unique_ptr<ClosingPage>* other = nullptr;
        void respondWithError(const ZELError& error, const std::string& key) override {
            RecordingObserver::respondWithError(error, key);
            other->reset();
        }
    } first;
    first.other = &second;
    first.texts["s"] = "tc_mfuncno=500&tc_sfuncno=1&code=1";
    network->sendRequestWithObserver(&first, "s", 1);
    network->sendRequestWithObserver(second.get(), "s", 1);
    ASSERT_TRUE(waitFor([&] { return logged("500", "1") == 2; }));
    loop().advance(16);
    ASSERT_TRUE(waitFor([&] { return connected == 2; }));
    loop().poll();
    EXPECT_EQ(first.count("error s 4"), 1u);
    EXPECT_EQ(second, nullptr);
    EXPECT_TRUE(network->isIdle());
    EXPECT_EQ(logged("500", "1"), 2u);
}

// A slow server that answers keeps its line, however long requests stand out
// in all: each answer starts the wait anew. Its replies are held in real time
// while the client's clock moves 8 s per round.
TEST_F(ZELNetworkRecoveryTest, ASlowServerThatAnswersKeepsItsLine) {
    for (int delay : {300, 1000}) {
        SCOPED_TRACE(delay);
        firmsim::Options options;
        options.replyDelayMs = delay;
        start(options);
        std::vector<RecordingObserver> rounds(5);
        for (std::size_t i = 0; i < rounds.size(); ++i) {
            rounds[i].texts["q"] = quoteText(std::to_string(i));
            network->sendRequestWithObserver(&rounds[i], "q", 3);
            if (i > 0) {
                ASSERT_TRUE(waitFor([&] { return !rounds[i - 1].replies.empty(); }));
            }
            loop().advance(8);
        }
        ASSERT_TRUE(waitFor([&] { return !rounds.back().replies.empty(); }));
        for (const auto& round : rounds)
            EXPECT_EQ(round.events, (std::vector<std::string>{"start q", "stop q", "sets q 1"}));
        EXPECT_EQ(connected, 1);
        EXPECT_EQ(logged(), rounds.size());
    }
}

// The line is let go (the background, another server picked) while the
// answer to a written submit lies unread on it, also while the session is
// renewed: the answer is read first and reaches the submit as it came,
// never told lost with the line. Control: with no answer on the line, the
// submit hears that the line broke and its outcome is unknown.
TEST_F(ZELNetworkRecoveryTest, AnAnswerOnTheLineWhenItIsLetGoIsReadFirst) {
    firmsim::Server other;
    ASSERT_TRUE(other.start());
    const std::string otherAddress = "127.0.0.1:" + std::to_string(other.port());
    const auto background = [](ZELNetwork& n, const std::string&) { n.enterToBackground(); };
    const auto anotherServer = [](ZELNetwork& n, const std::string& host) { n.changeConnectToHost(host); };
    const struct {
        const char* name;
        std::function<void(ZELNetwork&, const std::string&)> letGo;
        bool renewing;
        bool answered;
    } cases[] = {
        {"the background", background, false, true},
        {"another server", anotherServer, false, true},
        {"the background while the session is renewed", background, true, true},
        {"another server while the session is renewed", anotherServer, true, true},
        // Control.
        {"the background, no answer", background, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        start({});
        auto answer = std::make_shared<firmsim::Gate>();
        auto renewal = std::make_shared<firmsim::Gate>();
        Fault held(c.answered ? FaultMode::Delay : FaultMode::NoReply);
        if (c.answered) held.gate = answer;
        server->faults().add(FaultPlan::Entry{held, "500", "1", 1, false});
        RecordingObserver page;
        page.texts["s"] = "tc_mfuncno=500&tc_sfuncno=1&code=A";
        ASSERT_TRUE(network->sendRequestWithObserver(&page, "s", 1));
        ASSERT_TRUE(waitFor([&] { return logged("500", "1") == 1; }));
        if (c.renewing) {
            Fault stalled(FaultMode::Delay);
            stalled.gate = renewal;
            server->faults().add(FaultPlan::Entry{stalled, "100.1", "1", -1, false});
            server->faults().add(FaultPlan::Entry{Fault(FaultMode::SessionExpired), "31000", "40", 1, false});
            RecordingObserver expired;
            expired.texts["q"] = quoteText("B");
            network->sendRequestWithObserver(&expired, "q", 3);
            ASSERT_TRUE(waitFor([&] { return network->connection()->isSuspended(); }));
            loop().advance(0.3);
            ASSERT_TRUE(waitFor([&] { return logged("100.1", "1") == 1; }));
            network->cancelRequestWithObserver(&expired);
        }
        if (c.answered) {
            answer->open();
            ASSERT_TRUE(testsupport::waitForWholeReplyOnTheLine(server->port()));
        }
        c.letGo(*network, otherAddress);
        if (c.answered) {
            EXPECT_EQ(page.events, (std::vector<std::string>{"start s", "stop s", "sets s 1"}));
        } else {
            EXPECT_EQ(page.events,
                      (std::vector<std::string>{"start s", "stop s",
                                                std::string("error s 4 ") + ZELErrorTextConnectionLost}));
        }
        renewal->open();
        network.reset();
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
