#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace net {

using Bytes = std::vector<std::uint8_t>;

// Error codes a socket reports through socketWillDisconnect. The values are
// the ones the connection layer tests for: 2 for a connect time-out, -1 for
// any other socket failure (refused, reset, unreachable, unresolvable host).
enum class SocketError {
    SocketFailure = -1,
    Canceled = 1,
    ConnectTimeout = 2,
};

const std::error_category& socketErrorCategory();
std::error_code make_error_code(SocketError error);

class TcpSocket;

// Callbacks of a socket, all on the main loop. Every member has a no-op
// default: implement what you need.
class TcpSocketDelegate {
public:
    virtual ~TcpSocketDelegate() = default;
    virtual void socketDidConnect(TcpSocket& socket, const std::string& host, std::uint16_t port) {}
    virtual void socketDidRead(TcpSocket& socket, const std::uint8_t* data, std::size_t size) {}
    virtual void socketDidWrite(TcpSocket& socket, long tag) {}
    // The socket is closing because of an error (connect time-out, refused,
    // reset, ...). Not called when the socket is closed on purpose with
    // disconnect() or when the peer ends the stream cleanly.
    virtual void socketWillDisconnect(TcpSocket& socket, std::error_code error) {}
    // The socket has closed: always after socketWillDisconnect when that came,
    // on a later turn of the loop. Called once for each connect that started.
    virtual void socketDidDisconnect(TcpSocket& socket) {}
};

// An asynchronous TCP client socket on foundation::RunLoop::main(). It
// connects with a time-out measured on the loop's clock (so the virtual clock
// drives it in tests), writes queued buffers in order, hands on whatever bytes
// arrive as they arrive, and reports closing through its delegate.
//
// Make it with create(); it may be released from inside any of its own
// callbacks: the callback finishes first, then the socket closes quietly.
// Releasing the last reference closes the connection without any callback.
//
// A connection ends by an abort, however it ends (disconnect, a failure,
// the last reference let go, the process ending): the peer sees it reset,
// and nothing written leaves after the socket was let go. Only
// disconnectAfterWriting delivers first.
class TcpSocket : public std::enable_shared_from_this<TcpSocket> {
public:
    static std::shared_ptr<TcpSocket> create(TcpSocketDelegate* delegate);
    ~TcpSocket();
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;

    TcpSocketDelegate* delegate() const;
    // null: no callbacks at all from now on.
    void setDelegate(TcpSocketDelegate* delegate);

    // Starts connecting. False for an immediate error (already connected or
    // connecting, empty host, port 0); the outcome otherwise arrives as
    // socketDidConnect, or socketWillDisconnect + socketDidDisconnect. A
    // time-out of 0 or less waits for the system's own answer.
    bool connect(const std::string& host, std::uint16_t port, double timeoutSeconds);
    // Queues bytes for writing; socketDidWrite(tag) follows once they are
    // all written. Ignored (false) when not connected; empty bytes are
    // accepted and reported at their turn.
    bool write(Bytes bytes, long tag = 0);
    // Closes now by resetting the connection: unwritten data is dropped,
    // and so is what the system still holds to send. socketDidDisconnect
    // follows on a later turn when a connection was up or under way.
    void disconnect();
    // Hands on now, through socketDidRead, what the system already holds of
    // the stream, without waiting for more; the bytes read (0 when not
    // connected or nothing was there). The peer's end or a failure met on
    // the way closes as it does when the loop reads. The delegate may let
    // the socket go meanwhile.
    std::size_t readArrived();
    // Closes once the write queue is empty, letting the system deliver what
    // was written and end the stream as usual; no new writes are accepted.
    void disconnectAfterWriting();

    bool isConnected() const;
    bool isConnecting() const;
    bool isDisconnected() const { return !isConnected() && !isConnecting(); }
    // Host and port of the current or last connect.
    const std::string& connectedHost() const;
    std::uint16_t connectedPort() const;
    // Local port of the connection, 0 when there is none.
    std::uint16_t localPort() const;
    // Text of the last system error behind a SocketFailure (for logs).
    const std::string& lastErrorText() const;

    // A ready-made buffer of one zero byte (the keep-alive value).
    static const Bytes& zeroData();

private:
    explicit TcpSocket(TcpSocketDelegate* delegate);
    struct Impl;
    std::shared_ptr<Impl> impl_;
    friend struct Impl;
};

} // namespace net

template <>
struct std::is_error_code_enum<net::SocketError> : std::true_type {};
