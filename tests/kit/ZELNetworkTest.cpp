// The front's own rules, driven through its callbacks without a server:
// envelope building and package ids, reply and failure delivery, the push
// notification, the standing request list and the network's own requests.
// Then how a line ends, against a counter on loopback that stops reading.
#include "support/Wait.h"
#include "kit/ZELNetwork.h"

#include "device/Reachability.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "kit/ZELNetworkTestObserver.h"
#include "kit/ZELSessionKey.h"
#include "kit/ZELWritePackage.h"
#include "quote/RecordSetBuilder.h"

#include <asio/io_context.hpp>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The network has a connection object but no server, so whatever it sends stays in the context's
// outbox, where the tests can read it. Replies and failures are fed in by calling the network's
// callbacks directly.
class ZELNetworkFront : public ::testing::Test {
protected:
    void SetUp() override {
        device::Reachability::setOverride(device::NetworkStatus::ReachableViaWiFi);
        // The session state and the stored session request belong to the process, not to the
        // network, so they are cleared before and after each test.
        ZELResetSessionForTesting();
        ZELNetwork::forgetSessionRequestForTesting();
        network = ZELNetwork::initWithAddress(""); // a connection object, no server
        ASSERT_NE(network->connection(), nullptr);
    }
    void TearDown() override {
        network.reset();
        foundation::NotificationCenter::defaultCenter().removeObserver(this);
        device::Reachability::clearOverride();
        // The hooks may hold lambdas that capture locals of the test body, which are already gone
        // here.
        ZELNetwork::hooks() = {};
        ZELResetSessionForTesting();
        ZELNetwork::forgetSessionRequestForTesting();
    }

    // Valid only while there is a connection; after enterToBackground() there is none to
    // dereference.
    ZELConnectionContext& context() { return *network->connection()->context(); }
    std::string envelopeText(ZELRequestObserver* builder, const std::string& key) {
        auto message = network->context(context(), builder, key);
        return message ? std::string(message->data.begin(), message->data.end()) : std::string("<none>");
    }
    std::shared_ptr<ZELWritePackage> package(ZELRequestObserver* observer, const std::string& key) {
        // One observer fills both pointer arguments. The failure test makes a package by hand with
        // the second one null, to have a request whose observer is gone.
        return ZELWritePackage::make({1}, 1, observer, observer, key);
    }

    std::unique_ptr<ZELNetwork> network;
};

RecordSetBuilder::Bytes oneRow(const std::string& name, const std::string& value,
                               const std::string& info = "") {
    // One text column and one row make the smallest full record set. `info` is used to mark a
    // reply as an error.
    return RecordSetBuilder(info).column(name, RecordSetBuilder::Text).row({value}).bytes();
}

} // namespace

TEST_F(ZELNetworkFront, EnvelopeAsksTheObserverAndNumbersPackagesFromOne) {
    RecordingObserver observer;
    observer.texts = {{"q", "tc_mfuncno=31000&tc_sfuncno=40&code=600000.2"}, {"empty", ""}};
    // Three ways to have no text: an unknown key, an empty text and no builder at all. None of
    // them may use up a package id, or the first real envelope would not be number 1.
    EXPECT_EQ(envelopeText(&observer, "missing"), "<none>");
    EXPECT_EQ(envelopeText(&observer, "empty"), "<none>");
    EXPECT_EQ(envelopeText(nullptr, "q"), "<none>");
    EXPECT_TRUE(observer.events.empty()) << "no text: no start of the indicator";
    EXPECT_EQ(network->packageIdMask(), 0u) << "no text: no package id";

    // The fixed fields come before the observer's text, the package id and the compression field
    // after it.
    EXPECT_EQ(envelopeText(&observer, "q"),
              "tc_service=300&tc_isunicode=1&TC_ENCRYPT=0&tc_mfuncno=31000&tc_sfuncno=40&"
              "code=600000.2&tc_packageid=1&supportCompress=18");
    ZELSetSessionToken("tok");
    observer.encrypt = true;
    const std::string sealed = envelopeText(&observer, "q");
    // In a sealed envelope only the function numbers of the observer's text stay readable. The
    // package id is 2 because the clear envelope before it took 1.
    EXPECT_TRUE(
        sealed.starts_with("tc_service=300&tc_isunicode=1&TC_ENCRYPT=36&TC_SESSION={tok}&tc_mfuncno=31000&"
                           "tc_sfuncno=40&tc_packageid=2&TC_REQLENGTH="))
        << sealed;
    // The stock code was readable in the clear envelope; here it may appear only inside the sealed
    // part.
    EXPECT_EQ(sealed.find("600000"), std::string::npos);
    // `encrypt` is still true, but an observer that does not answer the question is sent in the
    // clear.
    observer.implementsEncrypt = false;
    EXPECT_NE(envelopeText(&observer, "q").find("TC_ENCRYPT=0&"), std::string::npos) << "no answer: clear";
    EXPECT_EQ(observer.events, (std::vector<std::string>{"start q", "start q", "start q"}));

    // A sealed part that cannot be made (no usable session key): nothing is
    // sent, and the indicator is stopped again.
    observer.events.clear();
    observer.implementsEncrypt = true;
    ZELSetSessionKeyForTesting(_zel_key_{});
    EXPECT_EQ(envelopeText(&observer, "q"), "<none>");
    EXPECT_EQ(observer.events, (std::vector<std::string>{"start q", "stop q"}));
}

