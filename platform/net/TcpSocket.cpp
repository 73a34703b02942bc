#include "net/TcpSocket.h"

#include "foundation/Log.h"
#include "foundation/RunLoop.h"

#include <asio/connect.hpp>
#include <asio/io_context.hpp>
#include <asio/ip/tcp.hpp>
#include <asio/write.hpp>

#include <array>
#include <deque>
#include <utility>

#include <sys/socket.h>

namespace net {

namespace {

class SocketErrorCategory : public std::error_category {
public:
    const char* name() const noexcept override { return "net.socket"; }
    std::string message(int value) const override {
        switch (static_cast<SocketError>(value)) {
        case SocketError::SocketFailure:
            return "socket error";
        case SocketError::Canceled:
            return "socket canceled";
        case SocketError::ConnectTimeout:
            return "connect timed out";
        }
        return "unknown socket error";
    }
};

} // namespace

const std::error_category& socketErrorCategory() {
    static const SocketErrorCategory category;
    return category;
}

std::error_code make_error_code(SocketError error) {
    return {static_cast<int>(error), socketErrorCategory()};
}

struct TcpSocket::Impl : std::enable_shared_from_this<TcpSocket::Impl> {
    enum class State { Idle, Connecting, Connected, Closing };

    explicit Impl(TcpSocketDelegate* d)
        : delegate(d), socket(foundation::RunLoop::main().context()),
          resolver(foundation::RunLoop::main().context()) {}

    std::weak_ptr<TcpSocket> owner;
    TcpSocketDelegate* delegate = nullptr;
    asio::ip::tcp::socket socket;
    asio::ip::tcp::resolver resolver;
    State state = State::Idle;
    // Changes on every connect and close, so that handlers of an earlier
    // connection recognise themselves as stale.
    std::uint64_t generation = 0;
    foundation::RunLoop::TimerId timeoutTimer = 0;
    std::deque<std::pair<Bytes, long>> writeQueue;
    bool writing = false;
    bool closeAfterWriting = false;
    std::array<std::uint8_t, 16384> readBuffer{};
    std::string host;
    std::uint16_t port = 0;
    std::string lastError;

    // Calls the delegate with the socket kept alive for the call's duration.
    template <class F>
    void notify(F&& f) {
        auto keep = owner.lock();
        if (!keep || !delegate) return;
        f(*delegate, *keep);
    }

    // A close is an abort (see setLinger): the connection is reset, and
    // what the system still held to send is dropped with it. deliver: the
    // close that disconnectAfterWriting asked for, once all was written; the
    // system sends the rest and ends the stream as usual.
    void closeInternal(bool deliver = false) {
        ++generation;
        if (timeoutTimer) {
            foundation::RunLoop::main().cancel(timeoutTimer);
            timeoutTimer = 0;
        }
        resolver.cancel();
        std::error_code ignored;
        if (deliver) {
            setLinger(false);
            socket.shutdown(asio::ip::tcp::socket::shutdown_both, ignored);
        }
        socket.close(ignored);
        writeQueue.clear();
        writing = false;
        closeAfterWriting = false;
    }

    // On (with a time of 0): closing the socket, by this code or by the
    // system as the process ends, resets the connection and drops what the
    // system holds unsent, so that nothing written leaves after the socket
    // was let go. Set on the descriptor itself: asio, which did not set it,
    // leaves it as it is when the socket object goes.
    void setLinger(bool abortOnClose) {
        if (!socket.is_open()) return;
        ::linger option{};
        option.l_onoff = abortOnClose ? 1 : 0;
        option.l_linger = 0;
        if (::setsockopt(socket.native_handle(), SOL_SOCKET, SO_LINGER, &option, sizeof option) != 0)
            QV_LOG_WARN("socket " + host + ":" + std::to_string(port) +
                        ": the close could not be made an abort");
    }

    void scheduleDidDisconnect() {
        state = State::Closing;
        foundation::RunLoop::main().post([self = shared_from_this()] {
            if (self->state != State::Closing) return;
            self->state = State::Idle;
            self->notify([](TcpSocketDelegate& d, TcpSocket& s) { d.socketDidDisconnect(s); });
        });
    }

    void fail(SocketError code, std::string text) {
        if (state == State::Idle || state == State::Closing) return;
        QV_LOG_DEBUG("socket " + host + ":" + std::to_string(port) + " closing: " + text);
        lastError = std::move(text);
        closeInternal();
        state = State::Closing;
        notify(
            [code](TcpSocketDelegate& d, TcpSocket& s) { d.socketWillDisconnect(s, make_error_code(code)); });
        scheduleDidDisconnect();
    }

