/*
 * Exercises TcpSocket against loopback peers and checks which delegate callbacks come, in what
 * order and with what error. The socket and the peer that accepts it share the main run loop, so
 * nothing moves until a test runs that loop, and blocking calls on the peer hold up the socket as
 * well. A recorder notes the callbacks as short strings that are compared as a whole. Real traffic
 * is waited for, while the connect time-out is reached by moving the loop's virtual clock. Refused
 * connects use the port of a listener that has just been destroyed.
 */
#include "support/Wait.h"
#include "net/TcpSocket.h"

#include "foundation/RunLoop.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/write.hpp>

#include <gtest/gtest.h>

#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace {

using foundation::RunLoop;
using net::TcpSocket;

// Waits for real loopback I/O; the virtual clock stays where it is.
bool waitFor(const std::function<bool()>& done) {
    return testsupport::waitUntil(done);
}

// The event list holds connects and disconnects, whose exact order matters. Received bytes are
// joined in a string of their own, since the number of reads they come in is not fixed, and write
// tags are kept apart too.
struct Recorder : net::TcpSocketDelegate {
    std::vector<std::string> events;
    std::string received;
    std::vector<long> writtenTags;
    std::error_code error;
    bool connected = false;
    bool disconnected = false;

    void socketDidConnect(TcpSocket&, const std::string& host, std::uint16_t port) override {
        connected = true;
        events.push_back("connect " + host);
    }
    void socketDidRead(TcpSocket&, const std::uint8_t* data, std::size_t size) override {
        received.append(reinterpret_cast<const char*>(data), size);
    }
    void socketDidWrite(TcpSocket&, long tag) override { writtenTags.push_back(tag); }
    void socketWillDisconnect(TcpSocket&, std::error_code ec) override {
        error = ec;
        events.push_back("will " + std::to_string(ec.value()));
    }
    void socketDidDisconnect(TcpSocket&) override {
        disconnected = true;
        events.push_back("did");
    }
};

// A loopback server on the main loop's context.
struct Server {
    asio::ip::tcp::acceptor acceptor{RunLoop::main().context(),
                                     asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0)};
    std::unique_ptr<asio::ip::tcp::socket> peer;

    std::uint16_t port() const { return acceptor.local_endpoint().port(); }
    // Returns at once; the connection is taken on a later turn of the loop. The peer is a member
    // because the pending accept writes into it, and each call replaces the one from before.
    void accept() {
        peer = std::make_unique<asio::ip::tcp::socket>(RunLoop::main().context());
        acceptor.async_accept(*peer, [](const std::error_code&) {});
    }
    void send(const std::string& text) { asio::write(*peer, asio::buffer(text)); }
    // Blocks the thread that also runs the loop. Call it when the socket has already written the
    // bytes, or neither side can go on.
    std::string readExactly(std::size_t size) {
        std::string out(size, '\0');
        asio::read(*peer, asio::buffer(out));
        return out;
    }
};

net::Bytes bytes(const std::string& text) {
    return net::Bytes(text.begin(), text.end());
}

TEST(TcpSocketTest, RejectsImmediateErrors) {
    // Declared before the socket here and in the tests below, so that the delegate is still there
    // when the test lets go of the socket.
    Recorder recorder;
    auto socket = TcpSocket::create(&recorder);
    EXPECT_FALSE(socket->connect("", 80, 1));
    EXPECT_FALSE(socket->connect("127.0.0.1", 0, 1));
    // Nothing is connected yet, so the write is turned down through its return value and no
    // callback is needed to report it.
    EXPECT_FALSE(socket->write(bytes("x"), 1));
    Server server;
    EXPECT_TRUE(socket->connect("127.0.0.1", server.port(), 1));
    EXPECT_FALSE(socket->connect("127.0.0.1", server.port(), 1)) << "a second connect while one is under way";
    EXPECT_TRUE(socket->isConnecting());
}

TEST(TcpSocketTest, ReadsSplitDataAndWritesInOrder) {
    Server server;
    server.accept();
    Recorder recorder;
    auto socket = TcpSocket::create(&recorder);
    ASSERT_TRUE(socket->connect("localhost", server.port(), 10));
    // The two ends finish on their own: the socket may be connected before the accept has filled
    // the peer, and sending through a peer that is not open would throw.
    ASSERT_TRUE(waitFor([&] { return recorder.connected && server.peer->is_open(); }));
    EXPECT_TRUE(socket->isConnected());
    EXPECT_NE(socket->localPort(), 0);

    // Replies arrive in chunks that have nothing to do with message bounds.
    server.send("HTTP/1.1 200");
    ASSERT_TRUE(waitFor([&] { return recorder.received.size() == 12; }));
    server.send(" OK\r\n\r\n");
    ASSERT_TRUE(waitFor([&] { return recorder.received.size() == 19; }));
    EXPECT_EQ(recorder.received, "HTTP/1.1 200 OK\r\n\r\n");

    EXPECT_TRUE(socket->write(bytes("one,"), 1));
    // An empty write puts nothing on the line but still takes its turn and reports its tag between
    // 1 and 3. The peer gets 4 + 5 = 9 bytes.
    EXPECT_TRUE(socket->write({}, 2));
    EXPECT_TRUE(socket->write(bytes("three"), 3));
    ASSERT_TRUE(waitFor([&] { return recorder.writtenTags.size() == 3; }));
    EXPECT_EQ(recorder.writtenTags, (std::vector<long>{1, 2, 3}));
    EXPECT_EQ(server.readExactly(9), "one,three");
    EXPECT_FALSE(recorder.disconnected);
}

