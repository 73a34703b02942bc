#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace net {
struct HttpRequest;
}

// An HTTP/1.1 request as the kit writes it: a POST of the envelope to "/"
// (or a GET), with the standard header set of its method.
class ZELHTTPRequest {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Headers = std::map<std::string, std::string>;

    explicit ZELHTTPRequest(std::string protocol = "HTTP/1.1");
    static ZELHTTPRequest initWithProtocol(std::string protocol) {
        return ZELHTTPRequest(std::move(protocol));
    }

    const std::string& protocol() const { return protocol_; }
    const std::string& medthod() const { return medthod_; }
    void setMedthod(std::string method) { medthod_ = std::move(method); }
    const std::string& host() const { return host_; }
    void setHost(std::string host) { host_ = std::move(host); }

    // Replace or extend the body; each sets Content-Length to its count.
    void setData(Bytes data);
    void appendData(const Bytes& data);
    const Bytes& buffer() const { return buffer_; }

    // The first header set starts the dictionary from the standard set of
    // the current method.
    void setHeader(const std::string& value, const std::string& key);
    const Headers& header() const { return header_; }

    // The bytes to write: request line, header lines ("name:value"), an
    // empty line, and for POST the body.
    Bytes package() const;
    // A platform request to the host's root address with the same headers,
    // body and method.
    net::HttpRequest urlrequest() const;

private:
    void ensureHeaders();

    std::string protocol_;
    std::string medthod_ = "POST";
    std::string host_;
    Headers header_;
    bool headersMade_ = false;
    Bytes buffer_;
};

// "http://" in front unless the text already begins with it (any letter
// case), "/" at the end unless it ends with one; nothing for an empty text.
std::optional<std::string> ZELURLForHost(const std::string& host);
