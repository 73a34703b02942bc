// Server choice, failover, list replacement, the proxy rule and the traffic
// counter, with the probes answered by a stand-in transport on the virtual
// clock. The link check of every set-up fails (an on-demand link that does
// not come up), so no socket is opened: what is checked is the choice.
#include "kit/ZELNetwork.h"

#include "device/Reachability.h"
#include "foundation/AppHome.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "net/HttpClient.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

// The tests share one pattern: fill `answers`, call start(), then move the virtual clock and look
// at the choice. Link checks and probes go through the same stub, so `calls` counts both by URL.
class ZELNetworkServers : public ::testing::Test {
protected:
    struct Answer {
        bool reachable = false;
        double delay = 0;
    };

    void SetUp() override {
        // The list file outlives a test. Left in place, a list saved by an earlier test would be
        // loaded by the one that expects the built-in list.
        std::filesystem::remove(foundation::AppHome::documentsFile(ZELServerListFileName));
        device::Reachability::setOverride(device::NetworkStatus::ReachableViaWiFi,
                                          /*connectionRequired=*/true);
        net::HttpClient::setStub([this](const net::HttpRequest& request) {
            ++calls[request.url];
            net::HttpStubReply reply;
            auto it = answers.find(request.url);
            // Outside start() `probing` is false, so a request made later, such as the link check
            // after a choice, fails even for a server marked reachable.
            if (!probing || it == answers.end() || !it->second.reachable) {
                reply.result.errorCode = net::HttpErrorCannotConnectToHost;
            } else {
                reply.result.response = net::HttpResponse{200, {}, {'O', 'K'}};
            }
            // The delay holds for failures too, so a server can say "no" late. A URL that is not
            // in `answers` fails with the reply's own default delay.
            if (it != answers.end()) reply.delaySeconds = it->second.delay;
            return reply;
        });
        foundation::NotificationCenter::defaultCenter().addObserver(
            this, ZELNetworkUnabelToReachNetwork, nullptr,
            [this](const foundation::Notification&) { ++unreachable; });
    }
    void TearDown() override {
        // The network goes first, while the stub and the observer it may still reach are in place.
        // Both of those capture this fixture and must be gone before it is.
        network.reset();
        foundation::NotificationCenter::defaultCenter().removeObserver(this);
        net::HttpClient::setStub({});
        device::Reachability::clearOverride();
        // The index is global and would otherwise carry one test's choice into the next.
        ZELCurrentServerIndex = 0;
    }

    // A network on the given list, whose probes are asked while it starts.
    void start(const std::string& list) {
        ASSERT_TRUE(ZELSaveServerListFile(list));
        // The stub settles each outcome when the request is made, not when the reply is due, so
        // the probes asked here keep their answers after the flag is cleared.
        probing = true;
        network = ZELNetwork::initWithContentOfFile();
        probing = false;
    }

    std::map<std::string, Answer> answers;
    std::map<std::string, int> calls;
    bool probing = false;
    int unreachable = 0;
    std::unique_ptr<ZELNetwork> network;
};

const std::string kThree = "零:10.0.0.1:1,一:10.0.0.2:2,二:10.0.0.3:3";

} // namespace

