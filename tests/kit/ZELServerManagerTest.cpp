/*
 * Drives the server probes and checks what the manager reports to its delegate. Most tests replace
 * the HTTP transfer with a stub that answers by URL after a set delay, then advance the main run
 * loop's clock, so the order of answers is fixed without real waiting. The stub, the server list
 * and the delegate are set before testing starts, and the delegate's log of events is compared
 * afterwards. The last test uses a real local server instead, to hold a single probe to its
 * limits.
 */
#include "kit/ZELServerManager.h"

#include "foundation/RunLoop.h"
#include "kit/ZELNetwork.h"
#include "net/HttpClient.h"
#include "support/HostileHttpServer.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// Answers each probe by its URL: a body and a delay on the loop's clock.
struct ProbeStub {
    struct Answer {
        std::optional<std::string> body; // nothing: the transfer fails
        double delay = 0;
    };
    std::map<std::string, Answer> answers;

    void install() {
        // The handler keeps a pointer to this object, so the stub has to be taken out of the
        // client before the object goes; the fixture's TearDown does that while its member still
        // lives.
        net::HttpClient::setStub([this](const net::HttpRequest& request) {
            net::HttpStubReply reply;
            auto it = answers.find(request.url);
            // A URL missing from the table fails just as one without a body does, so a mistyped
            // key shows up as an unreachable server.
            if (it == answers.end() || !it->second.body) {
                reply.result.errorCode = net::HttpErrorCannotConnectToHost;
            } else {
                net::HttpResponse response;
                response.status = 200;
                response.body.assign(it->second.body->begin(), it->second.body->end());
                reply.result.response = response;
            }
            // The delay holds for failures too, which lets a failed probe land between two good
            // ones.
            if (it != answers.end()) reply.delaySeconds = it->second.delay;
            return reply;
        });
    }
};

// Writes each callback down as a short text, so that one comparison checks both the calls and
// their order. A server's entry is its order number and its outcome, such as "1:proxy" or "2:no".
struct RecordingDelegate : ZELServerManagerDelegate {
    std::vector<std::string> events;
    // Points at the test's own owning pointer, not at a copy, since a copy would keep the manager
    // alive through the reset.
    std::shared_ptr<ZELServerManager>* releaseOnCommit = nullptr;

    void serverManagerWillStarTesting(ZELServerManager&) override { events.push_back("will"); }
    void serverManager(ZELServerManager&, ZELServer& server, std::uint32_t order) override {
        events.push_back(std::to_string(order) +
                         (server.reachable ? (server.needProxy ? ":proxy" : ":direct") : ":no"));
    }
    void serverManagerDidCommitTesting(ZELServerManager&) override {
        events.push_back("commit");
        if (releaseOnCommit) releaseOnCommit->reset();
    }
};

class ZELServerManagerTest : public ::testing::Test {
protected:
    void TearDown() override { net::HttpClient::setStub({}); }
    ProbeStub stub;
};

} // namespace

TEST(ZELServerOperation, BodySizeDecidesReachability) {
    struct Case {
        bool failed;
        std::size_t size;
        bool reachable, needProxy;
    };
    // A failed transfer is unreachable whatever its size, and so is an empty body. Exactly two
    // bytes, the length of "OK", means a direct connection; other sizes, here 1 and 3, mean that a
    // proxy is needed.
    for (const Case& c :
         {Case{true, 2, false, false}, Case{false, 0, false, false}, Case{false, 2, true, false},
          Case{false, 3, true, true}, Case{false, 1, true, true}}) {
        const auto result = ZELServerOperation::resultForBody(4, c.failed, c.size);
        EXPECT_EQ(result.tag, 4);
        EXPECT_EQ(result.reachable, c.reachable) << c.size;
        EXPECT_EQ(result.needProxy, c.needProxy) << c.size;
    }
}

