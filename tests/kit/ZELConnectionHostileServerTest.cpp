// The connection against a scripted server that misbehaves: a partial reply
// then a close, a huge Content-Length, an endless header block, a reply that
// stalls half-way. Each time the stream is given up as a failed connection,
// nothing of it reaches the next connection, the receive buffer stays within
// its limits, and the requests that follow are answered.
#include "support/Wait.h"
#include "kit/ZELConnection.h"

#include "foundation/RunLoop.h"
#include "kit/ZELHttpConnectionContext.h"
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

constexpr std::size_t kHeaderLimit = 4 * 1024;
constexpr std::size_t kBodyLimit = 256 * 1024;

class ZELConnectionHostileServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ZELResetSessionForTesting();
        context = std::make_shared<ZELHttpConnectionContext>(10);
        context->setReplyLimits({kHeaderLimit, kBodyLimit});
        context->setDelegate(&network);
        connection = ZELConnection::initWithContext(context);
        connection->setDelegate(&network);
        for (int i = 1; i <= 16; ++i)
            observer.texts["k" + std::to_string(i)] = "tc_mfuncno=31000&tc_sfuncno=" + std::to_string(i);
        ASSERT_TRUE(connection->connectToHost(peer.hostPort(), 10));
        ASSERT_TRUE(waitFor([&] { return network.connected == 1; }));
    }
    void TearDown() override { connection->invalidate(); }

    // The package id of a request the peer received.
    static std::string id(const ReceivedRequest& r) { return envelopePairs(r.body)["tc_packageid"]; }

    // Sends k1..kn, lets the peer answer each on the current connection and
    // answers how many replies came.
    std::size_t askAndAnswer(int n) {
        const std::size_t before = network.replies.size();
        for (int i = 1; i <= n; ++i)
            connection->sendReuqestWithBuilder(&observer, &observer, 0, "k" + std::to_string(i));
        if (!peer.waitForRequests(static_cast<std::size_t>(n))) return 0;
        for (const auto& request : peer.requests())
            peer.send(httpReply("0," + id(request) + ",0,0", "ok"));
        waitFor([&] { return network.replies.size() == before + static_cast<std::size_t>(n); });
        return network.replies.size() - before;
    }

    // The connection was given up as a failed one.
    bool droppedAsFailed() {
        return waitFor([&] { return network.disconnected == 1; }) && !network.socketErrors.empty() &&
               network.socketErrors.back() == -1;
    }

    LoopbackPeer peer;
    FakeNetwork network;
    TextObserver observer;
    std::shared_ptr<ZELHttpConnectionContext> context;
    std::shared_ptr<ZELConnection> connection;
};

} // namespace

TEST_F(ZELConnectionHostileServerTest, PartialReplyThenCloseLeavesNothingForTheNextConnection) {
    connection->sendReuqestWithBuilder(&observer, &observer, 0, "k1");
    ASSERT_TRUE(peer.waitForRequests(1));
    peer.send("HTTP/1.1 200 OK\r\nETag: 0,1,0,0\r\nContent-Length: 100\r\n\r\nonly the start");
    ASSERT_TRUE(waitFor([&] { return !context->recBuffer().empty(); }));
    peer.closeConnection();
    ASSERT_TRUE(waitFor([&] { return network.disconnected == 1; }));
    EXPECT_TRUE(context->recBuffer().empty());

    // The next request connects again; all sixteen are answered there.
    EXPECT_EQ(askAndAnswer(16), 16u);
    EXPECT_EQ(network.connected, 2);
}

