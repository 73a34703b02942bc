/*
 * Drives HttpClient through blocking and asynchronous requests and checks the replies, error
 * codes, size caps, time-outs and cancelling. Most tests talk over real loopback sockets, either
 * to the small server defined here, which runs on its own thread and records what it was sent, or
 * to a hostile one whose transfers would not end by themselves. Asynchronous results arrive while
 * the main run loop is being run, so those tests must drive it before they look. The last test
 * replaces the network with a stub and moves the loop's clock by hand.
 */
#include "net/HttpClient.h"

#include "foundation/RunLoop.h"
#include "support/HostileHttpServer.h"

#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/read.hpp>
#include <asio/read_until.hpp>
#include <asio/streambuf.hpp>
#include <asio/write.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using foundation::RunLoop;
using net::HttpClient;
using net::HttpRequest;
using net::HttpResult;

struct SeenRequest {
    std::string head; // request line and header fields
    std::string body;
};

// A reply whose header block (status line, fields and the blank line) is
// exactly `size` bytes, filled with X-Filler fields, and whose body is "ok".
std::string replyWithHeaderBlockOf(std::size_t size) {
    std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n";
    const std::string name = "X-Filler: ";
    const std::size_t shortest = name.size() + 2; // a field with an empty value
    // The subtraction is unsigned, so the size must be 38, which needs no filler, or at least 50,
    // since the shortest filler field takes 12 bytes. Anything else would wrap around here or in
    // the filler length below.
    std::size_t left = size - head.size() - 2;
    while (left > 0) {
        std::size_t line = std::min<std::size_t>(left, 1000);
        // A remainder shorter than 12 bytes could not hold a field, so this line gives some up.
        // With 1005 left, a line of 1000 would strand 5; it becomes 993 and the last one gets
        // exactly 12.
        if (left - line != 0 && left - line < shortest) line = left - shortest;
        head += name + std::string(line - shortest, 'h') + "\r\n";
        left -= line;
    }
    return head + "\r\nok";
}

// A tiny HTTP/1.1 server on loopback, on its own thread. The path picks the
// answer: "/close" closes without answering, "/missing" answers 404,
// "/head/N" answers replyWithHeaderBlockOf(N), anything else 200 with an ETag
// and the body "ok".
class LoopbackHttpServer {
public:
    // Port 0 lets the system pick a free port, which url() reads back. The acceptor listens from
    // here on, so a client may connect before the thread has reached its first accept.
    LoopbackHttpServer() : acceptor_(io_, asio::ip::tcp::endpoint(asio::ip::address_v4::loopback(), 0)) {
        // Started in the body, when the members declared after thread_ exist too; serve() uses the
        // flag, the mutex and the list at once.
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackHttpServer() {
        // The thread sits in a blocking accept, so the flag alone would not end it. The flag is
        // set first, then a throwaway connection wakes the accept, and serve() sees the flag and
        // returns. In the other order the thread could take the wake-up for a request and wait for
        // its header.
        stopping_ = true;
        std::error_code ignored;
        asio::ip::tcp::socket wake(io_);
        wake.connect(acceptor_.local_endpoint(), ignored);
        thread_.join();
    }
    std::string url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()) + path;
    }
    std::vector<SeenRequest> seen() {
        // The server thread may be appending meanwhile, so the caller gets a copy made under the
        // lock.
        std::lock_guard lock(mutex_);
        return seen_;
    }