    void closeQuietly(bool deliver = false) {
        if (state == State::Idle || state == State::Closing) return;
        closeInternal(deliver);
        scheduleDidDisconnect();
    }

    void startConnect(const asio::ip::tcp::resolver::results_type& endpoints) {
        const auto gen = generation;
        asio::async_connect(
            socket, endpoints,
            [self = shared_from_this(), gen](const std::error_code& ec, const asio::ip::tcp::endpoint&) {
                foundation::RunLoop::main().turnBegins();
                if (gen != self->generation || self->state != State::Connecting) return;
                if (ec) {
                    self->fail(SocketError::SocketFailure, ec.message());
                    return;
                }
                self->didConnect();
            });
    }

    void didConnect() {
        if (timeoutTimer) {
            foundation::RunLoop::main().cancel(timeoutTimer);
            timeoutTimer = 0;
        }
        state = State::Connected;
        // Before the first byte is written.
        setLinger(true);
        std::error_code ignored;
        socket.set_option(asio::ip::tcp::no_delay(true), ignored);
        // Reads never wait: a read finds what the system holds, or nothing.
        socket.non_blocking(true, ignored);
        const auto gen = generation;
        notify([this](TcpSocketDelegate& d, TcpSocket& s) { d.socketDidConnect(s, host, port); });
        if (gen == generation && state == State::Connected) {
            startRead();
            if (!writing && !writeQueue.empty()) startWrite();
        }
    }

    // Waits for bytes to arrive, then takes them itself (readOnce): what
    // has arrived stays with the system until this code reads it, so that
    // readArrived may take it at any moment, in order.
    void startRead() {
        const auto gen = generation;
        socket.async_wait(asio::ip::tcp::socket::wait_read,
                          [self = shared_from_this(), gen](const std::error_code& ec) {
                              // What the turn's wake asks comes first: it may read what
                              // arrived, or let the stream go.
                              foundation::RunLoop::main().turnBegins();
                              if (gen != self->generation || self->state != State::Connected) return;
                              if (ec) {
                                  self->fail(SocketError::SocketFailure, ec.message());
                                  return;
                              }
                              self->readOnce();
                              if (gen == self->generation && self->state == State::Connected)
                                  self->startRead();
                          });
    }

    // One read of what the system holds, without waiting: the bytes go to
    // the delegate; the peer's end or a failure closes. The number of bytes
    // read (0 when nothing was there or the stream closed).
    std::size_t readOnce() {
        std::error_code ec;
        const std::size_t size = socket.read_some(asio::buffer(readBuffer), ec);
        if (ec == asio::error::would_block || ec == asio::error::try_again) return 0;
        if (ec == asio::error::eof) {
            // The peer ended the stream cleanly.
            closeQuietly();
            return 0;
        }
        if (ec) {
            fail(SocketError::SocketFailure, ec.message());
            return 0;
        }
        if (size > 0)
            notify([&](TcpSocketDelegate& d, TcpSocket& s) { d.socketDidRead(s, readBuffer.data(), size); });
        return size;
    }