TEST(TcpSocketTest, PeerCloseAndOwnDisconnectGiveOnlyDidDisconnect) {
    Server server;
    server.accept();
    Recorder recorder;
    auto socket = TcpSocket::create(&recorder);
    ASSERT_TRUE(socket->connect("127.0.0.1", server.port(), 10));
    ASSERT_TRUE(waitFor([&] { return recorder.connected; }));
    server.send("bye");
    // Closed right behind the data: the three bytes must still be delivered before the disconnect.
    // An orderly close gives no "will" event, as there is no error to report.
    server.peer->close();
    ASSERT_TRUE(waitFor([&] { return recorder.disconnected; }));
    EXPECT_EQ(recorder.received, "bye");
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"connect 127.0.0.1", "did"}));
    EXPECT_TRUE(socket->isDisconnected());

    // Connect again on the same socket and close it ourselves: the callback
    // comes on a later turn, never from inside disconnect().
    server.accept();
    // Assigned in place, so the pointer the socket was created with still leads to the recorder,
    // now with empty lists.
    recorder = Recorder{};
    ASSERT_TRUE(socket->connect("127.0.0.1", server.port(), 10));
    ASSERT_TRUE(waitFor([&] { return recorder.connected; }));
    socket->disconnect();
    EXPECT_FALSE(recorder.disconnected);
    EXPECT_FALSE(socket->write(bytes("late"), 9));
    RunLoop::main().poll();
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"connect 127.0.0.1", "did"}));
}

TEST(TcpSocketTest, RefusedConnectReportsSocketErrorThenDisconnect) {
    std::uint16_t port = 0;
    {
        Server closed;
        port = closed.port();
    }
    Recorder recorder;
    auto socket = TcpSocket::create(&recorder);
    ASSERT_TRUE(socket->connect("127.0.0.1", port, 10));
    ASSERT_TRUE(waitFor([&] { return recorder.disconnected; }));
    // The -1 is the value of the SocketFailure code. No "connect" comes first, and the error is
    // reported before the disconnect.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"will -1", "did"}));
    EXPECT_EQ(recorder.error, net::SocketError::SocketFailure);
    EXPECT_FALSE(socket->lastErrorText().empty());
}

TEST(TcpSocketTest, ConnectTimeOutFollowsTheLoopClock) {
    // A listener whose accept queue is full drops new handshakes, so this
    // connect never completes on its own.
    asio::io_context io;
    asio::ip::tcp::acceptor full(io);
    full.open(asio::ip::tcp::v4());
    full.bind(asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0));
    full.listen(0);
    std::vector<int> fillers;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(full.local_endpoint().port());
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    for (int i = 0; i < 2; ++i) {
        // Non-blocking, because a handshake that the full queue drops would hold up a blocking
        // connect. The result is ignored: the call normally reports that it is still in progress.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ASSERT_GE(fd, 0);
        (void)::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        fillers.push_back(fd);
    }
    // Closes the descriptors when the test ends, also when an ASSERT below leaves it early. It
    // refers to the vector and so has to be declared after it.
    struct Closer {
        std::vector<int>& fds;
        ~Closer() {
            for (int fd : fds)
                ::close(fd);
        }
    } closer{fillers};

    Recorder recorder;
    auto socket = TcpSocket::create(&recorder);
    ASSERT_TRUE(socket->connect("127.0.0.1", full.local_endpoint().port(), 10));
    // The limit is 10 seconds on the loop's clock: at 9.9 the socket is still connecting, and 0.2
    // more makes 10.1, past the limit. No real time has to pass.
    RunLoop::main().advance(9.9);
    EXPECT_TRUE(socket->isConnecting());
    EXPECT_TRUE(recorder.events.empty());
    RunLoop::main().advance(0.2);
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"will 2", "did"}));
    EXPECT_EQ(recorder.error, net::SocketError::ConnectTimeout);
    EXPECT_EQ(recorder.error.value(), 2);
    EXPECT_TRUE(socket->isDisconnected());
}

