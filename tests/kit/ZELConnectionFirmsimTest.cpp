// The connection against the test server: every fault mode of the server
// ends in the outcome the protocol asks for, never in a hang.
#if __has_include("firmsim/Server.h")

#include "support/Wait.h"
#include "firmsim/Server.h"
#include "foundation/RunLoop.h"
#include "kit/ZELHttpConnectionContext.h"
#include "kit/support/FakeNetwork.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace kittest;

namespace {

foundation::RunLoop& loop() {
    return foundation::RunLoop::main();
}

// Waits for a condition and says whether it came true. The callers assert the result, so an event
// that never comes is a test failure and not a wait without end.
bool waitFor(const std::function<bool()>& done) {
    return testsupport::waitUntil(done);
}

// Given both to the kit as its session key and to the server with the session it issues, so that
// each side can open what the other seals.
const std::string kSessionKey = "Kx9+a/Zq8WmT3bYc";
const std::string kBody(400, 'q'); // long enough to come compressed

// Connects a real connection and context to a server in this process, with the fake network as
// delegate of both. The context reports replies and failures there, and the connection its
// connects and disconnects. The fault test runs SetUp and TearDown again for each of its cases, so
// both must work more than once.
class ZELConnectionFirmsimTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server.start());
        _zel_key_ key;
        key.length = static_cast<std::uint32_t>(kSessionKey.size());
        std::memcpy(key.bytes, kSessionKey.data(), kSessionKey.size());
        // The reset comes before the key and the token are set, so nothing from an earlier test
        // remains and the new values are not wiped.
        ZELResetSessionForTesting();
        ZELSetSessionKeyForTesting(key);
        ZELSetSessionToken(server.issueSession(kSessionKey));
        firmsim::Reply ok;
        ok.body = firmsim::Bytes(kBody.begin(), kBody.end());
        // The reply is set for all sub-functions of 31000, so k1 (40) and k2 (41) are both
        // answered with the same body.
        server.handlers().setReply("31000", "*", ok);

        context = std::make_shared<ZELHttpConnectionContext>(10);
        context->setDelegate(&network);
        connection = ZELConnection::initWithContext(context);
        connection->setDelegate(&network);
        observer.encrypt = true;
        // The two texts differ in tc_sfuncno, which lets the tests look up each request in the
        // server's log by itself.
        observer.texts = {{"k1", "tc_mfuncno=31000&tc_sfuncno=40&code=600000.1"},
                          {"k2", "tc_mfuncno=31000&tc_sfuncno=41&code=600001.1"}};
        ASSERT_TRUE(connection->connectToHost("127.0.0.1:" + std::to_string(server.port()), 10));
        // Tests begin on an open connection, so the faults they add meet their own request.
        ASSERT_TRUE(waitFor([&] { return network.connected == 1; }));
    }
    void TearDown() override {
        connection->invalidate();
        server.stop();
    }

    firmsim::Server server;
    FakeNetwork network;
    TextObserver observer;
    std::shared_ptr<ZELHttpConnectionContext> context;
    std::shared_ptr<ZELConnection> connection;
};

} // namespace

TEST_F(ZELConnectionFirmsimTest, SealedCompressedReplyComesBackPlain) {
    connection->sendReuqestWithBuilder(&observer, &observer, 0, "k1");
    ASSERT_TRUE(waitFor([&] { return !network.replies.empty(); }));
    EXPECT_EQ(network.replies[0].body, kBody);
    EXPECT_EQ(network.replies[0].identifier, "k1");
    const auto sent = server.log().entriesFor("31000", "40");
    ASSERT_EQ(sent.size(), 1u);
}