private:
    void serve() {
        while (!stopping_) {
            // The socket lives for one turn of the loop, so each connection carries one request
            // and is closed once answer() returns. Clients are served one after another.
            asio::ip::tcp::socket peer(io_);
            std::error_code ec;
            acceptor_.accept(peer, ec);
            if (ec || stopping_) return;
            answer(peer);
        }
    }
    void answer(asio::ip::tcp::socket& peer) {
        std::error_code ec;
        asio::streambuf buffer;
        // read_until may take in more than it was asked for. It returns the length up to and
        // including the blank line, and whatever lies behind that in the buffer is already the
        // start of the body.
        const std::size_t headEnd = asio::read_until(peer, buffer, "\r\n\r\n", ec);
        if (ec) return;
        std::string all(asio::buffers_begin(buffer.data()), asio::buffers_end(buffer.data()));
        SeenRequest request{all.substr(0, headEnd), all.substr(headEnd)};
        const auto lengthAt = request.head.find("Content-Length: ");
        if (lengthAt != std::string::npos) {
            // 16 is the length of "Content-Length: ", and stoul stops at the carriage return
            // behind the digits. The search is case-sensitive, so a client spelling the field
            // otherwise would have its body cut to what came with the header.
            const std::size_t length = std::stoul(request.head.substr(lengthAt + 16));
            if (request.body.size() < length) {
                std::string rest(length - request.body.size(), '\0');
                asio::read(peer, asio::buffer(rest), ec);
                request.body += rest;
            }
        }
        {
            // Recorded before the reply is written, so a client that has its reply also finds its
            // request in seen().
            std::lock_guard lock(mutex_);
            seen_.push_back(request);
        }
        // The rest of the header still follows the path here, which is why the paths are compared
        // by prefix. For "/head/300 HTTP/1.1" the number starts at offset 6 and stoul stops at the
        // blank.
        const std::string path = request.head.substr(request.head.find(' ') + 1);
        std::string reply;
        if (path.rfind("/close", 0) == 0) {
            // Returning closes the connection after the request was read and without a byte of
            // reply, which the client has to report as a lost connection.
            return;
        } else if (path.rfind("/missing", 0) == 0) {
            reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nnope";
        } else if (path.rfind("/head/", 0) == 0) {
            reply = replyWithHeaderBlockOf(std::stoul(path.substr(6)));
        } else {
            reply = "HTTP/1.1 200 OK\r\nETag: 0,7,1,0\r\nX-Empty:\r\nContent-Length: 2\r\n\r\nok";
        }
        asio::write(peer, asio::buffer(reply), ec);
    }

    asio::io_context io_;
    asio::ip::tcp::acceptor acceptor_;
    std::thread thread_;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::vector<SeenRequest> seen_;
};

TEST(HttpClientTest, BlockingPostCarriesHeadersAndBodyAndReadsTheReply) {
    LoopbackHttpServer server;
    HttpRequest request;
    request.method = "POST";
    request.url = server.url("/");
    // The length is wrong on purpose. If it were sent as it stands, the server would wait for 970
    // bytes more than the 29 of the body.
    request.headers = {{"User-Agent", "ZEL IOS Client"}, {"Content-Length", "999"}};
    const std::string body = "tc_service=300&tc_isunicode=1";
    request.body.assign(body.begin(), body.end());
    request.timeoutSeconds = 10;

    const HttpResult result = HttpClient::send(request);
    ASSERT_TRUE(result.ok()) << result.errorCode << " " << result.errorMessage;
    EXPECT_EQ(result.response->status, 200);
    // The server writes ETag, so this lookup must ignore case. The next two tell a field with an
    // empty value, which gives "", from an absent one, which gives nullopt.
    EXPECT_EQ(result.response->header("etag"), "0,7,1,0");
    EXPECT_EQ(result.response->header("X-Empty"), "");
    EXPECT_EQ(result.response->header("Set-Cookie"), std::nullopt);
    EXPECT_EQ(result.response->bodyText(), "ok");

    const auto seen = server.seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].head.substr(0, 16), "POST / HTTP/1.1\r");
    EXPECT_NE(seen[0].head.find("User-Agent: ZEL IOS Client\r\n"), std::string::npos);
    // The length always comes from the body, whatever the caller wrote.
    EXPECT_NE(seen[0].head.find("Content-Length: 29\r\n"), std::string::npos);
    // A client that sends Expect may hold its body back until an interim reply comes, and this
    // server sends none.
    EXPECT_EQ(seen[0].head.find("Expect:"), std::string::npos);
    EXPECT_EQ(seen[0].body, body);
}