TEST_F(ZELConnectionHostileServerTest, HugeContentLengthDropsTheStreamAtOnce) {
    connection->sendReuqestWithBuilder(&observer, &observer, 3, "k1");
    ASSERT_TRUE(peer.waitForRequests(1));
    peer.send("HTTP/1.1 200 OK\r\nETag: 0,1,0,0\r\nContent-Length: 2000000000\r\n\r\n" + std::string(8192, 'x'));
    ASSERT_TRUE(droppedAsFailed());
    EXPECT_EQ(context->receiveError(), std::nullopt) << "a new connection starts clean";
    EXPECT_LE(context->recBuffer().capacity(), kBodyLimit);

    // The written request had a resend left: it goes out again, rebuilt,
    // on the next connection (which the next request opens), and both are
    // answered there.
    connection->sendReuqestWithBuilder(&observer, &observer, 0, "k2");
    ASSERT_TRUE(peer.waitForAccepted(2));
    ASSERT_TRUE(peer.waitForRequests(2));
    for (const auto& request : peer.requests())
        peer.send(httpReply("0," + id(request) + ",0,0", "again"));
    ASSERT_TRUE(waitFor([&] { return network.replies.size() == 2; }));
    EXPECT_EQ(network.replies[0].identifier, "k1");
    EXPECT_EQ(network.replies[1].identifier, "k2");
}

TEST_F(ZELConnectionHostileServerTest, EndlessHeaderBlockIsCutOffAtItsLimit) {
    connection->sendReuqestWithBuilder(&observer, &observer, 0, "k1");
    ASSERT_TRUE(peer.waitForRequests(1));
    peer.send("HTTP/1.1 200 OK\r\n");
    const std::string line = "X-Padding: " + std::string(1000, 'p') + "\r\n";
    std::size_t sent = 0;
    std::size_t largest = 0;
    while (network.disconnected == 0 && sent < 4 * 1024 * 1024) {
        peer.send(line);
        sent += line.size();
        loop().runUntil([] { return false; }, 0.001);
        largest = std::max(largest, context->recBuffer().size());
    }
    ASSERT_TRUE(droppedAsFailed());
    EXPECT_LT(sent, 1024u * 1024) << "given up long before the stream ended";
    EXPECT_LE(largest, kHeaderLimit + 64 * 1024) << "the limit and at most one read beyond it";
    EXPECT_EQ(askAndAnswer(3), 3u);
}

TEST_F(ZELConnectionHostileServerTest, ReplyThatStallsHalfWayIsGivenUpWithItsRequest) {
    connection->sendReuqestWithBuilder(&observer, &observer, 0, "k1");
    ASSERT_TRUE(peer.waitForRequests(1));
    peer.send("HTTP/1.1 200 OK\r\nETag: 0,1,0,0\r\nContent-Length: 1000\r\n\r\nten bytes.");
    ASSERT_TRUE(waitFor([&] { return !context->recBuffer().empty(); }));
    loop().advance(14);
    EXPECT_EQ(network.disconnected, 0);
    loop().advance(4); // the sweep after 15 s
    ASSERT_TRUE(droppedAsFailed());
    ASSERT_EQ(network.failures.size(), 1u);
    EXPECT_EQ(network.failures[0].error.code, 3);
    EXPECT_EQ(askAndAnswer(2), 2u);
}

TEST_F(ZELConnectionHostileServerTest, RepliesJustWithinTheLimitsAreRead) {
    connection->sendReuqestWithBuilder(&observer, &observer, 0, "k1");
    ASSERT_TRUE(peer.waitForRequests(1));
    const std::string head = "HTTP/1.1 200 OK\r\nETag: 0,1,0,0\r\nContent-Length: " +
                             std::to_string(kBodyLimit) + "\r\n";
    const std::string padding(kHeaderLimit - head.size(), 'h');
    std::string reply = head + padding + "\r\n\r\n" + std::string(kBodyLimit, 'b');
    ASSERT_EQ(reply.find("\r\n\r\n"), kHeaderLimit);
    for (std::size_t at = 0; at < reply.size(); at += 16384) {
        peer.send(reply.substr(at, 16384));
        loop().runUntil([] { return false; }, 0.001);
    }
    ASSERT_TRUE(waitFor([&] { return network.replies.size() == 1; }));
    EXPECT_EQ(network.replies[0].body.size(), kBodyLimit);
    EXPECT_EQ(network.disconnected, 0);
}
