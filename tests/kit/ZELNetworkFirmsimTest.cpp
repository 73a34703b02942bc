// The network end to end against the test server on loopback: the client
// runs on the main run loop with the virtual clock (time moves only when a
// test advances it), the server answers in real time on its own thread.
#if __has_include("firmsim/Server.h")

#include "kit/ZELNetwork.h"

#include "device/Reachability.h"
#include "firmsim/RecordSet.h"
#include "firmsim/Server.h"
#include "foundation/AppHome.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/Timer.h"
#include "kit/ZELNetworkTestGateway.h"
#include "kit/ZELNetworkTestObserver.h"
#include "kit/ZELSessionKey.h"
#include "net/HttpClient.h"
#include "support/NetworkIdle.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using firmsim::Fault;
using firmsim::FaultMode;
using firmsim::FaultPlan;

bool waitFor(const std::function<bool()>& done, double seconds = testsupport::realWaitSeconds()) {
    return testsupport::waitUntil(done, seconds);
}

// Runs every handler that is ready, until none is: completions of writes
// the kernel has taken, and whatever they set off.
void drain() {
    while (foundation::RunLoop::main().poll() > 0) {
    }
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

std::string codeOf(const RecordingObserver& observer, std::size_t reply = 0) {
    if (observer.replies.size() <= reply || observer.replies[reply].empty()) return "<none>";
    auto& set = *observer.replies[reply].front();
    set.fetchFirst();
    return set.toStringWithFieldName("code");
}

class ZELNetworkWire : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::remove(foundation::AppHome::documentsFile(ZELServerListFileName));
        device::Reachability::setOverride(device::NetworkStatus::ReachableViaWiFi);
        ZELResetSessionForTesting();
        ZELNetwork::forgetSessionRequestForTesting();
        ZELNetwork::hooks().showExitAlert = [this](const std::string& title, const std::string&,
                                                   const std::string&) { alerts.push_back(title); };
        ASSERT_TRUE(server.start());
        server.handlers().set("31000", "40", echo);
        server.handlers().set("31000", "41", echo);
        auto& center = foundation::NotificationCenter::defaultCenter();
        center.addObserver(this, ZELNetworkDidConnectedNotification, nullptr,
                           [this](const foundation::Notification&) { ++connected; });
        center.addObserver(this, ZELNetworkUnabelToReachNetwork, nullptr,
                           [this](const foundation::Notification&) { ++unreachable; });
        center.addObserver(
            this, ZELNetworkDidGotPushNotification, nullptr, [this](const foundation::Notification& n) {
                pushes.push_back(n.object ? static_cast<const ZELTCRS::List*>(n.object)->size() : 0);
            });
    }
    void TearDown() override {
        network.reset();
        foundation::NotificationCenter::defaultCenter().removeObserver(this);
        device::Reachability::clearOverride();
        ZELNetwork::hooks() = {};
        ZELNetwork::settings() = {};
        ZELCurrentServerIndex = 0;
    }

    std::string serverAddress(const firmsim::Server& s) const {
        return "127.0.0.1:" + std::to_string(s.port());
    }

    // A network on the test server, connected.
    void start(const std::string& address = {}) {
        network = ZELNetwork::initWithAddress(address.empty() ? serverAddress(server) : address);
        ASSERT_TRUE(waitFor([&] { return connected >= 1; })) << "no connection";
    }

    // The session request on the connection: the server learns the session
    // key from the user key, the client holds a token.
    void logOn() {
        network->sendRequestWithObserver(network.get(), ZELNetworkRefreshSession, 0);
        ASSERT_TRUE(waitFor([] { return ZELCurrentSessionToken().has_value(); }));
    }

    // Waits for done while moving the virtual clock on in small steps
    // whenever none of this network's requests is on the wire (a renewal's
    // attempt counts), for work that runs on delayed calls (the renewal
    // 0.2 s after each expired reply) as well as on real I/O.
    bool waitAdvancing(const std::function<bool()>& done, int steps = 40) {
        return testsupport::waitUntilMovingClock(
            done, [this] { return network && testsupport::requestOnTheWire(*network); }, steps * 0.25);
    }

    std::size_t logged(const char* mfunc = "31000", const char* sfunc = "40") {
        return server.log().entriesFor(mfunc, sfunc).size();
    }

    // A request of its own function (31000/41) and its answer: replies come
    // back in the order of the requests, so once this one is answered,
    // everything the server sent before it has been read and handled.
    void barrier() {
        RecordingObserver marker;
        marker.texts["m"] = "tc_mfuncno=31000&tc_sfuncno=41&code=barrier";
        network->sendRequestWithObserver(&marker, "m", 0);
        const bool answered = waitFor([&] { return !marker.replies.empty(); });
        network->cancelRequestWithObserver(&marker);
        ASSERT_TRUE(answered) << "the barrier was not answered";
    }

    firmsim::Server server;
    std::unique_ptr<ZELNetwork> network;
    int connected = 0;
    int unreachable = 0;
    std::vector<std::size_t> pushes;
    std::vector<std::string> alerts;
};

} // namespace

