// The slow server of the tests: replies held, and replies that stall
// halfway. Only lower bounds of time are checked: a slow machine can make a
// reply later, never earlier.
#include "firmsim/Server.h"

#include "firmsim/RawClient.h"

#include <gtest/gtest.h>

#include <asio.hpp>

#include <chrono>
#include <cstdlib>

using namespace firmsim;
using namespace firmsim::test;

namespace {

using Clock = std::chrono::steady_clock;

// The id passed here comes back as the second field of the reply's ETag, so ask(2) is answered
// with "0,2,0,0".
std::string ask(int id) {
    return httpPost(envelope("tc_mfuncno=9&tc_sfuncno=1", id));
}

// The checks here are EXPECT and not ASSERT, because ASSERT needs a function that returns void.
// The reply is registered after the start but before a client connects, so no request can miss it.
std::unique_ptr<Server> startServer(Options options) {
    auto server = std::make_unique<Server>(options);
    EXPECT_TRUE(server->start());
    firmsim::RecordSet set("rows");
    set.column("text", FieldType::Text);
    for (int i = 0; i < 3; ++i) set.row({"line " + std::to_string(i)});
    server->handlers().setReply("9", "1", Reply::ok({set}));
    return server;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

} // namespace

TEST(ServerLatencyTest, EveryReplyIsHeldAndArrivesWholeInOrder) {
    Options options;
    options.replyDelayMs = 300;
    auto server = startServer(options);
    RawClient client(server->port());
    const auto start = Clock::now();
    client.send(ask(1) + ask(2));
    for (const char* etag : {"0,1,0,0", "0,2,0,0"}) {
        auto reply = client.read();
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->etag(), etag);
    }
    // The clock starts before the single send of both requests, so one delay of 300 ms is the
    // least the pair can take. Whether the second reply waits a further 300 ms is left open.
    EXPECT_GE(millisecondsSince(start), 300);
    EXPECT_EQ(server->log().entries().size(), 2u) << "logged on arrival, before the delay";
}

TEST(ServerLatencyTest, AStalledReplyComesInTwoPartsApart) {
    Options options;
    options.readStallMs = 500;
    auto server = startServer(options);
    asio::io_context io;
    asio::ip::tcp::socket socket(io);
    socket.connect({asio::ip::make_address("127.0.0.1"), server->port()});
    const auto start = Clock::now();
    asio::write(socket, asio::buffer(ask(1)));
    std::string received(64 * 1024, '\0');
    // A single read_some returns whatever has arrived so far, which makes the stall visible as a
    // short first read.
    const std::size_t first = socket.read_some(asio::buffer(received));
    const auto header = received.find("Content-Length: ");
    ASSERT_NE(header, std::string::npos) << "the first half holds the head";
    // The text "Content-Length: " is 16 characters long, and stoul stops at the line end behind
    // the digits.
    const std::size_t length = std::stoul(received.substr(header + 16));
    // The full size is the head, its 4-byte blank line and the body: a head ending at offset 100
    // with a length of 50 gives 154.
    const std::size_t whole = received.find("\r\n\r\n") + 4 + length;
    EXPECT_LT(first, whole) << "the first read ends halfway";
    std::size_t got = first;
    while (got < whole) got += socket.read_some(asio::buffer(received.data() + got, received.size() - got));
    EXPECT_EQ(got, whole);
    EXPECT_GE(millisecondsSince(start), 500);
}

TEST(ServerLatencyTest, TheEnvironmentSlowsAServerThatAsksNothing) {
    ::setenv("QV_FIRMSIM_REPLY_DELAY_MS", "200", 1);
    // The variable is set just around this call, so it has to be picked up while the server is
    // made and started. It is gone before the request is sent and does not reach later tests.
    auto server = startServer({});
    ::unsetenv("QV_FIRMSIM_REPLY_DELAY_MS");
    RawClient client(server->port());
    const auto start = Clock::now();
    client.send(ask(1));
    ASSERT_TRUE(client.read());
    EXPECT_GE(millisecondsSince(start), 200);
}