TEST_F(ZELNetworkFront, ReplyGoesToTheFirstImplementedCallbackAfterTheStop) {
    const auto body = oneRow("a", "1");
    struct Case {
        bool sets, data;
        std::vector<std::string> events;
    };
    // The sets callback is tried first, and the raw data callback gets the body, with its full
    // length, only when the first is missing. With neither, the indicator is still stopped.
    for (const Case& c : {Case{true, true, {"stop k", "sets k 1"}},
                          Case{false, true, {"stop k", "data k " + std::to_string(body.size())}},
                          Case{false, false, {"stop k"}}}) {
        RecordingObserver observer;
        observer.implementsSets = c.sets;
        observer.implementsData = c.data;
        network->contextResponseDataToParserForIdentifier(context(), body, &observer, std::string("k"));
        EXPECT_EQ(observer.events, c.events);
    }
    RecordingObserver observer;
    // An empty body still finishes the request: the stop comes first, then a callback tells the
    // observer that there is nothing.
    network->contextResponseDataToParserForIdentifier(context(), {}, &observer, std::string("k"));
    EXPECT_EQ(observer.events, (std::vector<std::string>{"stop k", "none k"}))
        << "an empty body gives no sets";
}

TEST_F(ZELNetworkFront, ReplyWithoutRequestIsPostedAsPush) {
    std::vector<std::size_t> pushes;
    foundation::NotificationCenter::defaultCenter().addObserver(
        this, ZELNetworkDidGotPushNotification, nullptr, [&](const foundation::Notification& n) {
            // The object is a bare pointer to the sets, so only the size is kept for later. A null
            // pointer counts as 0.
            auto* sets = static_cast<const ZELTCRS::List*>(n.object);
            pushes.push_back(sets ? sets->size() : 0);
        });
    auto body = oneRow("a", "1");
    const auto second = oneRow("b", "2");
    // Two record sets placed end to end in one body give one notification with both, hence 2. The
    // empty body still posts, hence 0.
    body.insert(body.end(), second.begin(), second.end());
    network->contextResponseDataToParserForIdentifier(context(), body, nullptr, std::nullopt);
    network->contextResponseDataToParserForIdentifier(context(), {}, nullptr, std::nullopt);
    EXPECT_EQ(pushes, (std::vector<std::size_t>{2, 0}));
}

