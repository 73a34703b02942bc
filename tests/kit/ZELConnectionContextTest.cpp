/*
 * Drives the package bookkeeping behind a connection without a real socket, then the HTTP framing
 * put on top of it. A package is built from an observer's text, waits in the rough draft box,
 * moves to the mailbox when it is written, and leaves on a reply, a timeout or a cancel. Recycling
 * sends written packages back to wait and be rebuilt. Time comes from the main run loop, which the
 * tests advance by hand, and the fake network records what would be reported.
 */
#include "kit/ZELConnectionContext.h"

#include "foundation/RunLoop.h"
#include "kit/ZELConnection.h"
#include "kit/ZELHttpConnectionContext.h"
#include "kit/support/FakeNetwork.h"

#include <gtest/gtest.h>

using namespace kittest;

namespace {

// The base context (no framing) with a connection that is never connected:
// writing puts packages in the mailbox without touching a socket.
class ZELConnectionContextTest : public ::testing::Test {
protected:
    // The cancelling test also calls this between its cases to get an empty context. The network
    // member is not renewed here, so what it has recorded carries over.
    void SetUp() override {
        ZELResetSessionForTesting();
        context = std::make_shared<ZELConnectionContext>(10);
        context->setDelegate(&network);
        connection = ZELConnection::initWithContext(context);
        a.texts = {{"k1", "tc_mfuncno=1&x=1"}, {"k2", "tc_mfuncno=2"}, {"k3", "tc_mfuncno=3"}};
        b.texts = {{"k1", "tc_mfuncno=9"}};
    }

    // Builds a package and puts it in the outbox, with the resend count set before it goes in.
    // Returns null, and queues nothing, when the observer has no text for the key.
    ZELConnectionContext::Package queue(TextObserver& o, const std::string& key, std::uint32_t tries = 0) {
        auto p = context->writepackageWithBuilder(&o, &o, key);
        if (p) {
            p->tryTimes = tries;
            context->dropWritePackage(p);
        }
        return p;
    }
    // Sends until nothing waits any more. The call returns false on an empty outbox, which ends
    // the loop.
    void writeAll() {
        while (context->sendWritePackageThrowsSocket(*connection)) {
        }
    }
    // Lists the ids from front to back, so the tests can check order as well as contents.
    std::vector<std::int32_t> ids(const std::deque<ZELConnectionContext::Package>& box) {
        std::vector<std::int32_t> out;
        for (const auto& p : box)
            out.push_back(p->packageID);
        return out;
    }

    FakeNetwork network;
    TextObserver a, b;
    std::shared_ptr<ZELConnectionContext> context;
    std::shared_ptr<ZELConnection> connection;
};

} // namespace

TEST_F(ZELConnectionContextTest, OldestWaitingPackageIsWrittenFirst) {
    queue(a, "k1");
    queue(a, "k2");
    queue(b, "k1");
    // New packages enter at the front and are taken from the back, so the box reads newest first.
    // The mailbox grows at its back and reads in the order of writing.
    EXPECT_EQ(ids(context->roughDraftBox()), (std::vector<std::int32_t>{3, 2, 1}));
    writeAll();
    EXPECT_TRUE(context->roughDraftBox().empty());
    EXPECT_EQ(ids(context->mailbox()), (std::vector<std::int32_t>{1, 2, 3}));
    EXPECT_FALSE(queue(a, "missing")); // no text: no package, no id taken
    EXPECT_EQ(network.packageIdMask, 3u);
}

TEST_F(ZELConnectionContextTest, RecyclingRebuildsWrittenPackagesWithResendsLeftBehindWaitingOnes) {
    // The three packages get ids 1, 2 and 3 with 3, 0 and 2 resends. Package 2 is the one that
    // recycling may not touch.
    queue(a, "k1", 3);
    queue(a, "k2", 0);
    queue(b, "k1", 2);
    writeAll();
    queue(a, "k3"); // waiting, id 4
    context->recyclingPackageInMailbox();
    EXPECT_EQ(ids(context->mailbox()), (std::vector<std::int32_t>{2})); // no resend left: stays
    // Writing takes from the back: 4 goes first because it was already waiting, then 1, then 3.
    // Those two are rebuilt on the way out and become 5 and 6.
    EXPECT_EQ(ids(context->roughDraftBox()), (std::vector<std::int32_t>{3, 1, 4}));

    // The token changes after recycling but before writing. A package rebuilt too early, at the
    // moment of recycling, would still carry the old one.
    ZELSetSessionToken("new-token");
    writeAll();
    // Written in order: the waiting one, then the rebuilt ones with new ids.
    EXPECT_EQ(ids(context->mailbox()), (std::vector<std::int32_t>{2, 4, 5, 6}));
    for (const auto& p : context->mailbox()) {
        const std::string text(p->data.begin(), p->data.end());
        if (p->packageID >= 5) {
            EXPECT_NE(text.find("TC_SESSION={new-token}"), std::string::npos);
            EXPECT_EQ(p->tryTimes, 0u); // a rebuilt package has no resends
        }
    }
}