TEST_F(ZELServerManagerTest, ReportsEveryServerInAnswerOrderThenCommits) {
    stub.answers["http://a:1/"] = {"OK", 3};
    stub.answers["http://b:2/"] = {"yes", 1};
    stub.answers["http://c:3/"] = {std::nullopt, 2};
    stub.install();
    auto manager = ZELServerManager::make();
    RecordingDelegate delegate;
    manager->setServerList({ZELServer::serverWithHost("a:1", "A"), ZELServer::serverWithHost("b:2", "B"),
                            ZELServer::serverWithHost("c:3", "C")});
    manager->setDelegate(&delegate);
    ASSERT_TRUE(manager->starTesting());
    // Starting reports only the start: no answer is delivered before the loop runs.
    EXPECT_EQ(delegate.events, std::vector<std::string>{"will"});
    foundation::RunLoop::main().advance(5);
    // The delays are 3, 1 and 2 seconds, so B answers first, then C, then A. The number in each
    // entry is the server's place in the list, not its turn: "yes" has three bytes and gives
    // "1:proxy", C fails as "2:no", and "OK" gives "0:direct".
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"will", "1:proxy", "2:no", "0:direct", "commit"}));
    EXPECT_TRUE(manager->serverList()[0]->reachable);
    EXPECT_FALSE(manager->serverList()[0]->needProxy);
    // The failed probe counts as returned as well.
    EXPECT_EQ(manager->countOfReturn(), 3u);
}

TEST_F(ZELServerManagerTest, EmptyListDoesNotStartAndCancelCommitsWithoutLateAnswers) {
    auto empty = ZELServerManager::make();
    EXPECT_FALSE(empty->starTesting());

    stub.answers["http://a:1/"] = {"OK", 3};
    stub.install();
    auto manager = ZELServerManager::make();
    RecordingDelegate delegate;
    manager->setServerList({ZELServer::serverWithHost("a:1", "A")});
    manager->setDelegate(&delegate);
    ASSERT_TRUE(manager->starTesting());
    manager->cancel();
    // Goes past the 3 seconds at which the cancelled probe would have answered, so a late report
    // or a second commit would show in the events.
    foundation::RunLoop::main().advance(5);
    EXPECT_EQ(delegate.events, (std::vector<std::string>{"will", "commit"}));
}

TEST_F(ZELServerManagerTest, DelegateMayReleaseTheManagerWhenItCommits) {
    stub.answers["http://a:1/"] = {"OK", 1};
    stub.install();
    auto manager = ZELServerManager::make();
    RecordingDelegate delegate;
    // The commit callback drops the only owning pointer the test holds while the manager is still
    // making that call, so the manager must not depend on its owner to live until the call
    // returns.
    delegate.releaseOnCommit = &manager;
    manager->setServerList({ZELServer::serverWithHost("a:1", "A")});
    manager->setDelegate(&delegate);
    ASSERT_TRUE(manager->starTesting());
    foundation::RunLoop::main().advance(2);
    EXPECT_EQ(manager, nullptr);
    EXPECT_EQ(delegate.events.back(), "commit");
}

// A probe is held to the probe's limits from the settings while the reply
// arrives: a server past either counts as unreachable, in bounded time.
TEST(ZELServerOperationLimits, AProbePastItsCapOrTimeOutIsUnreachable) {
    qvtest::HostileHttpServer server;
    auto& settings = ZELNetwork::settings();
    // A copy, because the settings are held by reference and the next lines change them for the
    // whole process.
    const ZELNetworkSettings saved = settings;
    settings.probeMaxBytes = 1000;
    settings.probeTimeout = 0.3;
    for (const char* path : {"/sized/5000", "/endless", "/trickle", "/headers"}) {
        std::optional<_Seervermanager> got;
        ZELServerOperation probe(server.url(path), 7, [&](_Seervermanager r) { got = r; });
        // Runs the probe directly, without a manager; its result arrives through the callback
        // while the loop runs.
        probe.main();
        // The 30 seconds only keep a probe that never ends from hanging the test; its own time-out
        // is 0.3.
        ASSERT_TRUE(foundation::RunLoop::main().runUntil([&] { return got.has_value(); }, 30.0)) << path;
        EXPECT_FALSE(got->reachable) << path;
        EXPECT_EQ(got->tag, 7);
    }
    settings = saved;
}