TEST_F(ZELConnectionFirmsimTest, EveryFaultModeEndsInItsOutcome) {
    // TimeOut means the sweep gave up on a request with several tries and reports code 3. Failed
    // means a single try ended and its observer hears the code and text of the case.
    enum class Outcome { Reply, ReplyAfterResend, TimeOut, Failed };
    struct Case {
        firmsim::FaultMode mode;
        // With 3 tries a request may be written again after a bad reply. With 1 it must not be,
        // since the server may already have acted on it.
        std::uint32_t tries;
        Outcome outcome;
        int code = 0; // Failed: the code the observer hears
        const char* text = nullptr; // and the text, when the kit's own
    };
    // Stands for "written, but nobody can tell whether it took effect". It is kept apart from a
    // failure the server itself reported.
    constexpr int kUnknown = ZELErrorCodeOutcomeUnknown;
    const Case cases[] = {
        {firmsim::FaultMode::SplitWrites, 1, Outcome::Reply},
        {firmsim::FaultMode::TwoInOneWrite, 1, Outcome::Reply},
        // A query is asked again after a reply it cannot use.
        {firmsim::FaultMode::Garbled, 3, Outcome::ReplyAfterResend},
        {firmsim::FaultMode::Truncated, 3, Outcome::ReplyAfterResend},
        {firmsim::FaultMode::Failure, 3, Outcome::ReplyAfterResend},
        {firmsim::FaultMode::NoETag, 3, Outcome::TimeOut}, // matches no request
        {firmsim::FaultMode::NoReply, 3, Outcome::TimeOut},
        // A single try is written once whatever comes back; the observer
        // learns the outcome, or that it is unknown and what happened.
        {firmsim::FaultMode::Garbled, 1, Outcome::Failed, kUnknown, ZELErrorTextUnreadableReply},
        {firmsim::FaultMode::Truncated, 1, Outcome::Failed, kUnknown, ZELErrorTextUnreadableReply},
        {firmsim::FaultMode::HugeLength, 1, Outcome::Failed, kUnknown, ZELErrorTextUnreadableReply},
        {firmsim::FaultMode::Failure, 1, Outcome::Failed, ZELErrorCodeServer, "后台异常(7)"},
        {firmsim::FaultMode::Close, 1, Outcome::Failed, kUnknown, ZELErrorTextConnectionLost},
        {firmsim::FaultMode::PartialClose, 1, Outcome::Failed, kUnknown, ZELErrorTextConnectionLost},
        {firmsim::FaultMode::NoReply, 1, Outcome::Failed, kUnknown, ZELErrorTextNoReply},
        // A reply without status matches no request: none came for it.
        {firmsim::FaultMode::NoETag, 1, Outcome::Failed, kUnknown, ZELErrorTextNoReply},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(firmsim::faultModeName(c.mode) + " with " + std::to_string(c.tries) + " tries");
        // The old connection is shut down before the network it reports to is overwritten. The
        // fresh network matters to SetUp as well, which waits for its connected count to be
        // exactly 1.
        TearDown();
        network = FakeNetwork();
        server.log().clear();
        SetUp();
        firmsim::Fault fault(c.mode);
        fault.chunk = 5;
        server.faults().add(fault);
        connection->sendReuqestWithBuilder(&observer, &observer, c.tries, "k1");
        // Checks two counts: the log holds one request for the function, and the server received
        // that package id once. A resend of the same bytes would raise both.
        const auto sentOnce = [&] {
            const auto sent = server.log().entriesFor("31000", "40");
            EXPECT_EQ(sent.size(), 1u);
            for (const auto& entry : sent)
                EXPECT_EQ(server.log().receivedWithPackageId(entry.envelope.packageId), 1u);
        };
        if (c.mode == firmsim::FaultMode::NoReply || c.mode == firmsim::FaultMode::NoETag) {
            // Nothing the client reads ends these two: the sweep does.
            ASSERT_TRUE(waitFor([&] { return server.log().entriesFor("31000", "40").size() == 1; }));
            if (c.mode == firmsim::FaultMode::NoETag) {
                // The stray reply must arrive before the clock moves. Otherwise the sweep could
                // report first and the order of the failures checked below would be down to
                // chance.
                ASSERT_TRUE(waitFor([&] { return !network.failures.empty(); }));
            }
            // Moves the run loop's clock by 16 seconds, enough for the sweep to find the request
            // too old without the test waiting that long.
            loop().advance(16);
        }
        if (c.outcome == Outcome::TimeOut) {
            // A reply without status matches no request: it goes to the
            // network without a package, which drops it.
            ASSERT_FALSE(network.failures.empty());
            EXPECT_EQ(network.failures.back().error.code, 3);
            EXPECT_EQ(network.failures.back().identifiers, (std::vector<std::string>{"k1"}));
            // Whatever was reported before the timeout is the stray reply: code 50 and no list of
            // identifiers. In the NoReply case there is just one failure and the loop does
            // nothing.
            for (std::size_t i = 0; i + 1 < network.failures.size(); ++i) {
                EXPECT_EQ(network.failures[i].error.code, 50);
                EXPECT_FALSE(network.failures[i].hadList);
            }
            EXPECT_TRUE(network.replies.empty());
            EXPECT_TRUE(context->isIdle());
            continue;
        }
        if (c.outcome == Outcome::Failed) {
            // Waits for the failure that names k1, not merely for any failure, because in the
            // NoETag case the one for the stray reply comes first.
            ASSERT_TRUE(waitFor([&] {
                return !network.failures.empty() &&
                       network.failures.back().identifiers == std::vector<std::string>{"k1"};
            }));
            EXPECT_EQ(network.failures.back().error.code, c.code);
            EXPECT_EQ(network.failures.back().error.message, c.text);
            EXPECT_TRUE(network.replies.empty());
            // Nothing is left to be written again, now or on a later connect.
            EXPECT_TRUE(context->roughDraftBox().empty());
            EXPECT_TRUE(context->mailbox().empty());
            sentOnce();
            continue;
        }
        ASSERT_TRUE(waitFor([&] { return !network.replies.empty(); }));
        EXPECT_EQ(network.replies[0].body, kBody);
        // A reply that was unusable but could be asked for again is not shown to the observer: it
        // hears just the good answer.
        EXPECT_TRUE(network.failures.empty());
        if (c.outcome == Outcome::Reply) {
            sentOnce();
        } else {
            // The same bytes again: the same package id, counted twice.
            const auto sent = server.log().entriesFor("31000", "40");
            ASSERT_EQ(sent.size(), 2u);
            EXPECT_EQ(sent[0].envelope.packageId, sent[1].envelope.packageId);
            EXPECT_EQ(server.log().receivedWithPackageId(sent[0].envelope.packageId), 2u);
        }
    }
}