TEST_F(ZELConnectionContextTest, RebuildWithoutTextDropsThePackage) {
    queue(a, "k1", 3);
    writeAll();
    context->recyclingPackageInMailbox();
    // The observer has nothing to say by the time its package is rebuilt. The package is dropped,
    // the send reports that nothing was written, and neither box keeps a trace of it.
    a.texts.clear();
    EXPECT_FALSE(context->sendWritePackageThrowsSocket(*connection));
    EXPECT_TRUE(context->isIdle());
}

TEST_F(ZELConnectionContextTest, CancellingMatchesBuilderKeyAndOrphans) {
    // In each case a:k1 is already written while a:k2 and b:k1 still wait, so a cancel has to look
    // in both boxes. The same key under another builder must survive.
    struct Case {
        const char* name;
        TextObserver* builder;
        std::string key;
        std::vector<std::string> left; // identifiers left, "a:" or "b:" prefixed
    };
    TextObserver orphan;
    orphan.texts = {{"o", "x=1"}};
    const Case cases[] = {
        {"one key", &a, "k1", {"a:k2", "b:k1"}},
        {"empty key: all of the builder", &a, "", {"b:k1"}},
        {"another builder", &b, "k1", {"a:k1", "a:k2"}},
    };
    for (const auto& c : cases) {
        SetUp();
        queue(a, "k1");
        writeAll();
        queue(a, "k2");
        queue(b, "k1");
        // A package whose parser is gone goes with any cancel.
        auto p = context->writepackageWithBuilder(&orphan, nullptr, "o");
        context->dropWritePackage(p);
        // An empty key matches all packages of the builder, a given key just the one.
        context->removeWritePackageToBuilder(c.builder, c.key);
        std::vector<std::string> left;
        for (auto* box : {&context->mailbox(), &context->roughDraftBox()}) {
            for (const auto& q : *box)
                left.push_back((q->builder == &a ? "a:" : "b:") + q->identifier);
        }
        // Sorted because this test is about which packages remain, not their order in the boxes.
        std::sort(left.begin(), left.end());
        EXPECT_EQ(left, c.left) << c.name;
    }
}

TEST_F(ZELConnectionContextTest, TimeoutSweepReportsAllOldPackagesAtOnce) {
    queue(a, "k1");
    writeAll();
    foundation::RunLoop::main().advance(10);
    queue(a, "k2"); // younger, waits in the outbox
    // k1 is now 15.5 seconds old and k2 is 5.5, so a limit of 15 catches k1 alone. Ten seconds
    // later k2 reaches 15.5 in its turn.
    foundation::RunLoop::main().advance(5.5);
    EXPECT_EQ(context->writePackagesTimeoutForInterval(15), 1u);
    ASSERT_EQ(network.failures.size(), 1u);
    EXPECT_EQ(network.failures[0].error, (ZELError{"请求超时", 3}));
    EXPECT_EQ(network.failures[0].identifiers, (std::vector<std::string>{"k1"}));
    foundation::RunLoop::main().advance(10);
    // k2 was never written, so the sweep covers the outbox as well as the mailbox. Its return
    // value is the number of packages it reported.
    EXPECT_EQ(context->writePackagesTimeoutForInterval(15), 1u);
    EXPECT_TRUE(context->isIdle());
    EXPECT_EQ(context->writePackagesTimeoutForInterval(15), 0u);
    EXPECT_EQ(network.failures.size(), 2u);
}