TEST_F(ZELNetworkFront, FailureReachesOneRequestOnlyAndNeverForTimeOut) {
    RecordingObserver a, b;
    const ZELError server{"后台异常(7)", ZELErrorCodeServer};
    const ZELError timeout{ZELErrorTextTimeout, ZELErrorCodeTimeout};

    // With a single waiting request the failure can only belong to it, so it gets the stop and
    // then the error with code and text.
    std::vector<std::shared_ptr<ZELWritePackage>> one = {package(&a, "x")};
    network->contextResponseErrorWithPackages(context(), server, &one);
    EXPECT_EQ(a.events, (std::vector<std::string>{"stop x", "error x 101 后台异常(7)"}));

    a.events.clear();
    // A time-out for the same request ends at the stop; the observer is not given an error.
    network->contextResponseErrorWithPackages(context(), timeout, &one);
    EXPECT_EQ(a.events, std::vector<std::string>{"stop x"});

    a.events.clear();
    // With several requests waiting, each observer gets only its stop and none gets the error. The
    // package "z" has a null observer and leaves no event with `a`.
    std::vector<std::shared_ptr<ZELWritePackage>> two = {package(&a, "x"), package(&b, "y"),
                                                         ZELWritePackage::make({1}, 3, &a, nullptr, "z")};
    network->contextResponseErrorWithPackages(context(), server, &two);
    EXPECT_EQ(a.events, std::vector<std::string>{"stop x"});
    EXPECT_EQ(b.events, std::vector<std::string>{"stop y"});

    // No list and an empty list both do nothing: the one event counted below is the earlier "stop
    // x".
    network->contextResponseErrorWithPackages(context(), server, nullptr);
    std::vector<std::shared_ptr<ZELWritePackage>> none;
    network->contextResponseErrorWithPackages(context(), server, &none);
    EXPECT_EQ(a.events.size(), 1u);
}

TEST_F(ZELNetworkFront, StandingListReplacesByObserverAndKeyAndSendsLastFirst) {
    RecordingObserver a, b;
    a.texts = {{"1", "tc_mfuncno=1"}, {"2", "tc_mfuncno=2"}};
    b.texts = {{"1", "tc_mfuncno=3"}};
    network->addObserver(&a, "1", 3);
    network->addObserver(&b, "1", 0);
    network->addObserver(&a, "2", 1);
    // The list was a/1, b/1, a/2. Adding a/1 again removes the first entry and appends the new
    // one, giving b/1, a/2, a/1 with 2 tries for the last.
    network->addObserver(&a, "1", 2); // replaces the first entry, now last
    ASSERT_EQ(network->requestList().size(), 3u);
    EXPECT_EQ(network->requestList().back().times, 2u);

    network->sendRequestList();
    // Last entry first: a/1, then a/2, then b/1.
    EXPECT_EQ(a.events, (std::vector<std::string>{"start 1", "start 2"}));
    EXPECT_EQ(b.events, std::vector<std::string>{"start 1"});
    // New packages go in at the front of the outbox and the oldest is at the back, so a/1, sent
    // first, is last here and b/1 is first.
    const auto& outbox = network->connection()->context()->roughDraftBox();
    ASSERT_EQ(outbox.size(), 3u);
    EXPECT_EQ(outbox.back()->identifier, "1"); // the oldest waiting, a/1
    EXPECT_EQ(outbox.back()->tryTimes, 2u);
    EXPECT_EQ(outbox.front()->builder, &b);

    // With a key only that one entry goes; without a key all entries of the observer go.
    network->removeObserver(&a, "2");
    EXPECT_EQ(network->requestList().size(), 2u);
    network->removeObserver(&a);
    ASSERT_EQ(network->requestList().size(), 1u);
    EXPECT_EQ(network->requestList()[0].observer, &b);
}

TEST_F(ZELNetworkFront, SendingAgainUnderTheSameKeyDropsTheFirstWithoutCallback) {
    RecordingObserver a;
    a.texts = {{"k", "tc_mfuncno=1"}, {"j", "tc_mfuncno=2"}};
    // The ids run k=1, j=2, k=3. The second "k" drops package 1, leaving 3 in front of 2, and "x"
    // has no text, so it takes no id.
    EXPECT_TRUE(network->sendRequestWithObserver(&a, "k", 3)) << "queued";
    EXPECT_TRUE(network->sendRequestWithObserver(&a, "j", 3));
    EXPECT_TRUE(network->sendRequestWithObserver(&a, "k", 3));
    EXPECT_FALSE(network->sendRequestWithObserver(&a, "x", 3)) << "no text";
    const auto& outbox = network->connection()->context()->roughDraftBox();
    ASSERT_EQ(outbox.size(), 2u);
    EXPECT_EQ(outbox.front()->packageID, 3);
    // The empty key has no text of its own, so this call only clears: nothing is queued in place
    // of what it drops.
    network->sendRequestWithObserver(&a, "", 0); // an empty key drops all of them
    EXPECT_TRUE(network->connection()->context()->isIdle());
    network->sendRequestWithObserver(&a, "j", 0);
    network->cancelRequestWithObserver(&a);
    EXPECT_TRUE(network->connection()->context()->isIdle());
    // Requests that are replaced or cancelled go silently, so whoever cancels must not wait for a
    // stop.
    EXPECT_EQ(a.count("stop"), 0u);

    network->enterToBackground();
    EXPECT_EQ(network->connection(), nullptr);
    EXPECT_FALSE(network->sendRequestWithObserver(&a, "k", 0)) << "not taken";
    // The four starts are k, j, k and the later j. "x" and the empty key had no text, and the last
    // call found no connection.
    EXPECT_EQ(a.count("start"), 4u) << "no connection: the call does nothing";
}

