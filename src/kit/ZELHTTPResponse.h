#pragma once

#include "kit/ZELCoder.h"
#include "net/HttpClient.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Sizes past which received bytes are no real reply: a header block or a
// declared body larger than these drops the connection as a failed one, and
// a compressed body that declares more plain bytes than maxPlainBytes is
// refused unread. The largest real replies are a few hundred kilobytes; the
// body cap is the HTTP client's.
struct ZELReplyLimits {
    std::size_t maxHeaderBytes = 64 * 1024;
    std::size_t maxBodyBytes = net::kHttpDefaultMaxBodyBytes;
    std::size_t maxPlainBytes = ZELCoder::kMaxPlainBytes;
};

// One reply cut from the connection's received bytes: its header fields
// (names and values trimmed) and its body (present, possibly empty).
class ZELHTTPResponse {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Headers = std::map<std::string, std::string>;

    ZELHTTPResponse() = default;
    static ZELHTTPResponse initWithData(Bytes data, Headers headerFields);

    const Bytes& data() const { return data_; }
    Bytes& data() { return data_; }
    const Headers& headers() const { return headers_; }
    // The value of a header by its exact name, or nothing.
    std::optional<std::string> header(const std::string& name) const;

    // Cuts the next complete reply from the front of the buffer: the header
    // block up to the first CR LF CR LF, then Content-Length bytes of body
    // (header name matched exactly; missing or unreadable: 0). Nothing while
    // the reply is incomplete; the buffer is then left as it is. On success
    // the buffer keeps only the bytes after the body.
    static std::optional<ZELHTTPResponse> cutFromBuffer(Bytes& buffer);
    // The same over a view: the reply and how many bytes of the view it
    // took, or nothing while incomplete.
    static std::optional<ZELHTTPResponse> cutFromBytes(const std::uint8_t* bytes, std::size_t size,
                                                       std::size_t& consumed);

    // A header value without white space and line ends at either end.
    static std::string trimString(const std::string& text);

    // The header fields of a header block (the bytes before its blank line):
    // every line with a ":" gives its name and the value up to a second ":",
    // both trimmed.
    static Headers parseHeaderBlock(std::string_view block);
    // The body length a header set declares: the integer value of
    // "Content-Length" (exact name), 0 when missing, unreadable or negative.
    static std::size_t bodyLengthOf(const Headers& headers);

private:
    Bytes data_;
    Headers headers_;
};