// The text of the server's failure reaches the observer unchanged, while its status 120 is
// replaced by the kit's own code 101.
TEST_F(ZELConnectionFirmsimTest, FailureWithoutResendsIsReportedWithTheServerText) {
    firmsim::Fault fault(firmsim::FaultMode::Failure);
    fault.status = 120;
    fault.message = "账户不存在";
    server.faults().add(fault);
    connection->sendReuqestWithBuilder(&observer, &observer, 0, "k1");
    ASSERT_TRUE(waitFor([&] { return !network.failures.empty(); }));
    EXPECT_EQ(network.failures[0].error, (ZELError{"账户不存在", 101}));
}

TEST_F(ZELConnectionFirmsimTest, ExpiredSessionIsRenewedAndTheRequestRebuilt) {
    server.expireSessions();
    std::string fresh;
    // Stands in for logging on again: it gets a new session for the same key and stores its token
    // before it reports success, so the request rebuilt afterwards picks up the new token.
    network.renew = [&](ZELConnection&) {
        fresh = server.issueSession(kSessionKey);
        ZELSetSessionToken(fresh);
        return std::optional<bool>(true);
    };
    connection->sendReuqestWithBuilder(&observer, &observer, 3, "k1");
    // The connection suspends itself when it learns of the expiry. The renewal is started from a
    // timer, so the clock is advanced only once the suspension is seen.
    ASSERT_TRUE(waitFor([&] { return connection->isSuspended(); }));
    loop().advance(0.2);
    EXPECT_EQ(network.renewals, 1);
    ASSERT_TRUE(waitFor([&] { return !network.replies.empty(); }));
    EXPECT_EQ(network.replies[0].body, kBody);
    const auto sent = server.log().entriesFor("31000", "40");
    ASSERT_EQ(sent.size(), 2u);
    // A rebuilt request has a new package id, unlike a plain resend, which repeats the old bytes
    // with the old id.
    EXPECT_NE(sent[0].envelope.packageId, sent[1].envelope.packageId);
    EXPECT_EQ(sent[1].envelope.session, fresh);

    // A single try too: the server handled nothing under the old session, so
    // it is rebuilt with the new one and written once more.
    server.expireSessions();
    // k2 has a log entry of its own under 41, so its two writes are counted apart from those of
    // k1.
    connection->sendReuqestWithBuilder(&observer, &observer, 1, "k2");
    ASSERT_TRUE(waitFor([&] { return connection->isSuspended(); }));
    loop().advance(0.2);
    ASSERT_TRUE(waitFor([&] { return network.replies.size() == 2; }));
    EXPECT_EQ(network.replies[1].identifier, "k2");
    EXPECT_TRUE(network.failures.empty());
    EXPECT_EQ(network.renewals, 2);
    const auto once = server.log().entriesFor("31000", "41");
    ASSERT_EQ(once.size(), 2u);
    EXPECT_NE(once[0].envelope.packageId, once[1].envelope.packageId);
    EXPECT_EQ(once[1].envelope.session, fresh);
    EXPECT_TRUE(context->isIdle());
}

