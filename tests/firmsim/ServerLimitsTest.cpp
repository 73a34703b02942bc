// Limits that keep one client from starving the others: each test ends with
// a well-behaved client still being answered.
#include "firmsim/Server.h"

#include "firmsim/RawClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <thread>

using namespace firmsim;
using namespace firmsim::test;

namespace {

std::string ask(int id) {
    return httpPost(envelope("tc_mfuncno=9&tc_sfuncno=1", id));
}

bool answers(const Server& server) {
    RawClient client(server.port());
    client.send(ask(1));
    auto reply = client.read();
    return reply && reply->etag() == "0,1,0,0";
}

class ServerLimitsTest : public ::testing::Test {
protected:
    void start(Options options) {
        server = std::make_unique<Server>(options);
        ASSERT_TRUE(server->start());
        server->handlers().setReply("9", "1", Reply::ok({RecordSet("small")}));
    }
    std::unique_ptr<Server> server;
};

} // namespace

TEST_F(ServerLimitsTest, RequestWithTooManyPairsIsRefusedQuickly) {
    start({});
    std::string text = "tc_mfuncno=9&tc_sfuncno=1";
    for (int i = 0; i < 200000; ++i)
        text += "&k" + std::to_string(i % 1000) + "=v";
    RawClient client(server->port());
    client.send(ask(1) + httpPost(envelope(text, 2)));
    ASSERT_TRUE(client.read());
    auto refused = client.read();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->etag(), "120,0,0,0");
    EXPECT_NE(server->log().entries().back().error.find("pairs"), std::string::npos);
    // A request at the limit is still read, and the connection goes on.
    std::string many = "tc_mfuncno=9&tc_sfuncno=1";
    for (int i = 0; i < 5000; ++i)
        many += "&p" + std::to_string(i) + "=" + std::to_string(i);
    client.send(httpPost(envelope(many, 3)));
    auto read = client.read();
    ASSERT_TRUE(read);
    EXPECT_EQ(read->etag(), "0,3,0,0");
    EXPECT_EQ(findPair(server->log().entries().back().envelope.clear, "p4999"), "4999");
    EXPECT_TRUE(answers(*server));
}

TEST_F(ServerLimitsTest, IdleAndUnfinishedConnectionsAreClosedAndTheOverflowRefused) {
    Options options;
    options.maxConnections = 3;
    options.idleTimeoutSeconds = 0.3;
    options.requestTimeoutSeconds = 0.3;
    start(options);
    RawClient begun(server->port()), heartbeat(server->port()), silent(server->port());
    begun.send("P");                     // a request begun and never finished
    heartbeat.send(std::string(1, '\0')); // an idle heartbeat
    ASSERT_TRUE(eventually([&] { return server->connectionCount() == 3; }));

    // Over the limit: a clear refusal, then the end of the stream.
    RawClient extra(server->port());
    auto busy = extra.read();
    ASSERT_TRUE(busy);
    EXPECT_FALSE(busy->etag());
    EXPECT_EQ(busy->headers["Connection"], "close");
    EXPECT_TRUE(extra.closed());
    EXPECT_EQ(server->refusedCount(), 1u);

    // The three are let go once their time is up; others get in again.
    EXPECT_TRUE(begun.closed());
    EXPECT_TRUE(heartbeat.closed());
    EXPECT_TRUE(silent.closed());
    EXPECT_EQ(server->timedOutCount(), 3u);
    EXPECT_TRUE(answers(*server));
}

TEST_F(ServerLimitsTest, HeldReplyKeepsItsConnectionOpenPastTheIdleTime) {
    Options options;
    options.idleTimeoutSeconds = 0.2;
    start(options);
    auto gate = std::make_shared<Gate>();
    Fault held(FaultMode::Delay);
    held.gate = gate;
    server->faults().add(held);
    RawClient client(server->port());
    client.send(ask(7));
    ASSERT_TRUE(eventually([&] { return server->log().size() == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    gate->open();
    auto reply = client.read();
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->etag(), "0,7,0,0");
    EXPECT_EQ(server->timedOutCount(), 0u);
}

TEST_F(ServerLimitsTest, ClientThatDoesNotReadIsNoLongerReadFrom) {
    Options options;
    options.maxQueuedReplyBytes = 64 * 1024;
    start(options);
    // Replies that do not compress: 8 KB each.
    std::mt19937 random(5);
    Bytes noise(8192);
    for (auto& b : noise)
        b = static_cast<std::uint8_t>(random());
    Reply big;
    big.body = noise;
    server->handlers().setReply("9", "2", big);

    constexpr int kRequests = 4000; // 32 MB of replies, far beyond socket buffers
    std::string stream;
    for (int i = 1; i <= kRequests; ++i)
        stream += httpPost(envelope("tc_mfuncno=9&tc_sfuncno=2", i));
    RawClient greedy(server->port());
    greedy.sendSome(stream);
    // The server stops taking requests once the unread replies pile up: the
    // count of requests read settles (half a second without change).
    std::size_t seen = 0;
    int still = 0;
    for (int polls = 0; polls < 600 && still < 5; ++polls) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::size_t now = server->log().size();
        still = now == seen && now > 0 ? still + 1 : 0;
        seen = now;
    }
    ASSERT_EQ(still, 5);
    EXPECT_LT(seen, static_cast<std::size_t>(kRequests / 2));
    EXPECT_TRUE(answers(*server));

    // Nothing was dropped: once the client reads, every reply comes.
    for (int i = 1; i <= kRequests; ++i) {
        auto reply = greedy.read();
        ASSERT_TRUE(reply) << "reply " << i;
        ASSERT_EQ(reply->etag(), "0," + std::to_string(i) + ",0,0");
        ASSERT_EQ(reply->body.size(), noise.size());
    }
}