TEST(HttpClientTest, FailuresCarryAnErrorCodeAndNoResponse) {
    LoopbackHttpServer server;
    std::string refused;
    {
        // The inner server is destroyed at the end of the block, so its port was valid a moment
        // ago but has no listener when the request goes out.
        LoopbackHttpServer gone;
        refused = gone.url("/");
    }
    struct Case {
        std::string url;
        int errorCode;
    } cases[] = {
        {refused, net::HttpErrorCannotConnectToHost},
        {server.url("/close"), net::HttpErrorNetworkConnectionLost},
        {"ftp://127.0.0.1/file", net::HttpErrorUnsupportedURL},
        {"", net::HttpErrorBadURL},
        {"http://[::1", net::HttpErrorBadURL},
    };
    for (const auto& c : cases) {
        HttpRequest request;
        request.url = c.url;
        request.timeoutSeconds = 10;
        const HttpResult result = HttpClient::send(request);
        EXPECT_FALSE(result.ok()) << c.url;
        EXPECT_EQ(result.errorCode, c.errorCode) << c.url << ": " << result.errorMessage;
        EXPECT_FALSE(result.errorMessage.empty()) << c.url;
    }

    // A status other than 2xx is still a response, not a failure.
    HttpRequest missing;
    missing.url = server.url("/missing");
    const HttpResult result = HttpClient::send(missing);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.response->status, 404);
    EXPECT_EQ(result.response->bodyText(), "nope");
}

TEST(HttpClientTest, AsyncResultsArriveOnTheMainLoopAndCancelledOnesNever) {
    LoopbackHttpServer server;
    std::vector<HttpResult> results;
    bool onLoopThread = false;
    bool cancelledCalled = false;

    HttpRequest cancelled;
    cancelled.url = server.url("/first");
    // Cancelled before the loop has run, so whatever the transfer does, its completion has had no
    // chance to be called yet.
    auto cancelledTask = HttpClient::sendAsync(cancelled, [&](HttpResult) { cancelledCalled = true; });
    cancelledTask.cancel();
    EXPECT_TRUE(cancelledTask.isCancelled());

    for (const char* path : {"/a", "/missing", "/close"}) {
        HttpRequest request;
        request.url = server.url(path);
        request.timeoutSeconds = 10;
        // The returned task is dropped at once, and the transfer must still finish: letting go of
        // the handle does not cancel.
        HttpClient::sendAsync(request, [&](HttpResult result) {
            onLoopThread = RunLoop::main().isLoopThread();
            results.push_back(std::move(result));
        });
    }
    EXPECT_TRUE(results.empty()) << "nothing arrives before the loop runs";
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return results.size() == 3; }, 10.0));
    EXPECT_TRUE(onLoopThread);
    // The three transfers may finish in any order, so the results are counted by kind instead of
    // compared by position. The comparisons add 1 when they hold.
    int ok = 0, notFound = 0, lost = 0;
    for (const auto& result : results) {
        if (!result.ok()) {
            lost += result.errorCode == net::HttpErrorNetworkConnectionLost;
        } else {
            ok += result.response->status == 200 && result.response->bodyText() == "ok";
            notFound += result.response->status == 404;
        }
    }
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(notFound, 1);
    EXPECT_EQ(lost, 1);
    // One more turn of the loop gives a completion still queued for the cancelled request the
    // chance to show itself.
    RunLoop::main().poll();
    EXPECT_FALSE(cancelledCalled);
}

