/*
 * Feeds byte buffers to ZELHTTPResponse::cutFromBuffer, which takes one complete reply off the
 * front of the buffer, or returns nothing and leaves the buffer as it was. A caller therefore
 * appends each read to the same buffer and calls it until nothing comes back. The tests check that
 * contract with several replies in one read, with random splits, and with odd or oversized
 * Content-Length values. They also check how header names and values are parsed.
 */
#include "kit/ZELHTTPResponse.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using Bytes = ZELHTTPResponse::Bytes;

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

std::string textOf(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

// Content-Length is taken from the body itself, so the replies built here are always consistent;
// the tests for bad lengths write their bytes by hand.
std::string reply(const std::string& etag, const std::string& body) {
    return "HTTP/1.1 200 OK\r\nETag: " + etag + "\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\n\r\n" + body;
}

} // namespace

TEST(ZELHTTPResponse, CutsTwoRepliesFromOneReadInOrder) {
    Bytes buffer = bytesOf(reply("0,1,0,0", "first") + reply("0,2,0,0", "second!") + "HTTP/1.1 2");
    auto first = ZELHTTPResponse::cutFromBuffer(buffer);
    ASSERT_TRUE(first);
    EXPECT_EQ(textOf(first->data()), "first");
    EXPECT_EQ(first->header("ETag"), "0,1,0,0");
    auto second = ZELHTTPResponse::cutFromBuffer(buffer);
    ASSERT_TRUE(second);
    EXPECT_EQ(textOf(second->data()), "second!");
    EXPECT_FALSE(ZELHTTPResponse::cutFromBuffer(buffer));
    EXPECT_EQ(textOf(buffer), "HTTP/1.1 2"); // the start of the next stays
}

TEST(ZELHTTPResponse, RandomSplitsGiveEveryReplyWhole) {
    std::string stream;
    std::vector<std::string> bodies;
    for (int i = 0; i < 40; ++i) {
        std::string body(static_cast<std::size_t>(i * 7 % 53), static_cast<char>('a' + i % 26));
        // The explicit length 6 is needed because a plain C string would end at the zero byte.
        // Such bodies show that the cut goes by Content-Length and not by the next blank line.
        if (i % 5 == 0) body += std::string("\r\n\r\n\0x", 6); // blank lines and a zero inside a body
        bodies.push_back(body);
        stream += reply("0," + std::to_string(i) + ",0,0", body);
    }
    // The fixed seed gives the same splits on each run, so a failing round can be repeated.
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        Bytes buffer;
        std::vector<std::string> got;
        std::size_t pos = 0;
        while (pos < stream.size()) {
            const std::size_t n = std::min<std::size_t>(stream.size() - pos, 1 + random() % 97);
            buffer.insert(buffer.end(), stream.begin() + static_cast<std::ptrdiff_t>(pos),
                          stream.begin() + static_cast<std::ptrdiff_t>(pos + n));
            pos += n;
            // One read of up to 97 bytes can finish one reply and bring a short one whole, so the
            // buffer is emptied of complete replies after each read. With a single call, replies
            // could be left behind after the last read.
            while (auto r = ZELHTTPResponse::cutFromBuffer(buffer))
                got.push_back(textOf(r->data()));
        }
        ASSERT_EQ(got, bodies) << "round " << round;
        EXPECT_TRUE(buffer.empty());
    }
}

TEST(ZELHTTPResponse, HeaderEdgeCases) {
    struct Case {
        const char* name;
        std::string bytes;
        bool complete;
        std::string body;
        // Bytes that must stay in the buffer after the cut. For an incomplete case body and rest
        // are not looked at, since the whole input must remain.
        std::string rest;
    };
    const Case cases[] = {
        {"no Content-Length: empty body, cut at once", "HTTP/1.1 200 OK\r\nETag: 0,1,0,0\r\n\r\nxyz", true,
         "", "xyz"},
        {"lower-case name is not the length", "HTTP/1.1 200\r\ncontent-length: 3\r\n\r\nabc", true, "",
         "abc"},
        {"header block not ended", "HTTP/1.1 200\r\nContent-Length: 3\r\n", false, "", ""},
        {"body short", "HTTP/1.1 200\r\nContent-Length: 4\r\n\r\nabc", false, "", ""},
        {"padded value", "HTTP/1.1 200\r\nContent-Length:   2  \r\n\r\nabc", true, "ab", "c"},
        {"value with trailing text", "HTTP/1.1 200\r\nContent-Length: 2x\r\n\r\nabc", true, "ab", "c"},
        {"negative length reads as none", "HTTP/1.1 200\r\nContent-Length: -5\r\n\r\nabc", true, "", "abc"},
        {"non-numeric length", "HTTP/1.1 200\r\nContent-Length: many\r\n\r\nabc", true, "", "abc"},
        {"header without value", "HTTP/1.1 200\r\nContent-Length:\r\n\r\nabc", true, "", "abc"},
        {"only a blank line", "\r\n\r\n", true, "", ""},
    };
    for (const auto& c : cases) {
        Bytes buffer = bytesOf(c.bytes);
        auto r = ZELHTTPResponse::cutFromBuffer(buffer);
        // This has to be an ASSERT: the lines below dereference r whenever the case is marked
        // complete.
        ASSERT_EQ(r.has_value(), c.complete) << c.name;
        if (!c.complete) {
            EXPECT_EQ(textOf(buffer), c.bytes) << c.name; // nothing taken
            continue;
        }
        EXPECT_EQ(textOf(r->data()), c.body) << c.name;
        EXPECT_EQ(textOf(buffer), c.rest) << c.name;
    }
}

TEST(ZELHTTPResponse, HeaderValuesAreTrimmedAndCutAtTheirFirstColon) {
    Bytes buffer =
        bytesOf("HTTP/1.1 200 OK\r\n  Date :  10:20:30 \r\nETag:\t0,5,18,36\t\r\nX-Empty:\r\n\r\n");
    auto r = ZELHTTPResponse::cutFromBuffer(buffer);
    ASSERT_TRUE(r);
    // The value ends at the next colon, so 10:20:30 is read as 10. The spaces around the name and
    // the value are dropped as well.
    EXPECT_EQ(r->header("Date"), "10");
    EXPECT_EQ(r->header("ETag"), "0,5,18,36");
    // A header with an empty value is present and gives an empty text, unlike an absent one, which
    // gives no value.
    EXPECT_EQ(r->header("X-Empty"), "");
    EXPECT_FALSE(r->header("HTTP/1.1 200 OK")); // the status line has no colon
    EXPECT_FALSE(r->header("etag"));            // names are matched exactly
}

TEST(ZELHTTPResponse, HugeLengthWaitsWithoutReadingPastTheBuffer) {
    // The number is above the largest 64-bit value, about 1.8 * 10^19. The reply has to count as
    // incomplete; a length that wrapped round could pass for a small one and cut the buffer in the
    // wrong place.
    const std::string text = "HTTP/1.1 200\r\nContent-Length: 99999999999999999999\r\n\r\nabc";
    Bytes buffer = bytesOf(text);
    EXPECT_FALSE(ZELHTTPResponse::cutFromBuffer(buffer));
    EXPECT_EQ(buffer.size(), text.size());
}