// Once only: a single try that meets a second expiry after its rebuild is
// not written a third time; its observer hears that the outcome is unknown.
TEST_F(ZELConnectionFirmsimTest, ASingleTryExpiredTwiceIsUnknown) {
    network.renew = [&](ZELConnection&) { return std::optional<bool>(true); };
    // Forces the expired answer for the next two requests to 41, whatever session they carry. That
    // is why the renewal above can report success without a new token.
    server.faults().add(firmsim::FaultPlan::Entry{firmsim::Fault(firmsim::FaultMode::SessionExpired), "31000",
                                                  "41", 2, false});
    connection->sendReuqestWithBuilder(&observer, &observer, 1, "k2");
    // First round: the single try meets the expiry, the session is renewed, and the request is
    // rebuilt and written a second time. That second write meets the second forced expiry.
    ASSERT_TRUE(waitFor([&] { return connection->isSuspended(); }));
    loop().advance(0.2);
    ASSERT_TRUE(waitFor([&] { return !network.failures.empty(); }));
    EXPECT_EQ(network.failures[0].error,
              (ZELError{ZELErrorTextSessionExpiredAgain, ZELErrorCodeOutcomeUnknown}));
    EXPECT_EQ(network.failures[0].identifiers, (std::vector<std::string>{"k2"}));
    // The request has been given up, but the connection still has its second renewal to do. After
    // it the connection is usable again, which gives two renewals for two writes.
    loop().advance(0.2);
    ASSERT_TRUE(waitFor([&] { return !connection->isSuspended(); }));
    EXPECT_EQ(network.renewals, 2);
    EXPECT_TRUE(network.replies.empty());
    EXPECT_TRUE(context->isIdle());
    EXPECT_EQ(server.log().entriesFor("31000", "41").size(), 2u);
}

TEST_F(ZELConnectionFirmsimTest, ClosedConnectionRebuildsOnTheNextConnect) {
    // The server closes after taking the request. With 3 tries, k1 is not reported as failed but
    // kept to be rebuilt.
    server.faults().add(firmsim::Fault(firmsim::FaultMode::Close));
    connection->sendReuqestWithBuilder(&observer, &observer, 3, "k1");
    // The next request must find the connection closed, or it would be written to the dying socket
    // instead of starting a new connect.
    ASSERT_TRUE(waitFor([&] { return network.disconnected == 1; }));
    EXPECT_TRUE(network.replies.empty());
    connection->sendReuqestWithBuilder(&observer, &observer, 0, "k2"); // connects again
    // Two replies come although k2 alone was asked for after the close: connecting again also
    // sends the k1 that was kept.
    ASSERT_TRUE(waitFor([&] { return network.replies.size() == 2; }));
    EXPECT_EQ(network.replies[0].identifier, "k1"); // the rebuilt one first
    EXPECT_EQ(network.replies[1].identifier, "k2");
}

#endif