TEST_F(ZELNetworkServers, FirstListedWinsWithinTheSelectionTimeElseFirstReachableToAnswer) {
    struct Case {
        const char* name;
        std::map<std::string, Answer> answers;
        std::string chosen;
    };
    // In the last case server 2 answers at 2 s and server 0 only at 12 s. At 10 s server 2 is the
    // one reachable answer in hand, so it is taken.
    const std::vector<Case> cases = {
        {"server 0 unreachable: the first reachable to answer",
         {{"http://10.0.0.1:1/", {false, 1}},
          {"http://10.0.0.3:3/", {true, 2}},
          {"http://10.0.0.2:2/", {true, 3}}},
         "10.0.0.3:3"},
        {"server 0 reachable after the others, within 10 s",
         {{"http://10.0.0.1:1/", {true, 4}},
          {"http://10.0.0.3:3/", {true, 2}},
          {"http://10.0.0.2:2/", {true, 3}}},
         "10.0.0.1:1"},
        {"server 0 too late: the choice is made at 10 s",
         {{"http://10.0.0.1:1/", {true, 12}},
          {"http://10.0.0.3:3/", {true, 2}},
          {"http://10.0.0.2:2/", {true, 30}}},
         "10.0.0.3:3"},
    };
    for (const auto& c : cases) {
        answers = c.answers;
        start(kThree);
        // The clock has not moved since start(), so no answer has been delivered and the host must
        // still be empty.
        EXPECT_TRUE(network->selectingHost()) << c.name;
        EXPECT_EQ(network->host(), "") << c.name;
        // 40 s is past the longest delay, 30 s, so the late answers arrive as well and must not
        // change a choice already made.
        foundation::RunLoop::main().advance(40);
        EXPECT_FALSE(network->selectingHost()) << c.name;
        EXPECT_EQ(network->host(), c.chosen) << c.name;
        EXPECT_EQ(network->serverList()[ZELCurrentServerIndex].host, c.chosen) << c.name;
        EXPECT_EQ(network->startServerIndex(), ZELCurrentServerIndex) << c.name;
        // A server chosen automatically leaves failover on, unlike one picked by hand.
        EXPECT_TRUE(network->isNeedSwitchServer()) << c.name;
        EXPECT_EQ(unreachable, 0) << c.name;
    }
}

TEST_F(ZELNetworkServers, NoReachableServerPostsUnreachable) {
    for (double delay : {1.0, 11.0}) { // all answer "no"; all answer too late
        unreachable = 0;
        // `delay > 10` doubles as the reachable flag. At 1 s all three say "no"; at 11 s servers 0
        // and 2 would be reachable, but only after the selection time.
        answers = {{"http://10.0.0.1:1/", {delay > 10, delay}},
                   {"http://10.0.0.2:2/", {false, delay}},
                   {"http://10.0.0.3:3/", {delay > 10, delay}}};
        start(kThree);
        // 10.5 s lies between the 10 s limit and the answers due at 11 s. The further 5 s let
        // those answers in, to show that they neither set a host nor post again.
        foundation::RunLoop::main().advance(10.5);
        EXPECT_EQ(unreachable, 1) << delay;
        foundation::RunLoop::main().advance(5);
        EXPECT_EQ(unreachable, 1) << delay;
        EXPECT_EQ(network->host(), "") << "late answers are ignored";
        EXPECT_FALSE(network->isConnected());
    }
}

TEST_F(ZELNetworkServers, SingleServerIsTakenWithoutProbe) {
    // With one entry there is nothing to choose, so the host is set during construction, without
    // moving the clock.
    start("甲:10.0.0.9:9");
    EXPECT_EQ(network->host(), "10.0.0.9:9");
    EXPECT_FALSE(network->selectingHost());
    EXPECT_EQ(calls["http://10.0.0.9:9/"], 1) << "only the link check, no probe";
    EXPECT_EQ(network->nameForHost(), "甲");
}

TEST_F(ZELNetworkServers, ServersNamedForTheRunWinOverTheStoredList) {
    // An earlier run stored a list whose server is gone; this run names its
    // own: that one is used, and the stored file is left alone.
    ZELSetServerListForRun("站点1:127.0.0.1:4242");
    start("旧:127.0.0.1:1111");
    // The run's list is global, so it is cleared as soon as the network is built, before an
    // assertion can leave the test early.
    ZELSetServerListForRun({});
    EXPECT_EQ(network->host(), "127.0.0.1:4242");
    EXPECT_EQ(network->serverList(), (std::vector<ZELServerPair>{{"站点1", "127.0.0.1:4242"}}));
    auto file = ZELLoadServerListFile();
    ASSERT_TRUE(file);
    EXPECT_EQ(file->serverList.front().host, "127.0.0.1:1111");
    // A log-on reply's list follows the run's server, which stays in use.
    ASSERT_TRUE(network->resetServerList("新:127.0.0.1:5555"));
    // The new list does not name the server in use, so that server is put in front of it.
    EXPECT_EQ(network->serverList().front().host, "127.0.0.1:4242");
    EXPECT_EQ(network->host(), "127.0.0.1:4242");
}