TEST_F(ZELNetworkFront, OwnRequestsCarryTheSameUserKeyAndStoreTheirAnswers) {
    // The hook is set before the first request is made because the session request is built once
    // and then reused, as the address check below shows.
    ZELNetwork::hooks().terminalId = [] { return std::string("UT123"); };
    const std::string session = ZELNetwork::sessionRequest();
    const std::string tag = ZELNetwork::refreshTagRequest();
    auto userKey = ZELUserKey();
    ASSERT_TRUE(userKey);
    // Only the beginning is compared; the value after DIRECTENC= is not checked here. Both
    // requests must carry the same user key.
    EXPECT_TRUE(session.starts_with("TC_MFUNCNO=100.1&TC_SFUNCNO=1&userKey=" + *userKey + "&DIRECTENC="))
        << session;
    EXPECT_EQ(tag, "TC_MFUNCNO=100&TC_SFUNCNO=4&userKey=" + *userKey);
    EXPECT_EQ(&ZELNetwork::sessionRequest(), &ZELNetwork::sessionRequest());
    EXPECT_EQ(network->requestStringForIndentifier(ZELNetworkRefreshSession), session);
    EXPECT_EQ(network->requestStringForIndentifier(ZELNetworkRefreshTag), tag);
    EXPECT_FALSE(network->requestStringForIndentifier("other"));
    EXPECT_EQ(network->requestEcryptForIndentifier(ZELNetworkRefreshSession), false);

    std::vector<std::string> stored;
    ZELNetwork::hooks().storeSession = [&](const std::string& s) { stored.push_back("session " + s); };
    ZELNetwork::hooks().storeRefreshSwitch = [&](const std::string& s) { stored.push_back("refresh " + s); };
    ZELSetSessionToken("old");
    // The network is the observer of its own requests, so it is passed as the receiver, and the
    // key alone decides how the answer is stored.
    auto deliver = [&](const RecordSetBuilder::Bytes& body, const char* key) {
        network->contextResponseDataToParserForIdentifier(context(), body, network.get(), std::string(key));
    };
    deliver(oneRow("session", "S1"), ZELNetworkRefreshSession);
    EXPECT_EQ(ZELCurrentSessionToken(), "S1");
    // An empty session still reaches the hook, as "session " with nothing after it, but does not
    // replace the token S1.
    deliver(oneRow("session", ""), ZELNetworkRefreshSession);
    EXPECT_EQ(ZELCurrentSessionToken(), "S1") << "an empty session keeps the token";
    deliver(oneRow("message", "no", "error"), ZELNetworkRefreshSession);
    deliver({}, ZELNetworkRefreshSession);
    deliver(oneRow("refresh", "1"), ZELNetworkRefreshTag);
    // Five deliveries give three entries: the error reply and the empty body reach no hook.
    EXPECT_EQ(stored, (std::vector<std::string>{"session S1", "session ", "refresh 1"}));
}

// ---- How a line ends

namespace {

// A counter on loopback that takes a connection and reads nothing from it
// until told: what a client writes beyond its small receive buffer stays in
// the client's system, unsent.
class StalledCounter {
public:
    StalledCounter() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        const int small = 64 * 1024;
        ::setsockopt(listener_, SOL_SOCKET, SO_RCVBUF, &small, sizeof small); // taken by what it accepts
        // The port is left at zero so that the system picks a free one; getsockname then reads
        // back which.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(listener_, 4) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            ADD_FAILURE() << "no listening socket";
        port_ = ntohs(address.sin_port);
    }
    ~StalledCounter() {
        if (line_ >= 0) ::close(line_);
        ::close(listener_);
    }
    // A copy would close the same two descriptors a second time.
    StalledCounter(const StalledCounter&) = delete;
    StalledCounter& operator=(const StalledCounter&) = delete;

