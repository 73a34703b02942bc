#pragma once

#include "firmsim/Codec.h"

#include <deque>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace firmsim {

struct HttpRequest {
    std::string method; // "POST", "GET"
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;
    Bytes body;

    // Header value by name, letter case ignored.
    std::optional<std::string> header(const std::string& name) const;
};

// Cuts requests out of a connection's byte stream: a header block ended by
// an empty line, then Content-Length body bytes. Single zero bytes between
// requests (the client's idle heartbeat) are skipped. A stream that cannot be
// a request (an oversized header block or body, a bad request line or
// length) stops the cutter for good; the connection should then be closed.
class RequestCutter {
public:
    static constexpr std::size_t kMaxHeaderBytes = 64 * 1024;
    static constexpr std::size_t kMaxBodyBytes = 16 * 1024 * 1024;

    void feed(const std::uint8_t* data, std::size_t size);
    void feed(const Bytes& data) { feed(data.data(), data.size()); }

    // The next complete request, or nothing until more bytes come.
    std::optional<HttpRequest> next();

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }
    std::size_t buffered() const { return buffer_.size(); }

private:
    Bytes buffer_;
    std::string error_;
};

struct HttpReply {
    std::vector<std::pair<std::string, std::string>> headers;
    Bytes body;
    int status = 200;
    std::optional<std::uint64_t> declaredLength; // a Content-Length other than the body's (faults)
};

// The reply bytes: status line, the headers, Content-Length, blank line, body.
Bytes formatReply(const HttpReply& reply);

} // namespace firmsim