    void startWrite() {
        writing = true;
        const auto gen = generation;
        const Bytes& front = writeQueue.front().first;
        asio::async_write(socket, asio::buffer(front),
                          [self = shared_from_this(), gen](const std::error_code& ec, std::size_t) {
                              foundation::RunLoop::main().turnBegins();
                              if (gen != self->generation || self->state != State::Connected) return;
                              if (ec) {
                                  self->fail(SocketError::SocketFailure, ec.message());
                                  return;
                              }
                              const long tag = self->writeQueue.front().second;
                              self->writeQueue.pop_front();
                              self->writing = false;
                              self->notify(
                                  [tag](TcpSocketDelegate& d, TcpSocket& s) { d.socketDidWrite(s, tag); });
                              if (gen != self->generation || self->state != State::Connected) return;
                              if (!self->writing && !self->writeQueue.empty()) {
                                  self->startWrite();
                              } else if (self->writeQueue.empty() && self->closeAfterWriting) {
                                  self->closeQuietly(true);
                              }
                          });
    }
};

std::shared_ptr<TcpSocket> TcpSocket::create(TcpSocketDelegate* delegate) {
    std::shared_ptr<TcpSocket> socket(new TcpSocket(delegate));
    socket->impl_->owner = socket;
    return socket;
}

TcpSocket::TcpSocket(TcpSocketDelegate* delegate) : impl_(std::make_shared<Impl>(delegate)) {}

TcpSocket::~TcpSocket() {
    impl_->delegate = nullptr;
    impl_->closeInternal();
    impl_->state = Impl::State::Idle;
}

TcpSocketDelegate* TcpSocket::delegate() const {
    return impl_->delegate;
}
void TcpSocket::setDelegate(TcpSocketDelegate* delegate) {
    impl_->delegate = delegate;
}

bool TcpSocket::connect(const std::string& host, std::uint16_t port, double timeoutSeconds) {
    auto& impl = *impl_;
    if (impl.state != Impl::State::Idle || host.empty() || port == 0) return false;
    impl.closeInternal(); // fresh generation, fresh socket
    impl.state = Impl::State::Connecting;
    impl.host = host;
    impl.port = port;
    impl.lastError.clear();
    const auto gen = impl.generation;
    if (timeoutSeconds > 0) {
        impl.timeoutTimer =
            foundation::RunLoop::main().schedule(timeoutSeconds, [weak = std::weak_ptr<Impl>(impl_), gen] {
                auto self = weak.lock();
                if (!self || gen != self->generation || self->state != Impl::State::Connecting) return;
                self->timeoutTimer = 0;
                self->fail(SocketError::ConnectTimeout, "connect timed out");
            });
    }
    std::error_code ec;
    const auto address = asio::ip::make_address(host, ec);
    if (!ec) {
        // A literal address: start at once, no resolver round.
        impl.startConnect(asio::ip::tcp::resolver::results_type::create(
            asio::ip::tcp::endpoint(address, port), host, std::to_string(port)));
        return true;
    }
    impl.resolver.async_resolve(
        host, std::to_string(port),
        [self = impl_, gen](const std::error_code& error, asio::ip::tcp::resolver::results_type results) {
            foundation::RunLoop::main().turnBegins();
            if (gen != self->generation || self->state != Impl::State::Connecting) return;
            if (error || results.empty()) {
                self->fail(SocketError::SocketFailure, error ? error.message() : "host not found");
                return;
            }
            self->startConnect(results);
        });
    return true;
}

bool TcpSocket::write(Bytes bytes, long tag) {
    auto& impl = *impl_;
    if (impl.state != Impl::State::Connected || impl.closeAfterWriting) return false;
    impl.writeQueue.emplace_back(std::move(bytes), tag);
    if (!impl.writing) impl.startWrite();
    return true;
}

void TcpSocket::disconnect() {
    impl_->closeQuietly();
}

std::size_t TcpSocket::readArrived() {
    auto& impl = *impl_;
    if (impl.state != Impl::State::Connected) return 0;
    std::error_code ec;
    // What is there now, and no more: bytes that keep coming meanwhile wait
    // for the loop.
    const std::size_t held = impl.socket.available(ec);
    if (ec || held == 0) return 0;
    auto keep = impl_;
    const auto gen = impl.generation;
    std::size_t read = 0;
    while (read < held && gen == impl.generation && impl.state == Impl::State::Connected) {
        const std::size_t size = impl.readOnce();
        if (size == 0) break;
        read += size;
    }
    return read;
}

void TcpSocket::disconnectAfterWriting() {
    auto& impl = *impl_;
    if (impl.state == Impl::State::Connected && (impl.writing || !impl.writeQueue.empty())) {
        impl.closeAfterWriting = true;
        return;
    }
    impl.closeQuietly(true);
}

bool TcpSocket::isConnected() const {
    return impl_->state == Impl::State::Connected;
}
bool TcpSocket::isConnecting() const {
    return impl_->state == Impl::State::Connecting;
}
const std::string& TcpSocket::connectedHost() const {
    return impl_->host;
}
std::uint16_t TcpSocket::connectedPort() const {
    return impl_->port;
}

std::uint16_t TcpSocket::localPort() const {
    if (impl_->state != Impl::State::Connected) return 0;
    std::error_code ec;
    const auto endpoint = impl_->socket.local_endpoint(ec);
    return ec ? 0 : endpoint.port();
}

const std::string& TcpSocket::lastErrorText() const {
    return impl_->lastError;
}

const Bytes& TcpSocket::zeroData() {
    static const Bytes zero{0};
    return zero;
}

} // namespace net
