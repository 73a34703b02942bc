/*
 * Runs a small TCP server on the main run loop and takes apart the HTTP requests that reach it.
 * The accept and read handlers each start the next wait themselves, and bytes pile up in one
 * buffer that belongs to the current connection. Requests are not parsed on arrival: each query
 * cuts the whole buffer afresh, so a half-received request simply shows up in a later query. The
 * free functions at the end build replies and split request bodies for the tests.
 */
#include "kit/support/LoopbackPeer.h"

#include "foundation/RunLoop.h"

#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>

#include <string_view>

namespace kittest {

// Handlers hold this object weakly, so one that runs after the peer is gone finds nothing and
// returns. That needs a shared_ptr owner, which is why accept() is first called after make_shared
// and not in this constructor.
struct LoopbackPeer::Impl : std::enable_shared_from_this<LoopbackPeer::Impl> {
    Impl() : acceptor(foundation::RunLoop::main().context()) {}

    asio::ip::tcp::acceptor acceptor;
    std::shared_ptr<asio::ip::tcp::socket> socket;
    Bytes received;
    std::size_t accepted = 0;
    std::uint16_t port = 0;
    std::array<std::uint8_t, 4096> readBuffer{};

    void accept() {
        auto next = std::make_shared<asio::ip::tcp::socket>(foundation::RunLoop::main().context());
        acceptor.async_accept(*next, [weak = weak_from_this(), next](const asio::error_code& ec) {
            auto self = weak.lock();
            // An error, such as the abort caused by closing the acceptor, ends the accept loop.
            if (!self || ec) return;
            if (self->socket) {
                asio::error_code ignored;
                self->socket->close(ignored);
            }
            self->socket = next;
            // Received bytes start over with the new connection, while the accepted count runs on.
            self->received.clear();
            ++self->accepted;
            self->read(next);
            self->accept();
        });
    }

    void read(const std::shared_ptr<asio::ip::tcp::socket>& s) {
        s->async_read_some(asio::buffer(readBuffer),
                           [weak = weak_from_this(), s](const asio::error_code& ec, std::size_t n) {
                               auto self = weak.lock();
                               // Drops a late completion from a socket that was replaced or
                               // closed, so its bytes never mix with the current connection's.
                               if (!self || self->socket != s) return;
                               // The end of the stream only stops the reading; the socket stays
                               // set, so hasConnection() can still be true afterwards.
                               if (ec) return;
                               self->received.insert(self->received.end(), self->readBuffer.begin(),
                                                     self->readBuffer.begin() + n);
                               self->read(s);
                           });
    }
};

LoopbackPeer::LoopbackPeer() : impl_(std::make_shared<Impl>()) {
    // Port 0 lets the system pick a free port, which can be read back only after bind().
    asio::ip::tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), 0);
    impl_->acceptor.open(endpoint.protocol());
    impl_->acceptor.set_option(asio::ip::tcp::acceptor::reuse_address(true));
    impl_->acceptor.bind(endpoint);
    impl_->acceptor.listen();
    // Kept in a field so that port() still answers once stopListening() has closed the acceptor.
    impl_->port = impl_->acceptor.local_endpoint().port();
    impl_->accept();
}

LoopbackPeer::~LoopbackPeer() {
    asio::error_code ignored;
    impl_->acceptor.close(ignored);
    if (impl_->socket) impl_->socket->close(ignored);
}

std::uint16_t LoopbackPeer::port() const {
    return impl_->port;
}

std::string LoopbackPeer::hostPort() const {
    return "127.0.0.1:" + std::to_string(impl_->port);
}

std::size_t LoopbackPeer::acceptedCount() const {
    return impl_->accepted;
}

bool LoopbackPeer::hasConnection() const {
    return impl_->socket && impl_->socket->is_open();
}

const Bytes& LoopbackPeer::received() const {
    return impl_->received;
}