    std::string hostPort() const { return "127.0.0.1:" + std::to_string(port_); }
    std::uint16_t port() const { return port_; }
    // Takes the first connection waiting, if any.
    bool accept() {
        // The flag makes only the accepted line non-blocking. The listener itself blocks, so call
        // this once a client is known to have connected, as both tests do. Later calls keep the
        // first line.
        if (line_ < 0) line_ = ::accept4(listener_, nullptr, nullptr, SOCK_NONBLOCK);
        return line_ >= 0;
    }
    // Bytes the counter's system holds of the line, not read yet.
    int held() const {
        int n = -1;
        ::ioctl(line_, FIONREAD, &n);
        return n;
    }
    // Reads the line to its end: the bytes read and how it ended (0 for a
    // stream ended as usual, else the error). Bounded by real time.
    std::pair<std::size_t, int> readToTheEnd() {
        std::size_t read = 0;
        std::vector<char> buffer(64 * 1024);
        for (int turns = 0; turns < 10000; ++turns) {
            pollfd wait{line_, POLLIN, 0};
            // Each wait for input is at most 10 s, so a line left open and silent ends as
            // ETIMEDOUT and not as a hang.
            if (::poll(&wait, 1, 10000) <= 0) return {read, ETIMEDOUT};
            const ssize_t n = ::recv(line_, buffer.data(), buffer.size(), 0);
            if (n == 0) return {read, 0};
            if (n < 0) {
                // A wake-up without data or an interrupted call is not an end of the line; only a
                // zero read or another error is.
                if (errno == EAGAIN || errno == EINTR) continue;
                return {read, errno};
            }
            read += static_cast<std::size_t>(n);
        }
        return {read, ETIMEDOUT};
    }

private:
    int listener_ = -1;
    int line_ = -1;
    std::uint16_t port_ = 0;
};

// This process's end of a line to the port (the first one found), or -1.
int clientEndTo(std::uint16_t port) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        const int fd = std::atoi(entry.path().filename().c_str());
        sockaddr_in far{};
        socklen_t size = sizeof far;
        // Files and unconnected sockets fail getpeername and are passed over. The counter's
        // accepted line sees the client's port as its peer, not this one, so it is not mistaken
        // for the client's end.
        if (::getpeername(fd, reinterpret_cast<sockaddr*>(&far), &size) == 0 && far.sin_family == AF_INET &&
            ntohs(far.sin_port) == port)
            return fd;
    }
    return -1;
}

// Bytes a socket's system holds that it has not sent yet.
int unsent(int fd) {
    int n = 0;
    // Bytes already sent but not yet acknowledged are not counted. A missing descriptor or a
    // failed call gives 0, so callers simply go on waiting.
    return fd >= 0 && ::ioctl(fd, SIOCOUTQNSD, &n) == 0 ? n : 0;
}

// A submit far larger than the system's buffers on both ends.
std::string hugeSubmit() {
    // 12u << 20 is 12,582,912 digits, against a receive buffer set to 64 KiB at the counter.
    return "tc_mfuncno=500&tc_sfuncno=1&code=" + std::string(12u << 20, '7');
}

bool waitFor(const std::function<bool()>& done) {
    return testsupport::waitUntil(done);
}

} // namespace

