#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kittest {

using Bytes = std::vector<std::uint8_t>;

// One HTTP request as the peer received it.
struct ReceivedRequest {
    std::string requestLine;
    std::map<std::string, std::string> headers;
    std::string body;
    Bytes raw; // the request's bytes exactly as they came
};

// A scripted server on 127.0.0.1 that runs on the main run loop, for tests
// of the connection: it accepts connections, keeps what arrives, and writes
// what the test tells it to. Every event runs inside RunLoop::main().poll(),
// so a test drives it with runUntil() and the virtual clock.
class LoopbackPeer {
public:
    LoopbackPeer();
    ~LoopbackPeer();

    std::uint16_t port() const;
    std::string hostPort() const; // "127.0.0.1:<port>"

    std::size_t acceptedCount() const;
    bool hasConnection() const;
    // Every byte received on the current connection.
    const Bytes& received() const;
    // Requests cut from the received bytes (zero bytes between requests are
    // skipped and counted).
    std::vector<ReceivedRequest> requests() const;
    std::size_t zeroBytes() const;

    // Writes on the current connection.
    void send(const Bytes& bytes);
    void send(const std::string& text) { send(Bytes(text.begin(), text.end())); }
    // Closes the current connection.
    void closeConnection();
    // Stops accepting: later connects are refused.
    void stopListening();

    // Runs the main loop until the peer holds n requests (real seconds at most).
    bool waitForRequests(std::size_t n, double seconds = 5);
    bool waitForAccepted(std::size_t n, double seconds = 5);

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

// A reply with the given ETag (no header when empty) and body.
Bytes httpReply(const std::string& etag, const Bytes& body);
Bytes httpReply(const std::string& etag, const std::string& body);

// The envelope pairs of a request body ("a=1&b=2").
std::map<std::string, std::string> envelopePairs(const std::string& body);

} // namespace kittest
