#include "support/Wait.h"
#include "kit/ZELConnection.h"

#include "foundation/RunLoop.h"
#include "kit/ZELHttpConnectionContext.h"
#include "kit/ZELNetwork.h"
#include "kit/support/FakeNetwork.h"
#include "kit/support/LoopbackPeer.h"

#include <gtest/gtest.h>

using namespace kittest;

namespace {

foundation::RunLoop& loop() {
    return foundation::RunLoop::main();
}

bool waitFor(const std::function<bool()>& done) {
    return testsupport::waitUntil(done);
}

// Runs every handler that is ready, until none is: completions of writes
// the kernel has taken, and whatever they set off.
void drain() {
    while (loop().poll() > 0) {
    }
}

// A connection with the HTTP context against a scripted loopback peer.
class ZELConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZELResetSessionForTesting();
        ZELSetSessionToken("t0");
        network = FakeNetwork();
        context = std::make_shared<ZELHttpConnectionContext>(10);
        context->setDelegate(&network);
        connection = ZELConnection::initWithContext(context);
        connection->setDelegate(&network);
        for (int i = 1; i <= 5; ++i)
            a.texts["k" + std::to_string(i)] = "tc_mfuncno=31000&tc_sfuncno=" + std::to_string(i);
        b.texts["k1"] = "tc_mfuncno=500&tc_sfuncno=1";
    }
    void TearDown() override {
        if (connection) connection->invalidate();
    }

    void connect() {
        ASSERT_TRUE(connection->connectToHost(peer.hostPort(), 10));
        ASSERT_TRUE(waitFor([&] { return network.connected > 0; }));
    }
    static std::string id(const ReceivedRequest& r) { return envelopePairs(r.body)["tc_packageid"]; }
    void reply(const std::string& etag, const std::string& body = "ok") { peer.send(httpReply(etag, body)); }
    bool waitForReplies(std::size_t n) {
        return waitFor([&] { return network.replies.size() >= n; });
    }
    bool waitForFailures(std::size_t n) {
        return waitFor([&] { return network.failures.size() >= n; });
    }

    LoopbackPeer peer;
    FakeNetwork network;
    TextObserver a, b;
    std::shared_ptr<ZELHttpConnectionContext> context;
    std::shared_ptr<ZELConnection> connection;
};

} // namespace

TEST_F(ZELConnectionTest, QueuedBeforeConnectWrittenInOrderAndPairedById) {
    ASSERT_TRUE(connection->connectToHost(peer.hostPort(), 10));
    connection->sendReuqestWithBuilder(&a, &a, 0, "k1");
    connection->sendReuqestWithBuilder(&a, &a, 0, "k2");
    connection->sendReuqestWithBuilder(&b, &b, 0, "k1");
    ASSERT_TRUE(peer.waitForRequests(3));
    const auto requests = peer.requests();
    EXPECT_EQ(id(requests[0]), "1");
    EXPECT_EQ(envelopePairs(requests[0].body)["tc_sfuncno"], "1");
    EXPECT_EQ(id(requests[1]), "2");
    EXPECT_EQ(id(requests[2]), "3");
    EXPECT_EQ(envelopePairs(requests[2].body)["TC_SESSION"], "{t0}");
    EXPECT_EQ(network.connected, 1);

    // Answers out of order, two of them in one write.
    std::vector<std::uint8_t> two = httpReply("0,3,0,0", "third");
    auto first = httpReply("0,1,0,0", "first");
    two.insert(two.end(), first.begin(), first.end());
    peer.send(two);
    ASSERT_TRUE(waitForReplies(2));
    reply("0,2,0,0", "second");
    ASSERT_TRUE(waitForReplies(3));
    EXPECT_EQ(network.replies[0].parser, &b);
    EXPECT_EQ(network.replies[0].body, "third");
    EXPECT_EQ(network.replies[1].identifier, "k1");
    EXPECT_EQ(network.replies[1].parser, &a);
    EXPECT_EQ(network.replies[2].identifier, "k2");
    EXPECT_TRUE(context->isIdle());
    EXPECT_GT(network.bytesRead, 0u);
    EXPECT_GT(network.bytesWritten, 0u);
}

TEST_F(ZELConnectionTest, ReplySplitIntoSingleBytesIsDeliveredOnceWhole) {
    connect();
    connection->sendReuqestWithBuilder(&a, &a, 0, "k1");
    ASSERT_TRUE(peer.waitForRequests(1));
    const auto bytes = httpReply("0,1,0,0", std::string(300, 'x'));
    for (std::size_t i = 0; i < bytes.size(); i += 7) {
        peer.send(std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(i),
                                            bytes.begin() +
                                                static_cast<std::ptrdiff_t>(std::min(i + 7, bytes.size()))));
        loop().poll();
    }
    ASSERT_TRUE(waitForReplies(1));
    loop().poll();
    ASSERT_EQ(network.replies.size(), 1u);
    EXPECT_EQ(network.replies[0].body, std::string(300, 'x'));
}

TEST_F(ZELConnectionTest, FailedRepliesAreResentWithTheSameBytesThenReportedOnce) {
    // Resends allowed by the count, except that one try is one write: a
    // submit is never written again.
    for (std::uint32_t tries : {0u, 1u, 2u, 3u}) {
        SCOPED_TRACE(tries);
        TearDown();
        SetUp();
        connect();
        connection->sendReuqestWithBuilder(&a, &a, tries, "k1");
        const std::uint32_t writes = tries == 1 ? 1 : tries + 1;
        for (std::uint32_t write = 1; write <= writes; ++write) {
            ASSERT_TRUE(peer.waitForRequests(write));
            EXPECT_TRUE(network.failures.empty());
            reply("7,1,0,0", "");
        }
        ASSERT_TRUE(waitForFailures(1));
        const auto requests = peer.requests();
        ASSERT_EQ(requests.size(), writes);
        for (const auto& r : requests)
            EXPECT_EQ(r.raw, requests[0].raw);
        EXPECT_EQ(network.failures[0].error, (ZELError{"后台异常(7)", 101}));
        EXPECT_EQ(network.failures[0].identifiers, (std::vector<std::string>{"k1"}));
        EXPECT_TRUE(context->isIdle());
    }
}