// Each limit is kept while the bytes arrive: the server would go on for ever,
// so a client that only checked at the end would never answer (or run out of
// memory first).
TEST(HttpClientTest, CapsAndTimeOutEndATransferThatWouldNotStop) {
    qvtest::HostileHttpServer server;
    struct Case {
        const char* path;
        std::size_t maxBodyBytes;
        std::size_t maxHeaderBytes;
        // The rows that expect the size error have 30 seconds, so that a cap ends them and not the
        // clock. The trickling one has 0.3 seconds and must run out of time before it reaches its
        // cap of 1 MiB.
        double timeoutSeconds;
        int errorCode;
    } cases[] = {
        {"/endless", 1u << 20, 64u << 10, 30, net::HttpErrorDataLengthExceedsMaximum},
        {"/declared", 1u << 20, 64u << 10, 30, net::HttpErrorDataLengthExceedsMaximum},
        {"/headers", 1u << 20, 64u << 10, 30, net::HttpErrorDataLengthExceedsMaximum},
        {"/trickle", 1u << 20, 64u << 10, 0.3, net::HttpErrorTimedOut},
        // Without a cap of its own a request still has the default ones.
        {"/endless", net::kHttpDefaultMaxBodyBytes, net::kHttpDefaultMaxHeaderBytes, 30,
         net::HttpErrorDataLengthExceedsMaximum},
    };
    for (const auto& c : cases) {
        HttpRequest request;
        request.url = server.url(c.path);
        request.maxBodyBytes = c.maxBodyBytes;
        request.maxHeaderBytes = c.maxHeaderBytes;
        request.timeoutSeconds = c.timeoutSeconds;
        const HttpResult result = HttpClient::send(request);
        EXPECT_FALSE(result.ok()) << c.path;
        EXPECT_EQ(result.errorCode, c.errorCode) << c.path << ": " << result.errorMessage;
    }
    // The server could not push much more than the caps before the client left
    // (a few socket buffers' worth).
    EXPECT_LT(server.bytesSent(), std::size_t(64) << 20);
}

TEST(HttpClientTest, ABodyExactlyAtItsCapArrivesWholeAndOneByteMoreFails) {
    qvtest::HostileHttpServer server;
    for (const char* kind : {"/sized/", "/unsized/"}) {
        for (const std::size_t size : {std::size_t(0), std::size_t(1000), std::size_t(300000)}) {
            // For a body of 1000 bytes the caps are 1000, 1001 and 999, and just the last one
            // fails. An empty body has nothing below it, so 0 is used again where the subtraction
            // would wrap around.
            for (const std::size_t cap : {size, size + 1, size == 0 ? 0 : size - 1}) {
                HttpRequest request;
                request.url = server.url(kind + std::to_string(size));
                request.maxBodyBytes = cap;
                request.timeoutSeconds = 30;
                const HttpResult result = HttpClient::send(request);
                const bool fits = cap == 0 || size <= cap;
                ASSERT_EQ(result.ok(), fits) << kind << size << " cap " << cap << ": " << result.errorMessage;
                if (fits)
                    EXPECT_EQ(result.response->body.size(), size);
                else
                    EXPECT_EQ(result.errorCode, net::HttpErrorDataLengthExceedsMaximum);
            }
        }
    }
}