TEST_F(ZELNetworkWire, RequestsGoOutInQueueOrderAndRepliesFindTheirObservers) {
    start();
    logOn();
    std::vector<RecordingObserver> observers(4);
    for (std::size_t i = 0; i < observers.size(); ++i) {
        observers[i].texts["q"] = quoteText("60000" + std::to_string(i) + ".1");
        observers[i].encrypt = i % 2 == 1;
    }
    for (auto& observer : observers)
        network->sendRequestWithObserver(&observer, "q", 3);
    ASSERT_TRUE(waitFor([&] {
        for (auto& o : observers)
            if (o.replies.empty()) return false;
        return true;
    }));
    for (std::size_t i = 0; i < observers.size(); ++i) {
        EXPECT_EQ(codeOf(observers[i]), "60000" + std::to_string(i) + ".1");
        EXPECT_EQ(observers[i].events, (std::vector<std::string>{"start q", "stop q", "sets q 1"}));
    }
    const auto entries = server.log().entriesFor("31000", "40");
    ASSERT_EQ(entries.size(), 4u);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(entries[i].envelope.value("code"), "60000" + std::to_string(i) + ".1");
        EXPECT_EQ(entries[i].envelope.encrypted, i % 2 == 1);
        if (i > 0) {
            EXPECT_EQ(entries[i].envelope.packageId, entries[i - 1].envelope.packageId + 1);
        }
    }
    EXPECT_GT(ZELWifiTrafficBytes, 0u);
}

TEST_F(ZELNetworkWire, RepliesSplitOverManyReadsOrTwoInOneReadAreAllDelivered) {
    start();
    RecordingObserver a, b, c;
    a.texts["q"] = quoteText("1");
    b.texts["q"] = quoteText("2");
    c.texts["q"] = quoteText("3");
    Fault split(FaultMode::SplitWrites);
    split.chunk = 2;
    server.faults().add(split);
    server.faults().add(Fault(FaultMode::TwoInOneWrite));
    network->sendRequestWithObserver(&a, "q", 0);
    network->sendRequestWithObserver(&b, "q", 0);
    network->sendRequestWithObserver(&c, "q", 0);
    ASSERT_TRUE(waitFor([&] { return !a.replies.empty() && !b.replies.empty() && !c.replies.empty(); }));
    EXPECT_EQ(codeOf(a), "1");
    EXPECT_EQ(codeOf(b), "2");
    EXPECT_EQ(codeOf(c), "3");
}