TEST_F(ZELConnectionTest, UnansweredRequestTimesOutAtTheSweepAfter15Seconds) {
    connect();
    connection->sendReuqestWithBuilder(&a, &a, 3, "k1");
    connection->sendReuqestWithBuilder(&a, &a, 3, "k2");
    ASSERT_TRUE(peer.waitForRequests(2));
    loop().advance(14);
    EXPECT_TRUE(network.failures.empty());
    loop().advance(2.5); // the sweep at 16 s
    ASSERT_EQ(network.failures.size(), 1u);
    EXPECT_EQ(network.failures[0].error.code, 3);
    EXPECT_EQ(network.failures[0].identifiers, (std::vector<std::string>{"k1", "k2"}));
    EXPECT_TRUE(context->isIdle());
    loop().advance(60);
    EXPECT_EQ(network.failures.size(), 1u);
    EXPECT_EQ(peer.requests().size(), 2u); // a time-out is never resent
    // The late reply of a timed-out request goes out as a push.
    reply("0,2,0,0", "late");
    ASSERT_TRUE(waitForReplies(1));
    EXPECT_EQ(network.replies[0].parser, nullptr);
}

TEST_F(ZELConnectionTest, ASingleTryThatNeverLeftIsToldItTimedOut) {
    peer.stopListening();
    connection->connectToHost(peer.hostPort(), 10);
    connection->sendReuqestWithBuilder(&a, &a, 3, "k1");
    connection->sendReuqestWithBuilder(&b, &b, 1, "k1"); // a submit
    waitFor([&] { return network.disconnected > 0; });   // refused
    loop().advance(16);
    // The query is swept with the others; the submit is told on its own.
    ASSERT_EQ(network.failures.size(), 2u);
    EXPECT_EQ(network.failures[0].error.code, ZELErrorCodeTimeout);
    EXPECT_EQ(network.failures[0].identifiers.size(), 1u);
    EXPECT_EQ(network.failures[1].error, (ZELError{ZELErrorTextTimeout, ZELErrorCodeTimeout}));
    EXPECT_EQ(network.failures[1].identifiers, (std::vector<std::string>{"k1"}));
    EXPECT_TRUE(context->isIdle());
}