TEST_F(ZELNetworkServers, NoNetworkAtAllPostsUnreachableAndSetsNothingUp) {
    // This replaces the Wi-Fi state from SetUp. The notification is expected during construction,
    // and neither a probe nor a link check is asked.
    device::Reachability::setOverride(device::NetworkStatus::NotReachable);
    start(kThree);
    EXPECT_EQ(unreachable, 1);
    EXPECT_EQ(network->connection(), nullptr);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ZELNetworkServers, MissingListFileFallsBackToTheBuiltInList) {
    // start() is not used because it would save a list. SetUp has removed the file, so the load
    // finds none.
    probing = true;
    network = ZELNetwork::initWithContentOfFile();
    probing = false;
    EXPECT_EQ(network->serverList().size(), 6u);
    EXPECT_TRUE(network->autoSelected());
    EXPECT_EQ(calls.size(), 6u) << "all six probed at once";
}

TEST_F(ZELNetworkServers, FailoverWalksTheListOnceThenPostsUnreachable) {
    start("a:10.0.1.0:1,b:10.0.1.1:1,c:10.0.1.2:1,d:10.0.1.3:1");
    // The walk begins at index 2 and wraps: 3, 0, 1. The fourth loss would lead back to 2, so the
    // host stays at index 1 and the notification is posted instead.
    network->changeConnectToHostAtIndex(2, false);
    std::vector<std::string> tried;
    for (int i = 0; i < 4; ++i) {
        // The connection is fetched again on each turn, so the test does not count on the same
        // object living through a change of host.
        network->connectionDidDisConnected(*network->connection());
        tried.push_back(network->host());
    }
    EXPECT_EQ(tried, (std::vector<std::string>{"10.0.1.3:1", "10.0.1.0:1", "10.0.1.1:1", "10.0.1.1:1"}));
    EXPECT_EQ(unreachable, 1);

    // A manual choice switches failover off: the next loss neither moves to another server nor
    // posts.
    network->changeConnectToHostAtIndex(0, /*isManual=*/true);
    EXPECT_FALSE(network->isNeedSwitchServer());
    network->connectionDidDisConnected(*network->connection());
    EXPECT_EQ(network->host(), "10.0.1.0:1") << "a site picked by hand is kept";
    EXPECT_EQ(unreachable, 1);

    network->changeConnectToHostAtIndex(9, false);
    EXPECT_EQ(network->host(), "10.0.1.0:1") << "an index past the list does nothing";
}

TEST_F(ZELNetworkServers, ResetServerListKeepsTheServerInUse) {
    start("a:10.0.2.0:1,b:10.0.2.1:1,c:10.0.2.2:1");
    network->changeConnectToHostAtIndex(1, true);

    ASSERT_TRUE(network->resetServerList("x:10.0.9.9:1,b:10.0.2.1:1"));
    EXPECT_EQ(ZELCurrentServerIndex, 1u);
    EXPECT_EQ(network->startServerIndex(), 1u);

    // Here the server in use is missing, so it is kept in front under its old name "b", and both
    // indexes move to 0.
    ASSERT_TRUE(network->resetServerList("y:10.0.8.8:1,z:10.0.7.7:1"));
    EXPECT_EQ(network->serverList(),
              (std::vector<ZELServerPair>{{"b", "10.0.2.1:1"}, {"y", "10.0.8.8:1"}, {"z", "10.0.7.7:1"}}));
    EXPECT_EQ(ZELCurrentServerIndex, 0u);
    EXPECT_EQ(network->startServerIndex(), 0u);
    EXPECT_EQ(network->host(), "10.0.2.1:1") << "the connection is left as it is";

    // No list and an empty list are both refused, and the three entries stay.
    EXPECT_FALSE(network->resetServerList(std::nullopt));
    EXPECT_FALSE(network->resetServerList(std::string()));
    EXPECT_EQ(network->serverList().size(), 3u);
    // The file now holds the last list given.
    auto file = ZELLoadServerListFile();
    ASSERT_TRUE(file);
    // The file holds the two entries as given, without the "b" that was put in front in memory.
    EXPECT_EQ(file->serverList.size(), 2u);
}