// The header cap counts every byte of the header block, its blank line
// included: a block exactly at the cap is read, one byte more ends the
// transfer with the cap's error and no part of the reply.
TEST(HttpClientTest, AHeaderBlockExactlyAtItsCapIsReadAndOneByteMoreFails) {
    LoopbackHttpServer server;
    // Without a cap of its own a request takes header blocks of up to 64 KiB.
    const std::size_t byDefault = net::kHttpDefaultMaxHeaderBytes;
    // The offset of the blank line plus its 4 bytes is the size of the block. Checking the helper
    // first means that a failure further down is about the client and not about a block of the
    // wrong size.
    ASSERT_EQ(replyWithHeaderBlockOf(300).find("\r\n\r\n") + 4, 300u);
    ASSERT_EQ(replyWithHeaderBlockOf(byDefault).find("\r\n\r\n") + 4, byDefault);
    struct Case {
        std::size_t block;
        std::optional<std::size_t> cap; // nothing: the default cap
        bool fits;
    } cases[] = {
        {300, 300, true},
        {300, 299, false},
        {byDefault, std::nullopt, true},
        {byDefault + 1, std::nullopt, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("block " + std::to_string(c.block) + " cap " +
                     (c.cap ? std::to_string(*c.cap) : "default"));
        HttpRequest request;
        request.url = server.url("/head/" + std::to_string(c.block));
        // Left alone when the row has no cap, so that the request's own default is what gets
        // tested.
        if (c.cap) request.maxHeaderBytes = *c.cap;
        request.timeoutSeconds = 30;
        const HttpResult result = HttpClient::send(request);
        ASSERT_EQ(result.ok(), c.fits) << result.errorMessage;
        if (c.fits) {
            EXPECT_EQ(result.response->status, 200);
            EXPECT_TRUE(result.response->header("X-Filler").has_value());
            EXPECT_EQ(result.response->bodyText(), "ok");
        } else {
            EXPECT_EQ(result.errorCode, net::HttpErrorDataLengthExceedsMaximum);
        }
    }
}

TEST(HttpClientTest, AnAsyncTransferOverItsCapEndsWithItsCompletion) {
    qvtest::HostileHttpServer server;
    std::optional<HttpResult> got;
    HttpRequest request;
    request.url = server.url("/endless");
    // 256 KiB. The completion must come with the error as soon as this is exceeded, as the server
    // would not end the body itself.
    request.maxBodyBytes = 256u << 10;
    HttpClient::sendAsync(request, [&](HttpResult result) { got = std::move(result); });
    ASSERT_TRUE(RunLoop::main().runUntil([&] { return got.has_value(); }, 30.0));
    EXPECT_EQ(got->errorCode, net::HttpErrorDataLengthExceedsMaximum);
}

} // namespace

namespace {

TEST(HttpClientStubTest, StubAnswersInTheOrderOfTheLoopClock) {
    std::vector<std::string> asked;
    // The stub is asked when a request is sent, not when its answer falls due: all four addresses
    // are in the list before the clock moves, the cancelled one included. Its delay is what puts
    // the answers in order.
    net::HttpClient::setStub([&](const net::HttpRequest& request) {
        asked.push_back(request.url);
        net::HttpStubReply reply;
        if (request.url == "http://b/") {
            reply.result.errorCode = net::HttpErrorCannotConnectToHost;
            reply.result.errorMessage = "refused";
            reply.delaySeconds = 1;
        } else {
            reply.result.response = net::HttpResponse{200, {}, {'o', 'k'}};
            reply.delaySeconds = request.url == "http://a/" ? 3 : 2;
        }
        return reply;
    });
    std::vector<std::string> answered;
    for (const char* url : {"http://a/", "http://b/", "http://c/", "http://d/"}) {
        net::HttpRequest request;
        request.url = url;
        auto task = net::HttpClient::sendAsync(request, [&answered, url](net::HttpResult result) {
            answered.push_back(std::string(url) +
                               (result.ok() ? " ok" : " " + std::to_string(result.errorCode)));
        });
        if (std::string(url) == "http://d/") task.cancel();
    }
    EXPECT_EQ(asked.size(), 4u);
    // The answers fall due after 3 seconds for a, 1 for b and 2 for c and d. At 2.5 b and c have
    // come, in that order, and d is silent because it was cancelled. One second more passes the 3
    // that a waits for.
    foundation::RunLoop::main().advance(2.5);
    EXPECT_EQ(answered, (std::vector<std::string>{"http://b/ -1004", "http://c/ ok"}));
    foundation::RunLoop::main().advance(1);
    EXPECT_EQ(answered.size(), 3u);
    EXPECT_EQ(answered.back(), "http://a/ ok");

    net::HttpRequest blocking;
    blocking.url = "http://b/";
    // The blocking call gets its answer from the same stub, without the test moving the clock.
    EXPECT_EQ(net::HttpClient::send(blocking).errorCode, net::HttpErrorCannotConnectToHost);
    // The stub is shared by all requests and refers to this test's list, so it must be gone before
    // the test returns.
    net::HttpClient::setStub(nullptr);
}

} // namespace