// The loop's clock stands still while the machine sleeps, and so do the
// time stamps the sweep reads: a submit that waited in the outbox through a
// sleep would be written on the wake, however long ago it was handed over.
// It is written only within the kit's hold before a last write, the sleep
// counted; past it, it is told on its own that it timed out, and the query
// behind it goes.
TEST_F(ZELConnectionTest, ASingleTryHeldInTheOutboxThroughASleepPastTheHoldIsNeverWritten) {
    const double hold = ZELNetwork::longestHoldBeforeLastWrite();
    const struct {
        const char* name;
        double slept;
        bool written;
    } cases[] = {
        {"a night's sleep", 8 * 3600, false},
        {"a sleep just past the hold", hold + 0.5, false},
        // Controls.
        {"no sleep", 0, true},
        {"a sleep just within the hold", hold - 0.5, true},
        // The hold itself, with the kit's default settings: 47.5 s.
        {"a sleep of 47 s", 47, true},
        {"a sleep of 48 s", 48, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        LoopbackPeer counter;
        ASSERT_TRUE(connection->connectToHost(counter.hostPort(), 10));
        connection->sendReuqestWithBuilder(&b, &b, 1, "k1"); // a submit, package 1
        connection->sendReuqestWithBuilder(&a, &a, 3, "k2"); // a query, package 2
        loop().sleepForTesting(c.slept);
        ASSERT_TRUE(counter.waitForRequests(c.written ? 2 : 1));
        drain();
        counter.send(httpReply("0,2,0,0", "query"));
        if (c.written) counter.send(httpReply("0,1,0,0", "submit"));
        ASSERT_TRUE(waitForReplies(c.written ? 2 : 1));
        loop().advance(60);
        const auto requests = counter.requests();
        ASSERT_EQ(requests.size(), c.written ? 2u : 1u);
        EXPECT_EQ(envelopePairs(requests.back().body)["tc_sfuncno"], "2") << "the query";
        if (c.written) {
            EXPECT_TRUE(network.failures.empty());
        } else {
            ASSERT_EQ(network.failures.size(), 1u);
            EXPECT_EQ(network.failures[0].error, (ZELError{ZELErrorTextTimeout, ZELErrorCodeTimeout}));
            EXPECT_EQ(network.failures[0].identifiers, (std::vector<std::string>{"k1"}));
        }
        EXPECT_TRUE(context->isIdle());
    }
}

// With the kit's default settings an answer is awaited 17 s (the time-out
// and the sweep after it); a request is held at most 47.5 s before its last
// write (that wait, then a renewal if longer: its delay, each of its three
// attempts up to its time-out, and the retry) and 64.5 s in all (the wait
// for the answer to that write added).
TEST(ZELNetworkHoldTest, TheKitsHoldsWithItsDefaultSettings) {
    ZELNetwork::settings() = {};
    EXPECT_DOUBLE_EQ(ZELNetwork::answerWait(), 17);
    EXPECT_DOUBLE_EQ(ZELNetwork::longestHoldBeforeLastWrite(), 47.5);
    EXPECT_DOUBLE_EQ(ZELNetwork::longestRequestHold(), 64.5);
}

// A submit written under a session that expired is rebuilt for the new one
// and written once more when the renewal ends, unless the page handed it
// over longer ago than the kit's hold, a sleep of the machine counted
// (during the renewal, and while its answer was awaited: shorter than its
// answer wait there, or it is given up at the wake): then the copy is never
// written; the submit is told that it timed out, and the query behind it
// goes. The target may let the connection go, or its queue, when it is
// told: nothing more is written or told, and nothing let go is touched.
TEST_F(ZELConnectionTest, ASubmitRebuiltAfterARenewalIsNeverWrittenPastTheHold) {
    enum class Lets { Nothing, Connection, Queue };
    const struct {
        const char* name;
        double sleptAwaiting;
        double sleptRenewing;
        Lets lets;
        bool written;
    } cases[] = {
        {"a night's sleep during the renewal", 0, 8 * 3600, Lets::Nothing, false},
        {"a sleep while its answer was awaited, then one during the renewal", 14, 34, Lets::Nothing, false},
        {"the target lets the connection go when told", 0, 8 * 3600, Lets::Connection, false},
        {"the target lets the queue go when told", 0, 8 * 3600, Lets::Queue, false},
        // Control.
        {"no sleep", 0, 0, Lets::Nothing, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        LoopbackPeer counter;
        ASSERT_TRUE(connection->connectToHost(counter.hostPort(), 10));
        connection->sendReuqestWithBuilder(&b, &b, 1, "k1"); // a submit, package 1
        ASSERT_TRUE(counter.waitForRequests(1));
        drain();
        loop().sleepForTesting(c.sleptAwaiting);
        network.startRenewal = [](ZELConnection&) { return true; };
        counter.send(httpReply("100,1,0,0", ""));
        ASSERT_TRUE(waitFor([&] { return connection->isSuspended(); }));
        loop().advance(0.2);
        ASSERT_TRUE(connection->isRenewingSession());
        connection->sendReuqestWithBuilder(&a, &a, 3, "k2"); // a query, behind it
        loop().sleepForTesting(c.sleptRenewing);
        if (c.lets == Lets::Connection) {
            network.onFailure = [&] { // what the network's disconnect does
                connection->setDelegate(nullptr);
                context->setDelegate(nullptr);
                connection->invalidate();
                connection.reset();
                context.reset();
            };
        } else if (c.lets == Lets::Queue) {
            network.onFailure = [&] {
                context->setDelegate(nullptr);
                connection->invalidate();
                context.reset();
            };
        }
        ZELSetSessionToken("t1");
        connection->sessionRenewed();
        const std::size_t writes = c.written ? 3 : c.lets == Lets::Nothing ? 2 : 1;
        ASSERT_TRUE(counter.waitForRequests(writes));
        drain();
        loop().advance(1);
        drain();
        const auto requests = counter.requests();
        ASSERT_EQ(requests.size(), writes);
        if (c.written) {
            EXPECT_EQ(envelopePairs(requests[1].body)["TC_SESSION"], "{t1}") << "the rebuilt submit";
            EXPECT_EQ(envelopePairs(requests[1].body)["tc_mfuncno"], "500");
            EXPECT_TRUE(network.failures.empty());
            continue;
        }
        if (writes == 2) EXPECT_EQ(envelopePairs(requests[1].body)["tc_sfuncno"], "2") << "the query";
        ASSERT_EQ(network.failures.size(), 1u);
        EXPECT_EQ(network.failures[0].error, (ZELError{ZELErrorTextTimeout, ZELErrorCodeTimeout}));
        EXPECT_EQ(network.failures[0].identifiers, (std::vector<std::string>{"k1"}));
        EXPECT_EQ(connection == nullptr, c.lets == Lets::Connection);
    }
}

TEST_F(ZELConnectionTest, AWrittenSingleTryWithoutReplyIsToldItsOutcomeIsUnknown) {
    connect();
    connection->sendReuqestWithBuilder(&a, &a, 3, "k1");
    connection->sendReuqestWithBuilder(&a, &a, 1, "k2");
    ASSERT_TRUE(peer.waitForRequests(2));
    loop().advance(16.5);
    ASSERT_EQ(network.failures.size(), 2u);
    EXPECT_EQ(network.failures[0].error.code, ZELErrorCodeTimeout);
    EXPECT_EQ(network.failures[0].identifiers, (std::vector<std::string>{"k1"}));
    EXPECT_EQ(network.failures[1].error, (ZELError{ZELErrorTextNoReply, ZELErrorCodeOutcomeUnknown}));
    EXPECT_EQ(network.failures[1].identifiers, (std::vector<std::string>{"k2"}));
    loop().advance(60);
    EXPECT_EQ(peer.requests().size(), 2u);
}

// A submit queued while the line was being made, and written once it was,
// is given up by the sweep (its wait counts from its queueing) before the
// silence rule would drop the line, and the mailbox is empty after: the
// line goes with it, so that the system sends it no more. A query given up
// so leaves its line alone.
TEST_F(ZELConnectionTest, ALineOnWhichTheSweepGaveUpAWrittenSubmitIsDropped) {
    const struct {
        const char* name;
        TextObserver* page;
        std::uint32_t tries;
        // A query sent on the line once it is made, still awaited when the
        // submit is given up.
        bool queryOut;
        bool dropped;
    } cases[] = {
        {"a submit", &b, 1, false, true},
        {"a submit, a query waiting on the same line", &b, 1, true, true},
        {"a query", &a, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        LoopbackPeer counter;
        connection->setDropsSilentStream(true);
        connection->sendReuqestWithBuilder(c.page, c.page, c.tries, "k1"); // no server yet
        loop().advance(10);
        ASSERT_TRUE(connection->connectToHost(counter.hostPort(), 10));
        ASSERT_TRUE(counter.waitForRequests(1));
        if (c.queryOut) {
            connection->sendReuqestWithBuilder(&a, &a, 3, "k2");
            ASSERT_TRUE(counter.waitForRequests(2));
        }
        loop().advance(6.5); // the sweep at 16 s of its wait, 6 s after its write
        ASSERT_EQ(network.failures.size(), 1u);
        // The query goes back to the outbox, to be rebuilt for a new line.
        EXPECT_EQ(context->isIdle(), !c.queryOut);
        EXPECT_EQ(network.socketErrors, c.dropped ? std::vector<int>{-1} : std::vector<int>{});
        if (c.dropped) {
            EXPECT_EQ(network.failures[0].error, (ZELError{ZELErrorTextNoReply, ZELErrorCodeOutcomeUnknown}));
            ASSERT_TRUE(waitFor([&] { return network.disconnected == 1; }));
            EXPECT_EQ(connection->lastDropReason(), ZELConnection::DropReason::Silence);
        }
        loop().advance(60);
        EXPECT_EQ(network.disconnected, c.dropped ? 1 : 0);
        EXPECT_EQ(counter.requests().size(), c.queryOut ? 2u : 1u) << "never written again";
    }
}

// The sweep counts a written request's wait on the loop's clock, which
// stands still while the machine sleeps, and the system may send what the
// line holds once it moves again. At the first turn of the loop after the
// wake, what the line received meanwhile is read and handled first: an
// answer that came is taken, never told as missing. Then a written submit
// still unanswered whose wait (15 s) has passed by the clock that counts the
// sleep is given up, before anything else that turn does: it is told that no
// reply came, and the line is dropped (with the abort every line ends by),
// so that nothing of it goes any more. A shorter sleep changes nothing.
TEST_F(ZELConnectionTest, AtAWakeTheAnswersOnTheLineAreReadThenTheSubmitsPastTheirWaitAreGivenUp) {
    const struct {
        const char* name;
        double slept;
        // The counter's answers to the two submits, on the line at the wake.
        bool firstAnswered, secondAnswered;
    } cases[] = {
        {"15 minutes, one answer on the line", 15 * 60, true, false},
        {"15 minutes, both answers on the line", 15 * 60, true, true},
        {"15 minutes, no answer", 15 * 60, false, false},
        {"just past the wait, one answer on the line", 15.5, false, true},
        // Controls.
        {"shorter than the wait, one answer on the line", 10, true, false},
        {"no sleep, both answers on the line", 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        b.texts["k2"] = "tc_mfuncno=500&tc_sfuncno=2";
        LoopbackPeer counter;
        connection->setDropsSilentStream(true);
        ASSERT_TRUE(connection->connectToHost(counter.hostPort(), 10));
        connection->sendReuqestWithBuilder(&b, &b, 1, "k1"); // a submit, package 1
        connection->sendReuqestWithBuilder(&b, &b, 1, "k2"); // a submit, package 2
        ASSERT_TRUE(counter.waitForRequests(2));
        drain();
        // The answers reach the phone while it sleeps.
        if (c.firstAnswered) counter.send(httpReply("0,1,0,0", "first"));
        if (c.secondAnswered) counter.send(httpReply("0,2,0,0", "second"));
        loop().sleepForTesting(c.slept);
        loop().poll(); // the first turn after the wake
        const std::size_t answered = std::size_t(c.firstAnswered) + std::size_t(c.secondAnswered);
        const bool givenUp = c.slept >= ZELConnection::kRequestTimeout && answered < 2;
        EXPECT_EQ(network.replies.size(), answered) << "each answer on the line taken in that turn";
        if (givenUp) {
            ASSERT_EQ(network.failures.size(), 2 - answered);
            EXPECT_EQ(network.failures[0].error, (ZELError{ZELErrorTextNoReply, ZELErrorCodeOutcomeUnknown}));
            EXPECT_EQ(network.failures[0].identifiers,
                      (std::vector<std::string>{c.firstAnswered ? "k2" : "k1"}));
            EXPECT_EQ(network.socketErrors, std::vector<int>{-1}) << "its line dropped in that turn";
            ASSERT_TRUE(waitFor([&] { return network.disconnected == 1; }));
            EXPECT_EQ(connection->lastDropReason(), ZELConnection::DropReason::Silence);
        } else {
            EXPECT_TRUE(network.failures.empty());
            EXPECT_TRUE(network.socketErrors.empty());
        }
        loop().advance(60);
        drain();
        EXPECT_EQ(network.replies.size(), answered) << "nothing else taken";
        EXPECT_EQ(network.failures.size(), 2 - answered) << "each unanswered one told once";
        EXPECT_EQ(counter.requests().size(), 2u) << "never written again";
        EXPECT_TRUE(context->isIdle());
    }
}

TEST_F(ZELConnectionTest, WaitingForAConnectionCountsTowardsTheTimeOut) {
    peer.stopListening();
    connection->connectToHost(peer.hostPort(), 10);
    connection->sendReuqestWithBuilder(&a, &a, 0, "k1");
    waitFor([&] { return network.disconnected > 0; }); // refused
    loop().advance(16);
    ASSERT_EQ(network.failures.size(), 1u);
    EXPECT_EQ(network.failures[0].error.code, 3);
    EXPECT_TRUE(context->isIdle());
}

TEST_F(ZELConnectionTest, IdleConnectionSendsAZeroByteEvery15Seconds) {
    connection->setNeedsHeartBeat(true);
    connect();
    connection->sendReuqestWithBuilder(&a, &a, 0, "k1");
    ASSERT_TRUE(peer.waitForRequests(1));
    reply("0,1,0,0");
    ASSERT_TRUE(waitForReplies(1));
    // The delegate hears of every write as it is made.
    const std::size_t written = network.bytesWritten;
    loop().advance(14.9);
    EXPECT_EQ(network.bytesWritten, written);
    loop().advance(0.2);
    EXPECT_EQ(network.bytesWritten, written + 1);
    ASSERT_TRUE(waitFor([&] { return peer.zeroBytes() == 1; }));
    loop().advance(15);
    ASSERT_TRUE(waitFor([&] { return peer.zeroBytes() == 2; }));
    // A new request stops the heartbeat until the queue is empty again.
    connection->sendReuqestWithBuilder(&a, &a, 0, "k2");
    ASSERT_TRUE(peer.waitForRequests(2));
    EXPECT_EQ(peer.zeroBytes(), 2u);
}

// A server that keeps the line open and answers nothing: once written
// requests have waited the answer wait with not a byte received, the stream is
// dropped as a failed one. A query whose own wait has passed has timed out
// and is never written again (a log-on would go twice with one captcha); one
// written since goes back to be rebuilt for the next line; a submit is told
// that its outcome is unknown. An idle line and a renewal owe nothing.
TEST_F(ZELConnectionTest, AStreamSilentWhileRequestsWaitIsDroppedAsAFailedOne) {
    connection->setDropsSilentStream(true);
    connection->setNeedsHeartBeat(true);
    connect();
    connection->sendReuqestWithBuilder(&a, &a, 0, "k5");
    ASSERT_TRUE(peer.waitForRequests(1));
    reply("0,1,0,0");
    ASSERT_TRUE(waitForReplies(1));
    loop().advance(46); // heartbeats only
    ASSERT_TRUE(waitFor([&] { return peer.zeroBytes() == 3; }));

    // Written, then renewing the session for longer than the answer wait.
    connection->sendReuqestWithBuilder(&a, &a, 3, "k1");
    connection->sendReuqestWithBuilder(&a, &a, 0, "k2"); // stays written through the renewal
    ASSERT_TRUE(peer.waitForRequests(3));
    network.startRenewal = [](ZELConnection&) { return true; };
    reply("100,2,0,0", "");
    ASSERT_TRUE(waitFor([&] { return connection->isSuspended(); }));
    loop().advance(30);
    ASSERT_TRUE(connection->isRenewingSession());
    EXPECT_EQ(network.disconnected, 0);
    EXPECT_TRUE(network.socketErrors.empty());
    EXPECT_EQ(connection->silentFor(), 0);
    connection->sessionRenewed();
    ASSERT_TRUE(context->isIdle()) << "both swept meanwhile";

    connection->sendReuqestWithBuilder(&a, &a, 3, "k3");
    connection->sendReuqestWithBuilder(&b, &b, 1, "k1"); // a submit
    ASSERT_TRUE(peer.waitForRequests(5));
    loop().advance(14);
    EXPECT_TRUE(network.socketErrors.empty());
    connection->sendReuqestWithBuilder(&a, &a, 3, "k4"); // 2 s before the drop
    ASSERT_TRUE(peer.waitForRequests(6));
    loop().advance(2); // the check at 16 s
    EXPECT_EQ(network.socketErrors, std::vector<int>{-1});
    ASSERT_TRUE(waitFor([&] { return network.disconnected == 1; }));
    EXPECT_EQ(connection->lastDropReason(), ZELConnection::DropReason::Silence);
    ASSERT_EQ(network.failures.size(), 3u); // the sweep's, k3's time-out, then the submit's
    EXPECT_EQ(network.failures[1].error, (ZELError{ZELErrorTextTimeout, ZELErrorCodeTimeout}));
    EXPECT_EQ(network.failures[1].identifiers, std::vector<std::string>{"k3"});
    EXPECT_EQ(network.failures[2].error, (ZELError{ZELErrorTextNoReply, ZELErrorCodeOutcomeUnknown}));
    EXPECT_EQ(network.failures[2].identifiers, std::vector<std::string>{"k1"});
    ASSERT_EQ(context->roughDraftBox().size(), 1u);
    EXPECT_TRUE(context->roughDraftBox()[0]->renewData);

    ASSERT_TRUE(connection->reconnect());
    ASSERT_TRUE(peer.waitForAccepted(2));
    ASSERT_TRUE(peer.waitForRequests(1));
    loop().poll();
    ASSERT_EQ(peer.requests().size(), 1u) << "neither the submit nor the query past its wait goes again";
    EXPECT_EQ(envelopePairs(peer.requests()[0].body)["tc_sfuncno"], "4");
}

TEST_F(ZELConnectionTest, SessionExpirySuspendsRenewsAndRebuildsWrittenRequests) {
    connect();
    connection->sendReuqestWithBuilder(&a, &a, 3, "k1");
    connection->sendReuqestWithBuilder(&a, &a, 3, "k2");
    connection->sendReuqestWithBuilder(&b, &b, 0, "k1"); // no resend left: waits for the sweep
    ASSERT_TRUE(peer.waitForRequests(3));
    network.renew = [&](ZELConnection& c) {
        EXPECT_TRUE(c.isSuspended());
        ZELSetSessionToken("t1");
        return std::optional<bool>(true);
    };
    reply("100,1,0,0", "");
    ASSERT_TRUE(waitFor([&] { return connection->isSuspended(); }));
    connection->sendReuqestWithBuilder(&a, &a, 0, "k3"); // queued while suspended
    loop().poll();
    EXPECT_EQ(peer.requests().size(), 3u);
    EXPECT_EQ(network.renewals, 0);
    loop().advance(0.2);
    EXPECT_EQ(network.renewals, 1);
    EXPECT_FALSE(connection->isSuspended());
    ASSERT_TRUE(peer.waitForRequests(6));
    const auto requests = peer.requests();
    // The rebuilt ones first, in the order written, with new ids and the new
    // token; then the one queued during the renewal, as it was built.
    EXPECT_EQ(envelopePairs(requests[3].body)["tc_sfuncno"], "1");
    EXPECT_EQ(id(requests[3]), "5");
    EXPECT_EQ(envelopePairs(requests[3].body)["TC_SESSION"], "{t1}");
    EXPECT_EQ(envelopePairs(requests[4].body)["tc_sfuncno"], "2");
    EXPECT_EQ(id(requests[4]), "6");
    EXPECT_EQ(envelopePairs(requests[4].body)["TC_SESSION"], "{t1}");
    EXPECT_EQ(envelopePairs(requests[5].body)["tc_sfuncno"], "3");
    EXPECT_EQ(id(requests[5]), "4");
    EXPECT_TRUE(network.failures.empty());

    // The one without a resend is swept, with nothing but the time-out.
    loop().advance(16);
    ASSERT_EQ(network.failures.size(), 1u);
    EXPECT_EQ(network.failures[0].error.code, 3);
    EXPECT_EQ(network.failures[0].identifiers,
              (std::vector<std::string>{"k1", "k1", "k2", "k3"})); // every package still waiting
}

// Replies behind an expired one are answers the server made under the old
// session: handed on at once, also to a request put back to be rebuilt
// (which then goes no more). Only the expired request waits for the renewal.
TEST_F(ZELConnectionTest, RepliesBehindAnExpiryAreHandedOnAtOnceAndOnlyTheExpiredRequestIsRebuilt) {
    connect();
    connection->sendReuqestWithBuilder(&a, &a, 3, "k1");
    connection->sendReuqestWithBuilder(&a, &a, 3, "k2");
    ASSERT_TRUE(peer.waitForRequests(2));
    auto bytes = httpReply("100,1,0,0", "");
    auto second = httpReply("0,2,0,0", "kept");
    bytes.insert(bytes.end(), second.begin(), second.end());
    peer.send(bytes);
    ASSERT_TRUE(waitForReplies(1));
    EXPECT_TRUE(connection->isSuspended());
    EXPECT_EQ(network.replies[0].parser, &a);
    EXPECT_EQ(network.replies[0].identifier, "k2");
    EXPECT_EQ(network.replies[0].body, "kept");
    loop().advance(0.2);
    ASSERT_TRUE(peer.waitForRequests(3));
    loop().poll();
    ASSERT_EQ(peer.requests().size(), 3u) << "k2 was answered: not written again";
    EXPECT_EQ(envelopePairs(peer.requests()[2].body)["tc_sfuncno"], "1");
    reply("0,3,0,0", "fresh");
    ASSERT_TRUE(waitForReplies(2));
    EXPECT_EQ(network.replies[1].identifier, "k1");
    EXPECT_EQ(network.replies[1].body, "fresh");
}

// A submit (A) written 5 s before another (B) met an expired session, A's
// answer coming while the renewal runs beside the loop and is never
// answered: the answer reaches A however it comes (behind the expired reply
// in one read, 3 s later, unread on the line when the sweep that would give
// A up looks, unread at the first turn after a sleep past A's wait, or just
// before the line breaks), and nothing gives A up or drops its line. A query written with B and answered
// under the old session is answered too; only B waits, and goes once the
// session is new. Control: when A's answer never comes, A is given up at
// the sweep past its wait, and its line dropped.
TEST_F(ZELConnectionTest, WhileTheSessionIsRenewedAnswersToOtherRequestsAreHandedOnAsTheyCome) {
    enum class Arrival { WithTheExpiry, Later, AtTheSweep, AtAWake, BeforeTheLineBreaks, Never };
    const struct {
        const char* name;
        Arrival arrival;
    } cases[] = {
        {"behind the expired reply, in its read", Arrival::WithTheExpiry},
        {"3 s later", Arrival::Later},
        {"unread on the line when the sweep looks", Arrival::AtTheSweep},
        {"unread on the line at a wake", Arrival::AtAWake},
        {"just before the line breaks", Arrival::BeforeTheLineBreaks},
        // Control.
        {"never", Arrival::Never},
    };
    // One case; a fatal failure ends that case only.
    auto run = [&](const auto& c) {
        TearDown();
        SetUp();
        b.texts["k2"] = "tc_mfuncno=500&tc_sfuncno=2";
        LoopbackPeer counter;
        connection->setDropsSilentStream(true);
        network.startRenewal = [](ZELConnection&) { return true; }; // never answered
        ASSERT_TRUE(connection->connectToHost(counter.hostPort(), 10));
        connection->sendReuqestWithBuilder(&b, &b, 1, "k1"); // A: package 1
        ASSERT_TRUE(counter.waitForRequests(1));
        loop().advance(5);
        connection->sendReuqestWithBuilder(&a, &a, 3, "k1"); // a query: package 2
        connection->sendReuqestWithBuilder(&b, &b, 1, "k2"); // B: package 3
        ASSERT_TRUE(counter.waitForRequests(3));
        auto answers = httpReply("0,1,0,0", "A");
        const auto query = httpReply("0,2,0,0", "query");
        answers.insert(answers.end(), query.begin(), query.end());
        auto expired = httpReply("100,3,0,0", "");
        if (c.arrival == Arrival::WithTheExpiry) expired.insert(expired.end(), answers.begin(), answers.end());
        counter.send(expired);
        ASSERT_TRUE(waitFor([&] { return connection->isSuspended(); }));
        loop().advance(0.2);
        ASSERT_TRUE(connection->isRenewingSession());
        switch (c.arrival) {
        case Arrival::WithTheExpiry:
            ASSERT_TRUE(waitForReplies(2));
            break;
        case Arrival::Later:
            loop().advance(3);
            counter.send(answers);
            ASSERT_TRUE(waitForReplies(2));
            break;
        case Arrival::AtTheSweep:
            loop().advance(10.3); // A waited 15.5 s
            ASSERT_TRUE(network.replies.empty());
            counter.send(answers);
            connection->checkPackageTimeOut(); // before the loop reads them
            break;
        case Arrival::AtAWake:
            counter.send(answers);
            loop().sleepForTesting(12); // A waited 17.2 s, the sleep counted
            loop().poll();              // the first turn after the wake
            break;
        case Arrival::BeforeTheLineBreaks:
            counter.send(answers);
            counter.closeConnection();
            ASSERT_TRUE(waitFor([&] { return network.disconnected == 1; }));
            EXPECT_EQ(network.replies.size(), 2u);
            EXPECT_TRUE(network.failures.empty()) << "nothing told lost with the line";
            return;
        case Arrival::Never:
            loop().advance(11); // the sweep at 16 s
            ASSERT_EQ(network.failures.size(), 1u);
            EXPECT_EQ(network.failures[0].error, (ZELError{ZELErrorTextNoReply, ZELErrorCodeOutcomeUnknown}));
            EXPECT_EQ(network.failures[0].identifiers, std::vector<std::string>{"k1"});
            EXPECT_EQ(network.socketErrors, std::vector<int>{-1}) << "its line dropped";
            EXPECT_TRUE(network.replies.empty());
            return;
        }
        ASSERT_EQ(network.replies.size(), 2u) << "each answer taken in that turn";
        EXPECT_EQ(network.replies[0].parser, &b);
        EXPECT_EQ(network.replies[0].body, "A");
        EXPECT_EQ(network.replies[1].parser, &a);
        EXPECT_EQ(network.replies[1].body, "query");
        EXPECT_TRUE(network.failures.empty());
        EXPECT_TRUE(network.socketErrors.empty());
        EXPECT_TRUE(connection->isSuspended());

        // The session is new: B alone goes again.
        connection->sessionRenewed();
        ASSERT_TRUE(counter.waitForRequests(4));
        loop().poll();
        ASSERT_EQ(counter.requests().size(), 4u);
        EXPECT_EQ(envelopePairs(counter.requests()[3].body)["tc_sfuncno"], "2");
        counter.send(httpReply("0," + id(counter.requests()[3]) + ",0,0", "B"));
        ASSERT_TRUE(waitForReplies(3));
        EXPECT_EQ(network.replies[2].body, "B");
        loop().advance(20);
        EXPECT_TRUE(network.failures.empty());
        EXPECT_TRUE(network.socketErrors.empty()) << "the line kept";
        EXPECT_TRUE(context->isIdle());
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        run(c);
    }
}

// Two expiries in one read: each request is rebuilt once, after one
// renewal, and answered.
TEST_F(ZELConnectionTest, TwoExpiriesInOneReadRebuildEachRequestOnce) {
    connect();
    connection->sendReuqestWithBuilder(&a, &a, 3, "k1");
    connection->sendReuqestWithBuilder(&a, &a, 3, "k2");
    ASSERT_TRUE(peer.waitForRequests(2));
    auto bytes = httpReply("100,1,0,0", "");
    auto second = httpReply("100,2,0,0", "");
    bytes.insert(bytes.end(), second.begin(), second.end());
    peer.send(bytes);
    ASSERT_TRUE(waitFor([&] { return connection->isSuspended(); }));
    for (int i = 0; i < 4 && peer.requests().size() < 4; ++i) {
        loop().advance(0.2);
        loop().runUntil([&] { return peer.requests().size() >= 4; }, 0.2);
    }
    ASSERT_EQ(peer.requests().size(), 4u); // both rebuilt once
    const auto requests = peer.requests();
    auto answers = httpReply("0," + id(requests[2]) + ",0,0", "one");
    auto more = httpReply("0," + id(requests[3]) + ",0,0", "two");
    answers.insert(answers.end(), more.begin(), more.end());
    peer.send(answers);
    for (int i = 0; i < 4 && network.replies.size() < 2; ++i) {
        loop().runUntil([&] { return network.replies.size() >= 2; }, 0.2);
        loop().advance(0.2);
    }
    ASSERT_EQ(network.replies.size(), 2u);
    EXPECT_EQ(network.replies[0].identifier, "k1");
    EXPECT_EQ(network.replies[1].identifier, "k2");
    loop().advance(16);
    EXPECT_TRUE(network.failures.empty());
}

// What the rest of a read does after an expiry never keeps the renewal
// from running: an unreadable reply behind the expiry drops the line, and
// the next line carries the rebuilt requests under the new session.
TEST_F(ZELConnectionTest, AnUnreadableReplyBehindAnExpiryStillLetsTheSessionBeRenewed) {
    connect();
    connection->sendReuqestWithBuilder(&a, &a, 3, "k1");
    connection->sendReuqestWithBuilder(&a, &a, 3, "k2");
    ASSERT_TRUE(peer.waitForRequests(2));
    network.renew = [&](ZELConnection&) {
        ZELSetSessionToken("t1");
        return std::optional<bool>(true);
    };
    auto bytes = httpReply("100,1,0,0", "");
    const std::string tooLarge = "HTTP/1.1 200 OK\r\nETag: 0,2,0,0\r\nContent-Length: 99999999999\r\n\r\n";
    bytes.insert(bytes.end(), tooLarge.begin(), tooLarge.end());
    peer.send(bytes);
    ASSERT_TRUE(waitFor([&] { return network.disconnected == 1; }));
    loop().advance(0.2);
    EXPECT_EQ(network.renewals, 1);
    EXPECT_FALSE(connection->isSuspended());
    connection->sendReuqestWithBuilder(&a, &a, 3, "k3"); // connects again
    ASSERT_TRUE(peer.waitForAccepted(2));
    ASSERT_TRUE(peer.waitForRequests(3)); // on the new line: k1, k2 rebuilt, then k3
    const auto requests = peer.requests();
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(envelopePairs(requests[i].body)["tc_sfuncno"], std::to_string(i + 1));
        EXPECT_EQ(envelopePairs(requests[i].body)["TC_SESSION"], "{t1}") << i;
    }
}

// A read put back to be rebuilt that the server refused under the old
// session has its answer: with its tries spent, its page hears the refusal
// and it is not written again after the renewal.
TEST_F(ZELConnectionTest, ARefusalOfAReadPutBackForTheRenewalIsItsAnswer) {
    connect();
    connection->sendReuqestWithBuilder(&a, &a, 2, "k1");
    ASSERT_TRUE(peer.waitForRequests(1));
    reply("101,1,0,0", "");
    ASSERT_TRUE(peer.waitForRequests(2)); // its second try
    connection->sendReuqestWithBuilder(&a, &a, 3, "k2");
    ASSERT_TRUE(peer.waitForRequests(3));
    network.renew = [&](ZELConnection&) {
        ZELSetSessionToken("t1");
        return std::optional<bool>(true);
    };
    auto bytes = httpReply("100,2,0,0", "");
    const auto refused = httpReply("101,1,0,0", "");
    bytes.insert(bytes.end(), refused.begin(), refused.end());
    peer.send(bytes);
    ASSERT_TRUE(waitForFailures(1));
    EXPECT_EQ(network.failures[0].error.code, ZELErrorCodeServer);
    EXPECT_EQ(network.failures[0].identifiers, std::vector<std::string>{"k1"});
    loop().advance(0.2);
    ASSERT_TRUE(peer.waitForRequests(4));
    loop().poll();
    ASSERT_EQ(peer.requests().size(), 4u) << "k1 was answered: not written again";
    EXPECT_EQ(envelopePairs(peer.requests()[3].body)["tc_sfuncno"], "2");
}

// A submit's expiry that comes in a later read, while the first expiry is
// still to be renewed, starts no second log-on: the submit is rebuilt with
// the one new session.
TEST_F(ZELConnectionTest, ALaterExpiryInTheSameRenewalStartsNoSecondLogOn) {
    connect();
    connection->sendReuqestWithBuilder(&a, &a, 3, "k1");
    connection->sendReuqestWithBuilder(&b, &b, 1, "k1"); // a submit
    ASSERT_TRUE(peer.waitForRequests(2));
    network.renew = [&](ZELConnection&) {
        ZELSetSessionToken("t1");
        return std::optional<bool>(true);
    };
    reply("100,1,0,0", "");
    ASSERT_TRUE(waitFor([&] { return connection->isSuspended(); }));
    loop().advance(0.1);
    reply("100,2,0,0", "");
    ASSERT_TRUE(waitFor([&] { return context->roughDraftBox().size() == 2; }));
    loop().advance(0.1); // the renewal
    ASSERT_TRUE(peer.waitForRequests(4));
    loop().advance(1);
    EXPECT_EQ(network.renewals, 1);
    EXPECT_FALSE(connection->isSuspended());
    ASSERT_EQ(peer.requests().size(), 4u);
    EXPECT_EQ(envelopePairs(peer.requests()[3].body)["TC_SESSION"], "{t1}");
    EXPECT_TRUE(network.failures.empty());
}

TEST_F(ZELConnectionTest, FailedRenewalLeavesTheConnectionSuspended) {
    connect();
    connection->sendReuqestWithBuilder(&a, &a, 3, "k1");
    ASSERT_TRUE(peer.waitForRequests(1));
    network.renew = [](ZELConnection&) { return std::optional<bool>(false); };
    reply("100,1,0,0", "");
    ASSERT_TRUE(waitFor([&] { return connection->isSuspended(); }));
    loop().advance(1);
    EXPECT_EQ(network.renewals, 1);
    EXPECT_TRUE(connection->isSuspended());
    loop().poll();
    EXPECT_EQ(peer.requests().size(), 1u);
}

TEST_F(ZELConnectionTest, AnExpiryForNoWrittenRequestRenewsNothing) {
    connect();
    connection->sendReuqestWithBuilder(&a, &a, 3, "k1");
    ASSERT_TRUE(peer.waitForRequests(1));
    // Expiries for ids never written, then the real reply behind them.
    auto bytes = httpReply("100,99,0,0", "");
    auto again = httpReply("100,0,0,0", "");
    auto answer = httpReply("0,1,0,0", "ok");
    bytes.insert(bytes.end(), again.begin(), again.end());
    bytes.insert(bytes.end(), answer.begin(), answer.end());
    peer.send(bytes);
    ASSERT_TRUE(waitForReplies(1));
    EXPECT_EQ(network.replies[0].identifier, "k1");
    EXPECT_FALSE(connection->isSuspended());
    loop().advance(1);
    EXPECT_EQ(network.renewals, 0);
    EXPECT_EQ(peer.requests().size(), 1u);
}

TEST_F(ZELConnectionTest, ProxyModeWaitsForEachReplyAndNamesTheServer) {
    network.xOnlineHost = "10.0.0.1:8002";
    connection->setIsProxy(true);
    connect();
    connection->sendReuqestWithBuilder(&a, &a, 0, "k1");
    connection->sendReuqestWithBuilder(&a, &a, 0, "k2");
    ASSERT_TRUE(peer.waitForRequests(1));
    drain(); // the first write's completion has run: the second still waits
    EXPECT_EQ(context->roughDraftBox().size(), 1u);
    ASSERT_EQ(peer.requests().size(), 1u);
    EXPECT_EQ(peer.requests()[0].headers["X-Online-Host"], "10.0.0.1:8002");
    reply("0,1,0,0");
    ASSERT_TRUE(peer.waitForRequests(2));
    reply("0,2,0,0");
    ASSERT_TRUE(waitForReplies(2));
}

TEST_F(ZELConnectionTest, ProxyModeQueueMovesOnAfterAnUnansweredRequestTimesOut) {
    connection->setIsProxy(true);
    connect();
    connection->sendReuqestWithBuilder(&a, &a, 0, "k1");
    ASSERT_TRUE(peer.waitForRequests(1));
    loop().advance(16); // swept
    ASSERT_EQ(network.failures.size(), 1u);
    connection->sendReuqestWithBuilder(&a, &a, 0, "k2");
    ASSERT_TRUE(peer.waitForRequests(2));
}

TEST_F(ZELConnectionTest, LostConnectionRecyclesWrittenRequestsForTheNextConnect) {
    connect();
    connection->sendReuqestWithBuilder(&a, &a, 3, "k1");
    connection->sendReuqestWithBuilder(&a, &a, 0, "k2");
    connection->sendReuqestWithBuilder(&a, &a, 1, "k3"); // a submit
    ASSERT_TRUE(peer.waitForRequests(3));
    peer.closeConnection();
    ASSERT_TRUE(waitFor([&] { return network.disconnected == 1; }));
    EXPECT_FALSE(connection->isConnected());
    ASSERT_EQ(context->roughDraftBox().size(), 1u); // k1, marked for rebuilding
    EXPECT_TRUE(context->roughDraftBox()[0]->renewData);
    ASSERT_EQ(context->mailbox().size(), 1u); // k2 waits for the sweep
    // The server may have acted on the submit: it is reported, never resent.
    ASSERT_EQ(network.failures.size(), 1u);
    EXPECT_EQ(network.failures[0].error, (ZELError{ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown}));

    connection->sendReuqestWithBuilder(&b, &b, 0, "k1"); // connects again
    ASSERT_TRUE(peer.waitForAccepted(2));
    ASSERT_TRUE(peer.waitForRequests(2));
    const auto requests = peer.requests();
    EXPECT_EQ(envelopePairs(requests[0].body)["tc_sfuncno"], "1"); // the rebuilt k1 first
    EXPECT_EQ(id(requests[0]), "5");
    EXPECT_EQ(envelopePairs(requests[1].body)["tc_mfuncno"], "500");
    EXPECT_EQ(network.connected, 2);
}

TEST_F(ZELConnectionTest, RebuildWithoutTextIsDroppedAndTheNextWrittenAfterTheRetryDelay) {
    connect();
    connection->sendReuqestWithBuilder(&a, &a, 3, "k1");
    ASSERT_TRUE(peer.waitForRequests(1));
    peer.closeConnection();
    ASSERT_TRUE(waitFor([&] { return network.disconnected == 1; }));
    a.texts.erase("k1");                                 // the observer has nothing to send any more
    connection->sendReuqestWithBuilder(&b, &b, 0, "k1"); // connects again
    ASSERT_TRUE(waitFor([&] { return network.connected == 2; }));
    drain(); // connected, and nothing written before the retry delay
    EXPECT_EQ(context->roughDraftBox().size(), 1u);
    EXPECT_TRUE(peer.requests().empty());
    loop().advance(0.3);
    ASSERT_TRUE(peer.waitForRequests(1));
    EXPECT_EQ(envelopePairs(peer.requests()[0].body)["tc_mfuncno"], "500");
    EXPECT_EQ(context->roughDraftBox().size(), 0u);
}

TEST_F(ZELConnectionTest, TargetMayReleaseTheConnectionInsideACallback) {
    connect();
    connection->sendReuqestWithBuilder(&a, &a, 0, "k1");
    connection->sendReuqestWithBuilder(&a, &a, 0, "k2");
    ASSERT_TRUE(peer.waitForRequests(2));
    network.onReply = [&] { // what the network's disconnect does
        connection->setDelegate(nullptr);
        connection->disconnect();
        connection.reset();
    };
    auto both = httpReply("0,1,0,0", "one");
    auto two = httpReply("0,2,0,0", "two");
    both.insert(both.end(), two.begin(), two.end());
    peer.send(both);
    ASSERT_TRUE(waitForReplies(1));
    drain();
    EXPECT_EQ(network.replies.size(), 1u); // nothing after the release
    EXPECT_EQ(connection, nullptr);
}

TEST_F(ZELConnectionTest, ConnectToHostChecksItsText) {
    EXPECT_FALSE(connection->connectToHost("no-port", 10));
    EXPECT_FALSE(connection->connectToHost("127.0.0.1:", 10));
    EXPECT_FALSE(connection->connectToHost("127.0.0.1:70000", 10));
    connect();
    EXPECT_FALSE(connection->connectToHost(peer.hostPort(), 10)); // already connected there
    EXPECT_EQ(connection->hostPort(), peer.port());
}
