/*
 * Drives ZELHttpConnectionContext the way a connection does: appendData adds the bytes of each
 * read, and getResonse hands out the next complete reply, if there is one. On top of cutting
 * replies, the context enforces limits on the header block and on the declared body. Breaking one
 * sets receiveError, which blocks further replies until resetReceiveState clears both the error
 * and the buffer. The tests vary where reads are split, how large replies are and how many share a
 * buffer.
 */
#include "kit/ZELHttpConnectionContext.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

std::string bodyOf(const ZELHTTPResponse& r) {
    return std::string(r.data().begin(), r.data().end());
}

} // namespace

TEST(ZELHttpConnectionContext, BlankLineIsFoundWhereverTheReadsSplitIt) {
    const std::string reply = "HTTP/1.1 200 OK\r\nETag: 0,1,0,0\r\nContent-Length: 3\r\n\r\nabc";
    const std::size_t blank = reply.find("\r\n\r\n");
    // The cuts run from one byte before the blank line to just after it, so its four bytes are
    // split 1/3, 2/2 and 3/1 as well as left whole. A search that resumed only at the newly added
    // bytes would miss the split ones. At the last cut the header is complete but the body is
    // still absent.
    for (std::size_t cut = blank - 1; cut <= blank + 4; ++cut) {
        ZELHttpConnectionContext context;
        context.appendData(bytesOf(reply.substr(0, cut)));
        EXPECT_FALSE(context.getResonse()) << cut;
        context.appendData(bytesOf(reply.substr(cut)));
        auto r = context.getResonse();
        ASSERT_TRUE(r) << cut;
        EXPECT_EQ(bodyOf(*r), "abc");
        EXPECT_TRUE(context.recBuffer().empty());
    }
}

TEST(ZELHttpConnectionContext, LimitsOnTheHeaderBlockAndTheDeclaredBody) {
    // The first number limits the header block, not counting the blank line that ends it, and the
    // second the declared body.
    const ZELReplyLimits limits{100, 1000};
    struct Case {
        const char* name;
        std::string bytes;
        bool failed;
        bool complete;
    };
    // These two lines take 14 + 15 = 29 bytes, so 71 filler bytes bring the block to exactly 100.
    const std::string head = "HTTP/1.1 200\r\nETag: 0,1,0,0\r\n";
    const Case cases[] = {
        {"header block of exactly the limit", head + std::string(100 - head.size(), 'h') + "\r\n\r\n", false,
         true},
        {"header block one over", head + std::string(101 - head.size(), 'h') + "\r\n\r\n", true, false},
        {"unended header block at the limit", std::string(102, 'h'), false, false},
        {"unended header block past it", std::string(104, 'h'), true, false},
        {"body of exactly the limit", head + "Content-Length: 1000\r\n\r\n" + std::string(1000, 'b'), false,
         true},
        {"declared body one over, refused before it comes", head + "Content-Length: 1001\r\n\r\n", true,
         false},
        {"declared body beyond any int", head + "Content-Length: 99999999999999999999\r\n\r\n", true, false},
    };
    // An unended block is given room for a blank line that has only partly arrived: 102 bytes
    // still wait, while 104 less three such bytes leave 101, over the limit.
    for (const auto& c : cases) {
        ZELHttpConnectionContext context;
        context.setReplyLimits(limits);
        context.appendData(bytesOf(c.bytes));
        EXPECT_EQ(context.getResonse().has_value(), c.complete) << c.name;
        EXPECT_EQ(context.receiveError().has_value(), c.failed) << c.name;
        if (!c.failed) continue;
        // Once failed, nothing more is cut until the state is reset.
        context.appendData(bytesOf("\r\n\r\nHTTP/1.1 200\r\n\r\n"));
        EXPECT_FALSE(context.getResonse()) << c.name;
        context.resetReceiveState();
        EXPECT_FALSE(context.receiveError()) << c.name;
        EXPECT_TRUE(context.recBuffer().empty()) << c.name;
        // After the reset the same context must serve a new stream, with nothing of the refused
        // reply left in front of it.
        context.appendData(bytesOf("HTTP/1.1 200\r\nContent-Length: 2\r\n\r\nok"));
        auto r = context.getResonse();
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(bodyOf(*r), "ok");
    }
}

// Without limits of its own a context takes bodies up to the HTTP client's
// cap, 8 MB, and refuses a larger one as soon as its length is declared,
// saying why.
TEST(ZELHttpConnectionContext, DefaultBodyCapIsTheHttpClients) {
    // The expected message below spells out 8388608 and 8388609, so a changed cap should stop the
    // test here first.
    ASSERT_EQ(net::kHttpDefaultMaxBodyBytes, 8u << 20);
    const std::size_t cap = net::kHttpDefaultMaxBodyBytes;
    {
        ZELHttpConnectionContext context;
        context.appendData(bytesOf("HTTP/1.1 200\r\nContent-Length: " + std::to_string(cap) + "\r\n\r\n"));
        context.appendData(Bytes(cap, 'b'));
        auto r = context.getResonse();
        ASSERT_TRUE(r);
        EXPECT_EQ(r->data().size(), cap);
        EXPECT_FALSE(context.receiveError());
    }
    ZELHttpConnectionContext context;
    context.appendData(bytesOf("HTTP/1.1 200\r\nContent-Length: " + std::to_string(cap + 1) + "\r\n\r\n"));
    // No body byte has been added: the declared length alone is enough for the refusal.
    EXPECT_FALSE(context.getResonse());
    ASSERT_TRUE(context.receiveError());
    EXPECT_EQ(*context.receiveError(), "the reply is larger than allowed: a body of 8388609 bytes, over the cap of "
                                       "8388608");
}

TEST(ZELHttpConnectionContext, ManyRepliesInOneBufferAndOneReplyInManyReads) {
    ZELHttpConnectionContext context;
    std::string stream;
    for (int i = 0; i < 50; ++i)
        stream += "HTTP/1.1 200\r\nContent-Length: " + std::to_string(i) + "\r\n\r\n" + std::string(i, 'x');
    context.appendData(bytesOf(stream));
    // Body i has i bytes, so the sizes show that the replies come out in order, the empty first
    // one included.
    for (int i = 0; i < 50; ++i) {
        auto r = context.getResonse();
        ASSERT_TRUE(r) << i;
        EXPECT_EQ(r->data().size(), static_cast<std::size_t>(i));
    }
    EXPECT_FALSE(context.getResonse());

    const std::string big = "HTTP/1.1 200\r\nContent-Length: 100000\r\n\r\n" + std::string(100000, 'y');
    for (std::size_t at = 0; at < big.size(); at += 1024) {
        // Asking before each piece makes the context look at a partial reply again and again,
        // beginning with an empty buffer. The 100040 bytes arrive in 98 pieces, the last of 712
        // bytes, and no earlier call may give a reply or lose bytes.
        EXPECT_FALSE(context.getResonse());
        context.appendData(bytesOf(big.substr(at, 1024)));
    }
    auto r = context.getResonse();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->data().size(), 100000u);
}