// The resend count is spent only on failed replies (codes 5 and 101): such a
// reply is written again, the same bytes under the same package id, while
// the count lasts, and only the last failure is delivered. A reply without a
// status (code 50, package id 0) spends nothing; an expired session renews
// and the request is rebuilt (a new package id), not resent; a request with
// no reply is never resent and its time-out never delivered.
TEST_F(ZELNetworkWire, TheResendCountIsSpentOnlyOnFailedReplies) {
    start();
    logOn();
    // Replies of 31000/42 are long enough to go compressed.
    server.handlers().set("31000", "42", [](const firmsim::Call&) {
        firmsim::RecordSet set;
        set.column("code", firmsim::FieldType::Text);
        set.row({std::string(600, 'x')});
        return firmsim::Reply::ok({set});
    });
    struct Case {
        const char* name;
        FaultMode mode;
        int status;
        std::string message;
        const char* sfunc;
        bool encrypt;
        std::uint32_t tries;
        int faulty;         // replies the fault is applied to
        std::size_t writes; // of the request, at the server
        bool samePackage;   // every write under the first one's package id
        bool sweep;         // ended only by the 15 s sweep
        std::vector<std::string> events;
    };
    const std::vector<Case> cases = {
        {"status 7", FaultMode::Failure, 7, "", "40", false, 3, 4, 4, true, false,
         {"start q", "stop q", "error q 101 后台异常(7)"}},
        {"status -1", FaultMode::Failure, -1, "", "40", false, 3, 4, 4, true, false,
         {"start q", "stop q", "error q 101 后台异常(-1)"}},
        {"status 110", FaultMode::Failure, 110, "余额不足", "40", false, 3, 4, 4, true, false,
         {"start q", "stop q", "error q 101 余额不足"}},
        {"status 7, no resend", FaultMode::Failure, 7, "", "40", false, 0, 1, 1, true, false,
         {"start q", "stop q", "error q 101 后台异常(7)"}},
        {"status 120, one try", FaultMode::Failure, 120, "余额不足", "40", false, 1, 1, 1, true, false,
         {"start q", "stop q", "error q 101 余额不足"}},
        {"sealed body that does not open", FaultMode::Garbled, 0, "", "40", true, 3, 4, 4, true, false,
         {"start q", "stop q", "error q 5 解密错误"}},
        {"compressed body that does not inflate", FaultMode::Garbled, 0, "", "42", false, 3, 4, 4, true, false,
         {"start q", "stop q", "error q 5 解压错误"}},
        {"a failed reply, then an answer", FaultMode::Failure, 7, "", "40", false, 3, 1, 2, true, false,
         {"start q", "stop q", "sets q 1"}},
        {"no status", FaultMode::NoETag, 0, "", "40", false, 3, 1, 1, true, true, {"start q", "stop q"}},
        {"session expired", FaultMode::SessionExpired, 0, "", "40", false, 3, 1, 2, false, false,
         {"start q", "start q", "stop q", "sets q 1"}},
        {"no reply", FaultMode::NoReply, 0, "", "40", false, 3, 1, 1, true, true, {"start q", "stop q"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = logged("31000", c.sfunc);
        Fault fault(c.mode);
        fault.status = c.status;
        fault.message = c.message;
        server.faults().add(FaultPlan::Entry{fault, "31000", c.sfunc, c.faulty, false});
        RecordingObserver observer;
        observer.texts["q"] = "tc_mfuncno=31000&tc_sfuncno=" + std::string(c.sfunc) + "&code=600000.1";
        observer.encrypt = c.encrypt;
        network->sendRequestWithObserver(&observer, "q", c.tries);
        auto ended = [&] { return observer.events.size() >= c.events.size(); };
        if (c.sweep) {
            ASSERT_TRUE(waitFor([&] { return logged("31000", c.sfunc) > before; }));
            foundation::RunLoop::main().advance(10);
            barrier(); // the line answers others: it is not a silent one
            foundation::RunLoop::main().advance(4);
            EXPECT_EQ(observer.count("stop"), 0u);
            foundation::RunLoop::main().advance(2.5);
        } else if (c.mode == FaultMode::SessionExpired) {
            ASSERT_TRUE(waitAdvancing([&] { return ended() && !network->connection()->isSuspended(); }));
        }
        ASSERT_TRUE(waitFor(ended));
        barrier(); // nothing more comes: no further write, no further callback
        EXPECT_EQ(observer.events, c.events);
        EXPECT_TRUE(network->connection()->context()->isIdle());
        const auto entries = server.log().entriesFor("31000", c.sfunc);
        ASSERT_EQ(entries.size() - before, c.writes);
        for (std::size_t i = before + 1; i < entries.size(); ++i)
            EXPECT_EQ(entries[i].envelope.packageId == entries[before].envelope.packageId, c.samePackage);
        server.faults().clear();
    }
    EXPECT_EQ(connected, 1);
}

TEST_F(ZELNetworkWire, RequestWithoutReplyIsSweptAfter15SecondsWithOnlyTheStop) {
    start();
    server.faults().add(Fault(FaultMode::NoReply), 2);
    RecordingObserver a, b;
    a.texts["q"] = quoteText("1");
    b.texts["q"] = quoteText("2");
    network->sendRequestWithObserver(&a, "q", 3);
    network->sendRequestWithObserver(&b, "q", 3);
    ASSERT_TRUE(waitFor([&] { return logged() == 2; }));
    foundation::RunLoop::main().advance(10);
    barrier(); // the line answers others: it is not a silent one
    foundation::RunLoop::main().advance(4);
    EXPECT_EQ(a.count("stop"), 0u);
    foundation::RunLoop::main().advance(2.5);
    EXPECT_EQ(a.events, (std::vector<std::string>{"start q", "stop q"}));
    EXPECT_EQ(b.events, (std::vector<std::string>{"start q", "stop q"}));
    EXPECT_TRUE(network->connection()->context()->isIdle());
    EXPECT_EQ(logged(), 2u) << "a time-out is never resent";
    EXPECT_EQ(connected, 1);
}

TEST_F(ZELNetworkWire, IdleConnectionSendsAZeroByteEvery15Seconds) {
    LoopbackGateway relay(server.port());
    start(relay.address());
    RecordingObserver a;
    a.texts["q"] = quoteText("1");
    network->sendRequestWithObserver(&a, "q", 0);
    ASSERT_TRUE(waitFor([&] { return !a.replies.empty(); }));
    auto zeros = [&] {
        const std::string bytes = relay.received();
        return std::count(bytes.begin(), bytes.end(), '\0');
    };
    // That none goes before 15 s is pinned where the written bytes can be
    // counted (ZELConnectionTest); here the bytes are seen on the wire.
    const auto before = zeros();
    foundation::RunLoop::main().advance(15.5);
    ASSERT_TRUE(waitFor([&] { return zeros() == before + 1; }));
    foundation::RunLoop::main().advance(15);
    ASSERT_TRUE(waitFor([&] { return zeros() == before + 2; }));
    EXPECT_TRUE(relay.received().ends_with(std::string(2, '\0')));
    // Everything written before the barrier has reached the relay: two, no more.
    barrier();
    EXPECT_EQ(zeros(), before + 2);
}

TEST_F(ZELNetworkWire, ExpiredSessionIsRenewedAndWrittenRequestsAreRebuilt) {
    start();
    logOn();
    const std::string oldToken = *ZELCurrentSessionToken();
    server.expireSessions();
    RecordingObserver a, b;
    a.texts["q"] = quoteText("1");
    b.texts["q"] = quoteText("2");
    b.encrypt = true;
    network->sendRequestWithObserver(&a, "q", 3);
    network->sendRequestWithObserver(&b, "q", 3);
    // The first expired reply suspends the queue: b may or may not have been
    // written before it.
    ASSERT_TRUE(waitFor([&] { return logged() >= 1 && server.replyCount() >= 2; }));
    // The expired reply has been read once the queue is suspended.
    ASSERT_TRUE(waitFor([&] { return network->connection()->isSuspended(); }));
    EXPECT_TRUE(a.replies.empty());
    // The renewal runs 0.2 s after the expired reply, blocking, over its own
    // HTTP request.
    const bool replied = waitAdvancing([&] { return !a.replies.empty() && !b.replies.empty(); });
    if (!replied) {
        auto* c = network->connection();
        std::string state = "suspended " + std::to_string(c->isSuspended()) + " writing " +
                            std::to_string(c->isWriting()) + " outbox " +
                            std::to_string(c->context()->roughDraftBox().size()) + " mailbox " +
                            std::to_string(c->context()->mailbox().size()) + " buffered " +
                            std::to_string(c->context()->recBuffer().size()) + " replies " +
                            std::to_string(server.replyCount()) + "\n";
        for (const auto& e : server.log().entries())
            state += e.envelope.mfunc + " id " + std::to_string(e.envelope.packageId) + " code " +
                     e.envelope.value("code").value_or("-") + " s " + e.envelope.session + "\n";
        for (auto& e : a.events)
            state += "a: " + e + "\n";
        for (auto& e : b.events)
            state += "b: " + e + "\n";
        FAIL() << state;
    }
    EXPECT_EQ(codeOf(a), "1");
    EXPECT_EQ(codeOf(b), "2");
    ASSERT_TRUE(ZELCurrentSessionToken());
    EXPECT_NE(*ZELCurrentSessionToken(), oldToken);
    EXPECT_GE(logged("100.1", "1"), 2u) << "the log-on's session request and the renewal";

    const auto entries = server.log().entriesFor("31000", "40");
    ASSERT_GE(entries.size(), 3u);
    const auto firstId = entries.front().envelope.packageId;
    for (const char* code : {"1", "2"}) {
        auto last = std::find_if(entries.rbegin(), entries.rend(),
                                 [&](const auto& e) { return e.envelope.value("code") == code; });
        ASSERT_NE(last, entries.rend());
        // Each expired reply starts a renewal of its own, so the token may
        // have moved on again since this one was rebuilt.
        EXPECT_FALSE(last->envelope.session.empty()) << code;
        EXPECT_NE(last->envelope.session, oldToken) << code << ": written again with the new token";
        EXPECT_GT(last->envelope.packageId, firstId) << code << ": and a new package id";
    }
    EXPECT_EQ(a.events, (std::vector<std::string>{"start q", "start q", "stop q", "sets q 1"}));
    EXPECT_TRUE(alerts.empty());
}

TEST_F(ZELNetworkWire, TwoExpiredRepliesInOneReadStillEndInReplies) {
    start();
    logOn();
    server.expireSessions();
    // a's expired reply waits and goes out in one write with b's.
    server.faults().add(FaultPlan::Entry{Fault(FaultMode::TwoInOneWrite), "31000", "40", 1, false});
    RecordingObserver a, b;
    a.texts["q"] = quoteText("1");
    b.texts["q"] = quoteText("2");
    network->sendRequestWithObserver(&a, "q", 3);
    network->sendRequestWithObserver(&b, "q", 3);
    ASSERT_TRUE(waitAdvancing([&] { return !a.replies.empty() && !b.replies.empty(); }));
    EXPECT_EQ(codeOf(a), "1");
    EXPECT_EQ(codeOf(b), "2");
}

TEST_F(ZELNetworkWire, RenewalThatCannotReachTheServerShowsTheExitAlert) {
    start();
    logOn();
    server.faults().add(FaultPlan::Entry{Fault(FaultMode::SessionExpired), "31000", "40", 1, false});
    RecordingObserver a;
    a.texts["q"] = quoteText("1");
    network->sendRequestWithObserver(&a, "q", 3);
    ASSERT_TRUE(waitFor([&] { return server.replyCount() >= 2; }));
    ASSERT_TRUE(waitFor([&] { return network->connection()->isSuspended(); }));
    server.stop();
    ASSERT_TRUE(waitAdvancing([&] { return !alerts.empty(); }));
    EXPECT_EQ(alerts, std::vector<std::string>{"错误提示"});
    EXPECT_TRUE(network->connection() == nullptr || network->connection()->isSuspended() ||
                !network->connection()->isConnected());
    int exitStatus = -1;
    ZELNetwork::hooks().exitProcess = [&](int status) { exitStatus = status; };
    network->alertView(0);
    EXPECT_EQ(exitStatus, 0);
}

TEST_F(ZELNetworkWire, AFailingRenewalAlertsAndIsRetriedUntilTheServerRenews) {
    start();
    logOn();
    const std::string token = *ZELCurrentSessionToken();
    // Every renewal attempt answered with a failure status: a few attempts
    // at once, then the exit alert, and the queue stays still.
    Fault failure(FaultMode::Failure);
    server.faults().add(FaultPlan::Entry{failure, "100.1", "1", -1, false});
    server.faults().add(FaultPlan::Entry{Fault(FaultMode::SessionExpired), "31000", "40", 1, false});
    RecordingObserver a;
    a.texts["q"] = quoteText("1");
    network->sendRequestWithObserver(&a, "q", 3);
    const std::size_t renewalsBefore = logged("100.1", "1");
    ASSERT_TRUE(waitAdvancing([&] { return !alerts.empty(); }, 10));
    const auto atOnce = static_cast<std::size_t>(ZELNetwork::settings().renewalAttempts);
    EXPECT_EQ(logged("100.1", "1") - renewalsBefore, atOnce);
    EXPECT_EQ(alerts, std::vector<std::string>{"错误提示"});
    EXPECT_TRUE(network->connection()->isSuspended());
    EXPECT_TRUE(a.replies.empty());
    EXPECT_EQ(*ZELCurrentSessionToken(), token);

    // Not given up: after the outage wait the renewal is tried again, and
    // once the server renews, the waiting query goes with the new session.
    server.faults().clear();
    ASSERT_TRUE(waitAdvancing([&] { return !a.replies.empty(); }));
    EXPECT_EQ(logged("100.1", "1") - renewalsBefore, atOnce + 1);
    EXPECT_NE(*ZELCurrentSessionToken(), token);
    EXPECT_EQ(codeOf(a), "1");
    EXPECT_FALSE(network->isRenewingSession());
    const std::string renewed = *ZELCurrentSessionToken();

    // A renewal answered with an error set counts as renewed: the queue runs
    // again with the old token.
    network.reset();
    server.faults().clear();
    alerts.clear();
    connected = 0;
    start();
    server.handlers().set("100.1", "1", [](const firmsim::Call&) {
        return firmsim::Reply::ok({firmsim::RecordSet::error("无法续期")});
    });
    server.faults().add(FaultPlan::Entry{Fault(FaultMode::SessionExpired), "31000", "40", 1, false});
    RecordingObserver b;
    b.texts["q"] = quoteText("2");
    network->sendRequestWithObserver(&b, "q", 3);
    ASSERT_TRUE(waitAdvancing([&] { return !b.replies.empty(); }));
    EXPECT_EQ(codeOf(b), "2");
    EXPECT_EQ(*ZELCurrentSessionToken(), renewed);
    EXPECT_TRUE(alerts.empty());
}

// Past the attempts made at once, a renewal that keeps failing waits
// reconnectDelay before the next attempt, then twice, four times as long ...,
// never more than reconnectMaxDelay: a server in trouble is not hammered.
TEST_F(ZELNetworkWire, AFailingRenewalWaitsTwiceAsLongEachTimeUpToItsBound) {
    start();
    logOn();
    auto& settings = ZELNetwork::settings();
    settings.renewalAttempts = 2;
    settings.reconnectDelay = 0.5;
    settings.reconnectMaxDelay = 3;
    server.faults().add(FaultPlan::Entry{Fault(FaultMode::SessionExpired), "31000", "40", 1, false});
    RecordingObserver a;
    a.texts["q"] = quoteText("1");
    network->sendRequestWithObserver(&a, "q", 3);
    ASSERT_TRUE(waitFor([&] { return network->connection()->isSuspended(); }));

    // The renewal starts on the client's timer, once the clock moves: from
    // here its attempts meet a stand-in that never brings a reply, and the
    // clock tells when each was made.
    auto& loop = foundation::RunLoop::main();
    std::vector<double> attempts;
    net::HttpClient::setStub([&](const net::HttpRequest&) {
        attempts.push_back(loop.now());
        net::HttpStubReply reply;
        reply.result.errorCode = net::HttpErrorTimedOut;
        reply.result.errorMessage = "no reply";
        return reply;
    });
    struct StubRemoved {
        ~StubRemoved() { net::HttpClient::setStub(nullptr); }
    } stubRemoved;
    loop.advance(11);

    const std::vector<double> waits{0, 0.5, 1, 2, 3, 3};
    ASSERT_GE(attempts.size(), waits.size() + 1);
    for (std::size_t i = 0; i < waits.size(); ++i)
        EXPECT_NEAR(attempts[i + 1] - attempts[i], waits[i], 0.01) << "before attempt " << i + 2;
    EXPECT_EQ(alerts, std::vector<std::string>{"错误提示"});
    EXPECT_TRUE(network->isRenewingSession());
    EXPECT_TRUE(network->connection()->isSuspended());
    EXPECT_TRUE(a.replies.empty());
}

// A renewal reply longer than renewalMaxBytes is refused as it arrives, as a
// failed attempt; the same reply within the cap renews.
TEST_F(ZELNetworkWire, ARenewalReplyOverItsCapIsAFailedAttempt) {
    start();
    logOn();
    const std::string token = *ZELCurrentSessionToken();
    // The session reply with a filler column: its body has one size whatever
    // token it carries, and is sent as it is (too short to be compressed).
    const auto sessionReply = [](const std::string& session) {
        firmsim::RecordSet set;
        set.column("session", firmsim::FieldType::Text);
        set.column("filler", firmsim::FieldType::Text);
        set.row({session, std::string(100, 'f')});
        return set;
    };
    const std::size_t bodySize = firmsim::joinSets({sessionReply(std::string(16, '0'))}).size();
    ASSERT_LT(bodySize, server.options().compressThreshold);
    server.handlers().set("100.1", "1", [sessionReply](const firmsim::Call& call) {
        return firmsim::Reply::ok({sessionReply(call.server.issueSession(call.envelope.sessionKey))});
    });
    ZELNetwork::settings().renewalMaxBytes = bodySize - 1;

    server.faults().add(FaultPlan::Entry{Fault(FaultMode::SessionExpired), "31000", "40", 1, false});
    RecordingObserver a;
    a.texts["q"] = quoteText("1");
    network->sendRequestWithObserver(&a, "q", 3);
    const std::size_t renewalsBefore = logged("100.1", "1");
    ASSERT_TRUE(waitAdvancing([&] { return !alerts.empty() || !a.replies.empty(); }, 10));
    EXPECT_EQ(alerts, std::vector<std::string>{"错误提示"});
    const auto atOnce = static_cast<std::size_t>(ZELNetwork::settings().renewalAttempts);
    EXPECT_EQ(logged("100.1", "1") - renewalsBefore, atOnce) << "each attempt was answered";
    EXPECT_EQ(*ZELCurrentSessionToken(), token);
    EXPECT_TRUE(network->connection()->isSuspended());
    EXPECT_TRUE(a.replies.empty());

    ZELNetwork::settings().renewalMaxBytes = bodySize;
    ASSERT_TRUE(waitAdvancing([&] { return !a.replies.empty(); }));
    EXPECT_NE(*ZELCurrentSessionToken(), token);
    EXPECT_EQ(codeOf(a), "1");
}

TEST_F(ZELNetworkWire, TheLoopRunsOnWhileTheSessionIsRenewed) {
    start();
    logOn();
    auto gate = std::make_shared<firmsim::Gate>();
    Fault hold(FaultMode::Delay);
    hold.gate = gate;
    server.faults().add(FaultPlan::Entry{hold, "100.1", "1", 1, false});
    server.faults().add(FaultPlan::Entry{Fault(FaultMode::SessionExpired), "31000", "40", 1, false});
    RecordingObserver a;
    a.texts["q"] = quoteText("1");
    network->sendRequestWithObserver(&a, "q", 3);
    ASSERT_TRUE(waitFor([&] { return network->connection()->isSuspended(); }));
    const std::size_t renewalsBefore = logged("100.1", "1");
    // The renewal's request is held by the server: time moves on, timers
    // fire, and nothing is written on the connection meanwhile.
    bool fired = false;
    auto timer = foundation::Timer::scheduled(1.0, false, [&](foundation::Timer&) { fired = true; });
    auto& loop = foundation::RunLoop::main();
    loop.advance(0.3);
    ASSERT_TRUE(waitFor([&] { return logged("100.1", "1") > renewalsBefore; }));
    // The shared wait must hold the clock while the renewal's answer is due.
    EXPECT_TRUE(testsupport::requestOnTheWire(*network));
    loop.advance(1.0);
    EXPECT_TRUE(fired);
    EXPECT_TRUE(network->isRenewingSession());
    EXPECT_TRUE(network->connection()->isSuspended());
    EXPECT_TRUE(a.replies.empty());
    EXPECT_TRUE(alerts.empty());
    gate->open();
    ASSERT_TRUE(waitAdvancing([&] { return !a.replies.empty(); }));
    EXPECT_EQ(codeOf(a), "1");
    EXPECT_EQ(logged("100.1", "1"), renewalsBefore + 1);
}

// A renewal held longer than the silence limit is no silence: nothing is
// owed on the line while it runs, even with a request written before the
// expiry still waiting there. The line is kept (not dropped as silent) and
// carries the next question once the session is new.
TEST_F(ZELNetworkWire, ARenewalHeldPastTheSilenceLimitKeepsTheLine) {
    start();
    logOn();
    auto gate = std::make_shared<firmsim::Gate>();
    Fault hold(FaultMode::Delay);
    hold.gate = gate;
    server.faults().add(FaultPlan::Entry{hold, "100.1", "1", 1, false});
    server.faults().add(FaultPlan::Entry{Fault(FaultMode::NoReply), "31000", "41", 1, false});
    server.faults().add(FaultPlan::Entry{Fault(FaultMode::SessionExpired), "31000", "40", 1, false});
    // Written first, no resend left: it waits on the line through the renewal.
    RecordingObserver waiting, renewed;
    waiting.texts["q"] = "tc_mfuncno=31000&tc_sfuncno=41&code=1";
    network->sendRequestWithObserver(&waiting, "q", 0);
    ASSERT_TRUE(waitFor([&] { return logged("31000", "41") == 1; }));
    const std::size_t renewals = logged("100.1", "1");
    renewed.texts["q"] = quoteText("2");
    network->sendRequestWithObserver(&renewed, "q", 3);
    ASSERT_TRUE(waitFor([&] { return network->connection()->isSuspended(); }));
    auto& loop = foundation::RunLoop::main();
    loop.advance(0.3);
    ASSERT_TRUE(waitFor([&] { return logged("100.1", "1") > renewals; }));
    const std::uint64_t stream = network->connection()->streamNumber();
    for (double t = 0; t < ZELConnection::kRequestTimeout + 6; t += 0.5) {
        loop.advance(0.5);
        drain();
    }
    ASSERT_TRUE(network->isAwaitingSessionRenewal());
    EXPECT_EQ(network->connection()->lastDropReason(), ZELConnection::DropReason::None);
    // Both met the sweep meanwhile, as a time-out does: nothing delivered.
    EXPECT_EQ(waiting.events, (std::vector<std::string>{"start q", "stop q"}));
    EXPECT_EQ(renewed.events, (std::vector<std::string>{"start q", "stop q"}));
    // Its sender asks again (as the quote service's screens do once their
    // wait is over); the question waits for the new session.
    network->sendRequestWithObserver(&renewed, "q", 3);
    gate->open();
    ASSERT_TRUE(waitFor([&] { return !renewed.replies.empty(); }));
    EXPECT_EQ(codeOf(renewed), "2");
    EXPECT_FALSE(network->isRenewingSession());
    ASSERT_NE(network->connection(), nullptr);
    EXPECT_EQ(network->connection()->streamNumber(), stream);
    EXPECT_EQ(network->connection()->lastDropReason(), ZELConnection::DropReason::None);
    EXPECT_EQ(connected, 1);
}

TEST_F(ZELNetworkWire, LateReplyOfADroppedRequestIsPostedAsPush) {
    start();
    for (bool sendAgain : {false, true}) {
        pushes.clear();
        auto gate = std::make_shared<firmsim::Gate>();
        Fault hold(FaultMode::Delay);
        hold.gate = gate;
        server.faults().add(hold);
        RecordingObserver a;
        a.texts["q"] = quoteText("7");
        const std::size_t before = logged();
        network->sendRequestWithObserver(&a, "q", 3);
        ASSERT_TRUE(waitFor([&] { return logged() == before + 1; }));
        if (sendAgain)
            network->sendRequestWithObserver(&a, "q", 3);
        else
            network->cancelRequestWithObserver(&a);
        gate->open();
        ASSERT_TRUE(waitFor([&] { return pushes.size() == 1; })) << sendAgain;
        EXPECT_EQ(pushes[0], 1u);
        if (sendAgain) {
            ASSERT_TRUE(waitFor([&] { return a.replies.size() == 1; }));
            EXPECT_EQ(a.events, (std::vector<std::string>{"start q", "start q", "stop q", "sets q 1"}));
        } else {
            barrier(); // the held reply came before the barrier's
            EXPECT_EQ(a.events, std::vector<std::string>{"start q"});
        }
    }
}

TEST_F(ZELNetworkWire, ChoiceAmongSeveralServersAndFailoverThroughTheList) {
    firmsim::Server second;
    ASSERT_TRUE(second.start());
    second.handlers().set("31000", "40", echo);
    const std::string dead = "死:127.0.0.1:" + std::to_string(LoopbackGateway::deadPort());
    const std::string first = "甲:" + serverAddress(server), other = "乙:" + serverAddress(second);

    // Not reachable first: the reachable one is taken.
    ASSERT_TRUE(ZELSaveServerListFile(dead + "," + other));
    network = ZELNetwork::initWithContentOfFile();
    ASSERT_TRUE(waitFor([&] { return connected == 1; }));
    EXPECT_EQ(network->host(), serverAddress(second));
    EXPECT_EQ(network->nameForHost(), "乙");

    // Both reachable: the first listed wins.
    network.reset();
    ASSERT_TRUE(ZELSaveServerListFile(first + "," + other));
    network = ZELNetwork::initWithContentOfFile();
    ASSERT_TRUE(waitFor([&] { return connected == 2; }));
    EXPECT_EQ(network->host(), serverAddress(server));

    // The server in use goes away: the next one is taken; when that one goes
    // too, the step back to where failover started ends it.
    server.stop();
    ASSERT_TRUE(waitFor([&] { return connected == 3; }));
    EXPECT_EQ(network->host(), serverAddress(second));
    RecordingObserver a;
    a.texts["q"] = quoteText("9");
    network->sendRequestWithObserver(&a, "q", 0);
    ASSERT_TRUE(waitFor([&] { return !a.replies.empty(); }));
    EXPECT_EQ(unreachable, 0);
    second.stop();
    ASSERT_TRUE(waitFor([&] { return unreachable == 1; }));
}

TEST_F(ZELNetworkWire, TwoFailedConnectsOnCellularGoThroughTheGatewayWithTheHostHeader) {
    device::Reachability::setOverride(device::NetworkStatus::ReachableViaWWAN);
    LoopbackGateway gateway(server.port());
    ZELNetwork::settings().gatewayProxy = gateway.address();
    const std::string deadHost = "127.0.0.1:" + std::to_string(LoopbackGateway::deadPort());
    network = ZELNetwork::initWithAddress(deadHost);
    ASSERT_TRUE(waitFor([&] { return unreachable == 1; }));
    EXPECT_FALSE(network->isProxy());
    network->connect();
    ASSERT_TRUE(waitFor([&] { return unreachable == 2; }));
    EXPECT_TRUE(network->isProxy());

    network->connect();
    ASSERT_TRUE(waitFor([&] { return connected == 1; }));
    auto gate = std::make_shared<firmsim::Gate>();
    Fault hold(FaultMode::Delay);
    hold.gate = gate;
    server.faults().add(hold);
    RecordingObserver a, b;
    a.texts["q"] = quoteText("1");
    b.texts["q"] = quoteText("2");
    network->sendRequestWithObserver(&a, "q", 0);
    network->sendRequestWithObserver(&b, "q", 0);
    ASSERT_TRUE(waitFor([&] { return logged() == 1; }));
    drain(); // the first write's completion has run: the second still waits
    EXPECT_EQ(network->connection()->context()->roughDraftBox().size(), 1u)
        << "proxy mode waits for each reply before the next write";
    EXPECT_EQ(logged(), 1u);
    gate->open();
    ASSERT_TRUE(waitFor([&] { return !a.replies.empty() && !b.replies.empty(); }));
    EXPECT_NE(gateway.received().find("X-Online-Host:" + deadHost + "\r\n"), std::string::npos);
}

TEST_F(ZELNetworkWire, BackToTheForegroundTheRefreshTagGoesFirst) {
    std::vector<std::string> refresh;
    ZELNetwork::hooks().storeRefreshSwitch = [&](const std::string& value) { refresh.push_back(value); };
    start();
    RecordingObserver a;
    a.texts["q"] = quoteText("1");
    network->enterToBackground();
    EXPECT_EQ(network->connection(), nullptr);
    network->sendRequestWithObserver(&a, "q", 0);
    EXPECT_TRUE(a.events.empty());

    network->wakeupFromBackground();
    network->sendRequestWithObserver(&a, "q", 0);
    ASSERT_TRUE(waitFor([&] { return connected == 2 && !a.replies.empty() && !refresh.empty(); }));
    EXPECT_EQ(refresh, std::vector<std::string>{"1"});
    const auto entries = server.log().entries();
    ASSERT_GE(entries.size(), 2u);
    EXPECT_EQ(entries[entries.size() - 2].envelope.mfunc, "100");
    EXPECT_EQ(entries[entries.size() - 2].envelope.sfunc, "4");
    EXPECT_EQ(entries.back().envelope.mfunc, "31000");

    network->wakeupFromBackground(); // a connection exists: nothing
    EXPECT_TRUE(network->connection()->context()->isIdle());
    EXPECT_EQ(server.log().entriesFor("100", "4").size(), 1u);
}

// Going to the background drops the connection with what it holds: a
// submit among it is told what became of it (written: unknown; still
// queued: never sent); a query goes without a word.
TEST_F(ZELNetworkWire, ASubmitDroppedWithTheConnectionIsToldItsOutcome) {
    start();
    logOn();
    server.faults().add(FaultPlan::Entry{Fault(FaultMode::NoReply), "31000", "40", 2, false});
    RecordingObserver written, query;
    written.texts["s"] = quoteText("7");
    query.texts["q"] = quoteText("8");
    network->sendRequestWithObserver(&written, "s", 1);
    network->sendRequestWithObserver(&query, "q", 3);
    ASSERT_TRUE(waitFor([&] { return logged() >= 2; }));
    network->enterToBackground();
    ASSERT_FALSE(written.events.empty());
    EXPECT_EQ(written.events.back(), "error s 4 网络连接中断，请求结果未知，请查询后确认");
    EXPECT_EQ(written.count("stop"), 1u);
    EXPECT_EQ(query.count("error"), 0u);

    // A submit that waits for the connection to come up never left.
    connected = 0;
    network->wakeupFromBackground();
    RecordingObserver queued;
    queued.texts["s"] = quoteText("9");
    network->sendRequestWithObserver(&queued, "s", 1);
    ASSERT_FALSE(network->isConnected());
    network->enterToBackground();
    ASSERT_FALSE(queued.events.empty());
    EXPECT_EQ(queued.events.back(), "error s 3 请求超时");
    EXPECT_EQ(queued.count("stop"), 1u);
    EXPECT_EQ(logged(), 2u);
    server.faults().clear();
}

TEST_F(ZELNetworkWire, EveryFaultModeEndsInItsOutcome) {
    struct Case {
        FaultMode mode;
        std::uint32_t tries;
        std::string outcome; // the observer's last event
        bool sweep;          // only the 15 s sweep ends it
    };
    const std::vector<Case> cases = {
        {FaultMode::Delay, 0, "sets q 1", false},
        {FaultMode::SplitWrites, 0, "sets q 1", false},
        {FaultMode::Failure, 0, "error q 101 后台异常(7)", false},
        {FaultMode::Garbled, 0, "error q 5 解密错误", false},
        {FaultMode::Truncated, 0, "error q 5 解密错误", false},
        {FaultMode::SessionExpired, 3, "sets q 1", false},
        // Nothing more comes on the line for the answer wait: it is made
        // again, and a query whose wait has passed is not written there
        // again, even with resends left: it timed out.
        {FaultMode::NoETag, 3, "stop q", true},
        {FaultMode::NoReply, 3, "stop q", true},
        {FaultMode::Close, 0, "stop q", true},
        // A single-try request (a submit) is never written twice: the server
        // may have acted on it before closing.
        {FaultMode::Close, 1, "error q 4 网络连接中断，请求结果未知，请查询后确认", false},
        // Nor after any other fault: it is written once, and its observer
        // learns the outcome, or that it is unknown and what happened.
        {FaultMode::Failure, 1, "error q 101 后台异常(7)", false},
        {FaultMode::Garbled, 1, "error q 4 应答无法读取，请求结果未知，请查询后确认", false},
        // An expired session means the server handled nothing: it is
        // rebuilt with the new session and written once more.
        {FaultMode::SessionExpired, 1, "sets q 1", false},
        {FaultMode::NoReply, 1, "error q 4 15秒内未收到应答，请求结果未知，请查询后确认", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(firmsim::faultModeName(c.mode));
        connected = 0;
        start();
        logOn();
        Fault fault(c.mode);
        fault.delay = std::chrono::milliseconds(20);
        server.faults().add(FaultPlan::Entry{fault, "31000", "40", 1, false});
        RecordingObserver a;
        a.texts["q"] = quoteText("5");
        a.encrypt = true;
        const std::size_t sentBefore = logged();
        network->sendRequestWithObserver(&a, "q", c.tries);
        if (c.sweep) {
            ASSERT_TRUE(waitFor([&] { return server.replyCount() >= 1 && logged() >= 1; }));
            // What the server did to the request has reached the client: the
            // close is seen, the reply without a tag is read before the next.
            if (c.mode == FaultMode::Close)
                ASSERT_TRUE(
                    waitFor([&] { return !network->connection() || !network->connection()->isConnected(); }));
            else
                barrier();
            EXPECT_EQ(a.count("stop"), 0u);
            foundation::RunLoop::main().advance(17);
        }
        auto ended = [&] { return a.count("stop") == 1 && a.events.back() != "start q"; };
        // The renewal after an expired reply runs on a delayed call (a
        // single try hears its outcome before it).
        ASSERT_TRUE(c.mode == FaultMode::SessionExpired
                        ? waitAdvancing([&] { return ended() && !network->connection()->isSuspended(); })
                        : waitFor(ended));
        barrier(); // nothing more reaches the observer after its end
        EXPECT_EQ(a.events.back(), c.outcome);
        EXPECT_EQ(a.count("stop"), 1u);
        if (c.tries == 1) {
            EXPECT_EQ(logged() - sentBefore, c.mode == FaultMode::SessionExpired ? 2u : 1u);
        }

        // The connection still serves.
        RecordingObserver next;
        next.texts["q"] = quoteText("6");
        network->sendRequestWithObserver(&next, "q", 0);
        ASSERT_TRUE(waitFor([&] { return !next.replies.empty(); }));
        EXPECT_EQ(codeOf(next), "6");
        network.reset();
        server.faults().clear();
    }
}

#endif
