/*
 * Feeds raw bytes to RequestCutter and checks the requests that come out, then checks the bytes
 * formatReply writes. The cutter keeps what feed() gives it, and next() hands out one whole
 * request or nothing. Nothing can mean that bytes are still to come or that the stream is broken,
 * and failed() tells the two apart.
 */
#include "firmsim/Http.h"

#include <gtest/gtest.h>

#include <random>

using namespace firmsim;

namespace {

// No space follows the colons here, while other tests write one: the cutter has to take both
// forms.
std::string post(const std::string& body) {
    return "POST / HTTP/1.1\r\nUser-Agent:ZEL IOS Client\r\nContent-Length:" + std::to_string(body.size()) +
           "\r\nConnection:Keep-Alive\r\n\r\n" + body;
}

// One feed can complete several requests or none, so next() is called until it gives nothing.
std::vector<std::string> cutAll(RequestCutter& cutter) {
    std::vector<std::string> bodies;
    while (auto r = cutter.next())
        bodies.push_back(codec::textOf(r->body));
    return bodies;
}

} // namespace

TEST(RequestCutter, PipelinedRequestsWithHeartbeatsBetween) {
    RequestCutter cutter;
    // Zero bytes are built by count because a "\0" literal would convert to an empty string. The
    // last request has an empty body and must still come out.
    std::string stream = std::string(1, '\0') + post("a=1") + std::string(3, '\0') + post("b=22") + post("");
    cutter.feed(codec::bytesOf(stream));
    EXPECT_EQ(cutAll(cutter), (std::vector<std::string>{"a=1", "b=22", ""}));
    EXPECT_EQ(cutter.buffered(), 0u);
    EXPECT_FALSE(cutter.failed());
}

TEST(RequestCutter, RandomSplitsGiveEveryRequestWhole) {
    // The fixed seed gives the same bodies and cuts on every run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::string stream;
    std::vector<std::string> bodies;
    for (int i = 0; i < 40; ++i) {
        std::string body = "tc_packageid=" + std::to_string(i) + std::string(rng() % 300, 'x');
        bodies.push_back(body);
        stream += post(body);
        if (i % 3 == 0) stream += std::string(1, '\0');
    }
    for (int round = 0; round < 20; ++round) {
        RequestCutter cutter;
        std::vector<std::string> got;
        for (std::size_t at = 0; at < stream.size();) {
            // Pieces of 1 to 97 bytes, so cuts can fall inside a header line, the blank line or a
            // body; at least one byte goes each time, so the loop ends.
            const std::size_t n = std::min<std::size_t>(1 + rng() % 97, stream.size() - at);
            cutter.feed(reinterpret_cast<const std::uint8_t*>(stream.data() + at), n);
            at += n;
            for (auto& b : cutAll(cutter))
                got.push_back(b);
        }
        EXPECT_EQ(got, bodies);
    }
}

TEST(RequestCutter, ProbeGetAndHeaderLookup) {
    RequestCutter cutter;
    cutter.feed(codec::bytesOf("GET / HTTP/1.1\r\nHost: x\r\nAccept: image/png\r\n\r\n"));
    auto r = cutter.next();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->method, "GET");
    EXPECT_EQ(r->path, "/");
    EXPECT_TRUE(r->body.empty());
    EXPECT_EQ(r->header("accept"), "image/png");
}

// The last case never ends its header, so only the size limit can stop it; otherwise the cutter
// would go on waiting.
TEST(RequestCutter, BrokenStreamsStopTheCutter) {
    const std::string cases[] = {
        "POST / HTTP/1.1\r\nContent-Length: -1\r\n\r\n",
        "POST / HTTP/1.1\r\nContent-Length: 12abc\r\n\r\n",
        "POST / HTTP/1.1\r\nContent-Length: 999999999\r\n\r\n",
        "DELETE / HTTP/1.1\r\n\r\n",
        "garbage\r\n\r\n",
        std::string(RequestCutter::kMaxHeaderBytes + 10, 'x'),
    };
    for (const auto& c : cases) {
        RequestCutter cutter;
        cutter.feed(codec::bytesOf(c));
        EXPECT_FALSE(cutter.next());
        EXPECT_TRUE(cutter.failed()) << c.substr(0, 40);
        cutter.feed(codec::bytesOf(post("a=1")));
        EXPECT_FALSE(cutter.next()); // stays stopped
    }
}

// One byte short is not an error: next() gives nothing, failed() stays false, and the last byte
// completes the request.
TEST(RequestCutter, WaitsForTheWholeBody) {
    RequestCutter cutter;
    const std::string full = post("abcdef");
    cutter.feed(codec::bytesOf(full.substr(0, full.size() - 1)));
    EXPECT_FALSE(cutter.next());
    EXPECT_FALSE(cutter.failed());
    cutter.feed(codec::bytesOf(full.substr(full.size() - 1)));
    auto r = cutter.next();
    ASSERT_TRUE(r);
    EXPECT_EQ(codec::textOf(r->body), "abcdef");
}

TEST(ReplyWriter, StatusLineHeadersAndLength) {
    HttpReply reply;
    reply.headers = {{"ETag", "0,3,0,0"}};
    reply.body = codec::bytesOf("xyz");
    // The writer adds Content-Length itself, after the caller's headers.
    EXPECT_EQ(codec::textOf(formatReply(reply)),
              "HTTP/1.1 200 OK\r\nETag: 0,3,0,0\r\nContent-Length: 3\r\n\r\nxyz");
}