// Submits that time out are told one at a time. A page that the first
// answer closes withdraws its own submit as it goes: it is not told any more
// (its observer is gone), whichever box its submit stood in.
TEST_F(ZELConnectionContextTest, ASubmitWithdrawnWhileAnEarlierOneIsToldIsNotToldAfterIt) {
    for (bool written : {true, false}) {
        SCOPED_TRACE(written ? "written" : "never written");
        network.failures.clear();
        queue(a, "k2", 1);
        queue(b, "k1", 1);
        if (written) writeAll();
        // Whichever page hears first closes the other.
        network.onFailure = [&] {
            // The failure is already recorded when this runs, so back() names the page that was
            // just told, and the other page's package is withdrawn in the middle of the sweep.
            context->removeWritePackageWithBuilder(network.failures.back().identifiers == std::vector<std::string>{"k2"} ? &b : &a);
        };
        foundation::RunLoop::main().advance(16);
        // Both submits were too old, but the withdrawn one is not counted either.
        EXPECT_EQ(context->writePackagesTimeoutForInterval(15), 1u);
        ASSERT_EQ(network.failures.size(), 1u);
        // A submit that was written gets code 4 and one that never left gets 3, so the page can
        // tell a request that may have taken effect from one that cannot have.
        EXPECT_EQ(network.failures[0].error.code, written ? 4 : 3);
        EXPECT_TRUE(context->isIdle());
        network.onFailure = nullptr;
    }
}

TEST_F(ZELConnectionContextTest, RepliesPairByPackageIdAndStrangersGoOutAsPush) {
    queue(a, "k1");
    queue(b, "k1");
    writeAll();
    // Id 2 is b's package, the second one queued. Ids 77 and 78 belong to nobody: the data goes
    // out with no parser and no identifier, the error with no list of identifiers.
    context->respondsToWritePackageWithMessage(*ZELNetMessage::messageWithData({'y'}, 2));
    context->respondsToWritePackageWithMessage(*ZELNetMessage::messageWithData({'z'}, 77));
    context->respondsToWritePackageWithMessage(*ZELNetMessage::messageWithError({"x", 101}, 78));
    ASSERT_EQ(network.replies.size(), 2u);
    EXPECT_EQ(network.replies[0].parser, &b);
    EXPECT_EQ(network.replies[0].body, "y");
    EXPECT_EQ(network.replies[1].parser, nullptr);
    EXPECT_FALSE(network.replies[1].identifier);
    ASSERT_EQ(network.failures.size(), 1u);
    EXPECT_FALSE(network.failures[0].hadList);
    // The answered package has left the mailbox, and package 1 still waits for its own reply.
    EXPECT_EQ(ids(context->mailbox()), (std::vector<std::int32_t>{1}));
}

TEST(ZELHttpConnectionContext, FramesAPostAndAddsTheGatewayHeaderOnlyInProxyMode) {
    FakeNetwork network;
    network.xOnlineHost = "10.1.2.3:8002";
    ZELHttpConnectionContext context;
    context.setDelegate(&network);
    const std::vector<std::uint8_t> envelope{'a', '=', '1'};
    std::string direct;
    for (auto c : context.dataAccessFromData(envelope))
        direct.push_back(static_cast<char>(c));
    // Searching backwards from position 0 can match at the start alone, so this checks that the
    // request line comes first.
    EXPECT_EQ(direct.rfind("POST / HTTP/1.1\r\n", 0), 0u);
    EXPECT_NE(direct.find("Content-Length:3\r\n"), std::string::npos);
    EXPECT_EQ(direct.find("X-Online-Host"), std::string::npos);
    // Four characters of blank line and three of body: the envelope follows the headers unchanged
    // and nothing comes after it.
    EXPECT_EQ(direct.substr(direct.size() - 7), "\r\n\r\na=1");

    context.setIsProxy(true);
    auto framed = context.dataAccessFromData(envelope);
    EXPECT_NE(std::string(framed.begin(), framed.end()).find("X-Online-Host:10.1.2.3:8002\r\n"),
              std::string::npos);
    // Proxy mode without a host to name leaves the header out instead of sending it empty.
    network.xOnlineHost = "";
    framed = context.dataAccessFromData(envelope);
    EXPECT_EQ(std::string(framed.begin(), framed.end()).find("X-Online-Host"), std::string::npos);
    // An empty envelope gives no bytes at all, not a POST with an empty body.
    EXPECT_TRUE(context.dataAccessFromData({}).empty());
}

// Without a delegate there is nobody to interpret the reply, so its body is passed on as it came,
// under id 0. The second call returns null because the one message has been taken.
TEST(ZELHttpConnectionContext, WithoutAReaderBodiesGoOnWithPackageIdZero) {
    ZELHttpConnectionContext context; // no delegate
    const std::string stream = "HTTP/1.1 200\r\nETag: 0,5,0,0\r\nContent-Length: 2\r\n\r\nhi";
    context.appendData(std::vector<std::uint8_t>(stream.begin(), stream.end()));
    auto message = context.getMessageFromCurrentContext();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->packageID, 0);
    EXPECT_EQ(message->data, (std::vector<std::uint8_t>{'h', 'i'}));
    EXPECT_EQ(context.getMessageFromCurrentContext(), nullptr);
}