namespace {

struct Cut {
    std::vector<ReceivedRequest> requests;
    std::size_t zeros = 0;
};

// Stops at the first incomplete request and leaves it out, along with whatever follows. Zero bytes
// count only between requests; one inside a body is taken by its length.
Cut cutRequests(const Bytes& bytes) {
    Cut cut;
    const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::size_t pos = 0;
    while (pos < all.size()) {
        if (all[pos] == '\0') {
            ++cut.zeros;
            ++pos;
            continue;
        }
        const auto end = all.find("\r\n\r\n", pos);
        if (end == std::string_view::npos) break;
        ReceivedRequest request;
        std::string_view head = all.substr(pos, end - pos);
        const auto firstLine = head.find("\r\n");
        request.requestLine = std::string(head.substr(0, firstLine));
        head = firstLine == std::string_view::npos ? std::string_view() : head.substr(firstLine + 2);
        while (!head.empty()) {
            const auto lineEnd = head.find("\r\n");
            const auto line = head.substr(0, lineEnd);
            head = lineEnd == std::string_view::npos ? std::string_view() : head.substr(lineEnd + 2);
            // Splits at the first colon, so a value may hold more of them. The value keeps its
            // leading space: "ETag: x" is stored as " x".
            const auto colon = line.find(':');
            if (colon != std::string_view::npos)
                request.headers[std::string(line.substr(0, colon))] = std::string(line.substr(colon + 1));
        }
        std::size_t length = 0;
        // The name must match in case, otherwise the body counts as empty. The leading space does
        // no harm, as stoul skips it.
        if (auto it = request.headers.find("Content-Length"); it != request.headers.end())
            length = std::stoul(it->second);
        const std::size_t bodyStart = end + 4;
        // Subtracting cannot wrap, because the blank line was found and bodyStart is at most the
        // size. With the blank line at 40 and a length of 5, the body starts at 44 and the next
        // request at 49.
        if (all.size() - bodyStart < length) break;
        request.body = std::string(all.substr(bodyStart, length));
        request.raw = Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                            bytes.begin() + static_cast<std::ptrdiff_t>(bodyStart + length));
        cut.requests.push_back(std::move(request));
        pos = bodyStart + length;
    }
    return cut;
}

} // namespace

std::vector<ReceivedRequest> LoopbackPeer::requests() const {
    return cutRequests(impl_->received).requests;
}

std::size_t LoopbackPeer::zeroBytes() const {
    return cutRequests(impl_->received).zeros;
}

void LoopbackPeer::send(const Bytes& bytes) {
    if (!impl_->socket) return;
    asio::error_code ec;
    asio::write(*impl_->socket, asio::buffer(bytes), ec);
}

void LoopbackPeer::closeConnection() {
    if (!impl_->socket) return;
    asio::error_code ignored;
    impl_->socket->shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
    impl_->socket->close(ignored);
    // Makes hasConnection() false and lets the pending read see that it is outdated; the received
    // bytes stay readable until the next accept.
    impl_->socket.reset();
}

void LoopbackPeer::stopListening() {
    asio::error_code ignored;
    impl_->acceptor.close(ignored);
}

// Counts requests on the current connection only, since a new one clears the buffer.
bool LoopbackPeer::waitForRequests(std::size_t n, double seconds) {
    return foundation::RunLoop::main().runUntil([&] { return requests().size() >= n; }, seconds);
}

bool LoopbackPeer::waitForAccepted(std::size_t n, double seconds) {
    return foundation::RunLoop::main().runUntil([&] { return acceptedCount() >= n; }, seconds);
}

Bytes httpReply(const std::string& etag, const Bytes& body) {
    std::string head = "HTTP/1.1 200 OK\r\n";
    if (!etag.empty()) head += "ETag: " + etag + "\r\n";
    head += "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    Bytes bytes(head.begin(), head.end());
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

Bytes httpReply(const std::string& etag, const std::string& body) {
    return httpReply(etag, Bytes(body.begin(), body.end()));
}

// Splits each piece at its first '=', so "a=b=c" gives "b=c" for "a", and a piece without one gets
// an empty value. Nothing is decoded, and a repeated name keeps its last value.
std::map<std::string, std::string> envelopePairs(const std::string& body) {
    std::map<std::string, std::string> pairs;
    std::size_t start = 0;
    while (start <= body.size()) {
        auto amp = body.find('&', start);
        if (amp == std::string::npos) amp = body.size();
        const auto piece = body.substr(start, amp - start);
        const auto eq = piece.find('=');
        if (!piece.empty()) pairs[piece.substr(0, eq)] = eq == std::string::npos ? "" : piece.substr(eq + 1);
        start = amp + 1;
    }
    return pairs;
}

} // namespace kittest