// A delegate that lets go of its socket from inside a callback.
struct Releaser : Recorder {
    std::shared_ptr<TcpSocket> socket;
    std::string releaseIn;
    void socketDidRead(TcpSocket& s, const std::uint8_t* data, std::size_t size) override {
        Recorder::socketDidRead(s, data, size);
        if (releaseIn == "read") {
            // Drops the test's own hold on the socket while the socket is still in the middle of
            // calling us. It has to keep itself alive until the callback returns; here `s` is not
            // touched after the reset.
            socket.reset();
            events.push_back("released");
        }
    }
    void socketWillDisconnect(TcpSocket& s, std::error_code ec) override {
        Recorder::socketWillDisconnect(s, ec);
        if (releaseIn == "will") socket.reset();
    }
    void socketDidDisconnect(TcpSocket& s) override {
        Recorder::socketDidDisconnect(s);
        // Replacing the socket from its own disconnect callback (failover).
        if (releaseIn == "did") socket = TcpSocket::create(this);
    }
};

TEST(TcpSocketTest, ReleasedInsideItsOwnCallbacks) {
    {
        Server server;
        server.accept();
        Releaser releaser;
        releaser.releaseIn = "read";
        releaser.socket = TcpSocket::create(&releaser);
        // Watches the socket without keeping it alive, to show at the end that nothing else held
        // on to it.
        std::weak_ptr<TcpSocket> weak = releaser.socket;
        ASSERT_TRUE(releaser.socket->connect("127.0.0.1", server.port(), 10));
        ASSERT_TRUE(waitFor([&] { return releaser.connected; }));
        server.send("data");
        ASSERT_TRUE(waitFor([&] { return !releaser.socket; }));
        // The released socket reset the line: this may fail, and nothing
        // may come of it either way.
        std::error_code reset;
        asio::write(*server.peer, asio::buffer(std::string("more")), reset);
        RunLoop::main().advance(1);
        EXPECT_TRUE(weak.expired());
        EXPECT_EQ(releaser.events, (std::vector<std::string>{"connect 127.0.0.1", "released"}));
    }
    for (const char* where : {"will", "did"}) {
        std::uint16_t port = 0;
        {
            Server closed;
            port = closed.port();
        }
        Releaser releaser;
        releaser.releaseIn = where;
        releaser.socket = TcpSocket::create(&releaser);
        ASSERT_TRUE(releaser.socket->connect("127.0.0.1", port, 10));
        // Waits for the first event only, then runs the loop once more so that a second one can
        // come if it is going to.
        ASSERT_TRUE(waitFor([&] { return releaser.events.size() >= 1; }));
        RunLoop::main().poll();
        // A socket let go in "will" must not call back again, so "did" is missing. One let go in
        // "did" has already made both calls.
        const std::vector<std::string> expected = std::string(where) == "will"
                                                      ? std::vector<std::string>{"will -1"}
                                                      : std::vector<std::string>{"will -1", "did"};
        EXPECT_EQ(releaser.events, expected) << where;
    }
}

TEST(TcpSocketTest, DisconnectAfterWritingFlushesFirst) {
    Server server;
    server.accept();
    Recorder recorder;
    auto socket = TcpSocket::create(&recorder);
    ASSERT_TRUE(socket->connect("127.0.0.1", server.port(), 10));
    ASSERT_TRUE(waitFor([&] { return recorder.connected; }));
    const std::string big(200000, 'z');
    socket->write(bytes(big), 7);
    // Takes effect for new writes at once, which is why tag 8 is refused, while the 200000 bytes
    // already queued still go out before the close.
    socket->disconnectAfterWriting();
    EXPECT_FALSE(socket->write(bytes("refused"), 8));
    std::string got;
    std::error_code ec;
    std::array<char, 65536> buffer{};
    // The loop and the peer take turns on one thread: poll() lets the socket write, and the read
    // makes room for more. A blocking read here would stop the very loop that has to send the
    // data.
    while (!recorder.disconnected || got.size() < big.size()) {
        RunLoop::main().poll();
        server.peer->non_blocking(true);
        const std::size_t n = server.peer->read_some(asio::buffer(buffer), ec);
        // End of stream can be seen before the socket's own disconnect callback has run, so that
        // is waited for after the loop. When there is nothing to read yet, the read gives 0 bytes
        // and would_block, and the loop goes on.
        if (ec == asio::error::eof) break;
        got.append(buffer.data(), n);
        if (ec && ec != asio::error::would_block) break;
    }
    EXPECT_EQ(got.size(), big.size());
    ASSERT_TRUE(waitFor([&] { return recorder.disconnected; }));
    EXPECT_EQ(recorder.writtenTags, (std::vector<long>{7}));
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"connect 127.0.0.1", "did"}));
}

} // namespace