TEST_F(ZELNetworkServers, ProxyRuleAlternatesOnCellularOnly) {
    start("a:10.0.3.0:1");
    ZELConnection& connection = *network->connection();
    struct Step {
        device::NetworkStatus status;
        int error;
        bool proxy;
        std::uint32_t tries;
    };
    // The steps share one network, so their order matters. On cellular, error 2 turns the proxy
    // off and sets the count to 1, -1 turns it on and sets 0, and 5 leaves both alone. On Wi-Fi
    // error 2 gives no proxy and a count of 0.
    const std::vector<Step> steps = {
        {device::NetworkStatus::ReachableViaWWAN, 2, false, 1},
        {device::NetworkStatus::ReachableViaWWAN, -1, true, 0},
        {device::NetworkStatus::ReachableViaWWAN, 5, true, 0}, // other errors change nothing
        {device::NetworkStatus::ReachableViaWWAN, 2, false, 1},
        {device::NetworkStatus::ReachableViaWiFi, 2, false, 0},
    };
    for (const auto& step : steps) {
        device::Reachability::setOverride(step.status, true);
        network->connection(connection, std::error_code(step.error, std::generic_category()));
        EXPECT_EQ(network->isProxy(), step.proxy) << step.error;
        EXPECT_EQ(network->tryTime(), step.tries) << step.error;
    }
}

TEST_F(ZELNetworkServers, ReceivedBytesGoToTheCounterOfTheSetUp) {
    start("a:10.0.4.0:1");
    EXPECT_EQ(network->flowcount(), nullptr) << "the set-up stopped at the link check";
    // The totals are global and may hold bytes from other tests, so the checks compare against
    // these starting values.
    const auto wifi = ZELWifiTrafficBytes, cellular = ZELCellularTrafficBytes;
    network->connectionDidReadDataLength(*network->connection(), 100);
    EXPECT_EQ(ZELWifiTrafficBytes, wifi);

    // Without the connection requirement the set-up gets past the link check and picks the counter
    // for the current kind of network.
    device::Reachability::setOverride(device::NetworkStatus::ReachableViaWWAN, false);
    network->setUpConnection();
    EXPECT_EQ(network->flowcount(), &ZELCellularTrafficBytes);
    // 5,000,000,000 is more than 32 bits can hold (4,294,967,295), so a narrower length or total
    // would show here.
    network->connectionDidReadDataLength(*network->connection(), 5'000'000'000ull);
    EXPECT_EQ(ZELCellularTrafficBytes, cellular + 5'000'000'000ull);

    device::Reachability::setOverride(device::NetworkStatus::ReachableViaWiFi, false);
    network->setUpConnection();
    network->connectionDidReadDataLength(*network->connection(), 7);
    EXPECT_EQ(ZELWifiTrafficBytes, wifi + 7);
}

TEST_F(ZELNetworkServers, SharedNetworkTakesTheFixedServerOnlyWhenAutomaticChoiceIsOff) {
    auto& defaults = foundation::UserDefaults::standard();
    defaults.setBool(ZELUseAutoSelectSeverKey, false);
    defaults.setString(ZELDefaultServerKey, "10.0.5.5:5");
    // The shared network is built on first use and then kept, so this test must start without one
    // for the defaults below to count.
    EXPECT_FALSE(ZELNetwork::hasNetwork());
    ZELNetwork& fixed = ZELNetwork::network();
    EXPECT_EQ(&fixed, &ZELNetwork::network());
    EXPECT_EQ(fixed.serverList(), (std::vector<ZELServerPair>{{"默认服务器", "10.0.5.5:5"}}));
    EXPECT_EQ(fixed.host(), "10.0.5.5:5");
    EXPECT_FALSE(fixed.autoSelected());
    EXPECT_EQ(fixed.nameForHost(), "默认服务器");
    // The shared network must be dropped before the changed defaults can take effect; otherwise
    // the next call would return the fixed one.
    ZELNetwork::resetNetworkForTesting();

    defaults.setBool(ZELUseAutoSelectSeverKey, true);
    ASSERT_TRUE(ZELSaveServerListFile(kThree));
    ZELNetwork& listed = ZELNetwork::network();
    EXPECT_EQ(listed.serverList().size(), 3u);
    EXPECT_TRUE(listed.selectingHost());
    ZELNetwork::resetNetworkForTesting();
    // The defaults are shared by the whole process, so both keys are removed for the tests that
    // follow.
    defaults.removeObjectForKey(ZELUseAutoSelectSeverKey);
    defaults.removeObjectForKey(ZELDefaultServerKey);
}