// The app lets its line go while the system still holds what it wrote: the
// line is reset, and the counter gets no byte more than it had then (a line
// closed as usual would go on sending it, later, after a sleep too).
TEST(ZELNetworkLineEnd, WhatTheSystemStillHeldIsDroppedWhenTheLineIsLetGo) {
    device::Reachability::setOverride(device::NetworkStatus::ReachableViaWiFi);
    // Each way gets the network and the address of a second counter, but only the failover uses
    // the address.
    const struct {
        const char* name;
        std::function<void(ZELNetwork&, const std::string&)> letGo;
    } cases[] = {
        {"to another server (failover)",
         [](ZELNetwork& network, const std::string& host) { network.changeConnectToHost(host); }},
        {"the silence rule",
         [](ZELNetwork&, const std::string&) { foundation::RunLoop::main().advance(16); }},
        {"the background", [](ZELNetwork& network, const std::string&) { network.enterToBackground(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StalledCounter counter, other;
        auto network = ZELNetwork::initWithAddress(counter.hostPort());
        ASSERT_TRUE(waitFor([&] { return network->isConnected(); }));
        RecordingObserver page;
        page.texts["s"] = hugeSubmit();
        ASSERT_TRUE(network->sendRequestWithObserver(&page, "s", 1));
        int client = -1;
        // The line must be accepted and the client's system must hold unsent bytes at the same
        // time. Without the second condition everything might have left already, and the test
        // would prove nothing.
        ASSERT_TRUE(waitFor([&] {
            if (client < 0) client = clientEndTo(counter.port());
            return counter.accept() && unsent(client) > 0;
        }));
        c.letGo(*network, other.hostPort());
        // Taken after the line is let go and before anything is read, so it is the most the
        // counter may still get.
        const int had = counter.held();
        const auto [read, end] = counter.readToTheEnd();
        EXPECT_LE(read, static_cast<std::size_t>(had));
        // A line closed in the usual way would deliver the rest of the submit and end with 0
        // instead.
        EXPECT_EQ(end, ECONNRESET);
        // `page` was declared after the network and would be destroyed before it at the end of the
        // turn, so the network, which was handed its address, goes first.
        network.reset();
    }
    device::Reachability::clearOverride();
}

// The same when the process ends while the system holds what it wrote (the
// app killed): nothing of it leaves after.
TEST(ZELNetworkLineEnd, WhatTheSystemStillHeldIsDroppedWhenTheProcessEnds) {
    device::Reachability::setOverride(device::NetworkStatus::ReachableViaWiFi);
    StalledCounter counter;
    // The child writes one byte here when its system holds unsent data; that is how the parent
    // knows when to kill it.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    auto& io = foundation::RunLoop::main().context();
    // Asio needs to be told before a fork and afterwards on both sides, because its internal
    // descriptors would otherwise be shared between the two processes.
    io.notify_fork(asio::execution_context::fork_prepare);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The app: writes its submit and, once its system holds bytes it
        // cannot send, says so and waits to be killed.
        ::alarm(60);
        ::close(ready[0]);
        io.notify_fork(asio::execution_context::fork_child);
        auto network = ZELNetwork::initWithAddress(counter.hostPort());
        RecordingObserver page;
        page.texts["s"] = hugeSubmit();
        // The child leaves with _exit on failure, so the copied test program runs no exit handlers
        // and does not go on to other tests.
        if (!waitFor([&] { return network->isConnected(); }) ||
            !network->sendRequestWithObserver(&page, "s", 1))
            ::_exit(1);
        int client = -1;
        // Unlike the first test, nobody accepts yet: the system completes the connection from the
        // listen queue, which is enough for the client to connect and write.
        if (!waitFor([&] {
                if (client < 0) client = clientEndTo(counter.port());
                return unsent(client) > 0;
            }))
            ::_exit(1);
        const char byte = 1;
        if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
        // The child must not return into the test body; it stays here until it is killed or the 60
        // s alarm ends it.
        for (;;)
            ::pause();
    }
    io.notify_fork(asio::execution_context::fork_parent);
    ::close(ready[1]);
    pollfd wait{ready[0], POLLIN, 0};
    char byte = 0;
    // The parent has closed its own write end, so if the child exits early the read returns 0 and
    // `holding` is false, without waiting out the 30 s.
    const bool holding = ::poll(&wait, 1, 30000) == 1 && ::read(ready[0], &byte, 1) == 1;
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    // The wait makes sure the child has ended and its descriptors are closed before the line is
    // examined.
    int status = 0;
    ::waitpid(child, &status, 0);
    // Checked only after the kill and the wait, so that a failure here leaves no child running.
    ASSERT_TRUE(holding) << "the app's system held nothing unsent";
    ASSERT_TRUE(counter.accept());
    const int had = counter.held();
    const auto [read, end] = counter.readToTheEnd();
    EXPECT_LE(read, static_cast<std::size_t>(had));
    EXPECT_EQ(end, ECONNRESET);
    device::Reachability::clearOverride();
}
