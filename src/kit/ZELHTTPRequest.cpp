/*
 * Collects the parts of one HTTP request and writes them out in two forms: raw bytes for a
 * connection, or a net::HttpRequest for the platform client. The standard headers are filled in
 * lazily by the first call that sets a header or body, from the method in force at that moment, so
 * the method has to be chosen before either. The body setters go through the same header path to
 * keep Content-Length in step with the buffer.
 */
#include "kit/ZELHTTPRequest.h"

#include "net/HttpClient.h"

#include <cctype>
#include <utility>

namespace {

constexpr const char* kUserAgent = "ZEL IOS Client";

} // namespace

std::optional<std::string> ZELURLForHost(const std::string& host) {
    if (host.empty()) return std::nullopt;
    static constexpr std::string_view kPrefix = "http://";
    bool hasPrefix = host.size() >= kPrefix.size();
    // Stops at the first mismatch. The cast matters because std::tolower is undefined for negative
    // char values, which bytes above 127 can be.
    for (std::size_t i = 0; hasPrefix && i < kPrefix.size(); ++i) {
        hasPrefix = std::tolower(static_cast<unsigned char>(host[i])) == kPrefix[i];
    }
    std::string url = hasPrefix ? host : std::string(kPrefix) + host;
    if (url.back() != '/') url.push_back('/');
    return url;
}

ZELHTTPRequest::ZELHTTPRequest(std::string protocol) : protocol_(std::move(protocol)) {}

void ZELHTTPRequest::ensureHeaders() {
    if (headersMade_) return;
    // The standard set is written once, so a value the caller later puts over a standard header
    // stays, and a later change of method does not swap the set.
    headersMade_ = true;
    header_["User-Agent"] = kUserAgent;
    header_["Connection"] = "Keep-Alive";
    if (medthod_ == "GET") {
        header_["Accept"] = "image/png";
        header_["Accept-Language"] = "zh-cn";
        header_["Accept-Encoding"] = "gzip";
    } else {
        header_["Content-Language"] = "en-US";
        header_["Content-Type"] = "application/x-www-form-urlencoded";
    }
}

void ZELHTTPRequest::setHeader(const std::string& value, const std::string& key) {
    ensureHeaders();
    header_[key] = value;
}

void ZELHTTPRequest::setData(Bytes data) {
    buffer_ = std::move(data);
    setHeader(std::to_string(buffer_.size()), "Content-Length");
}

void ZELHTTPRequest::appendData(const Bytes& data) {
    buffer_.insert(buffer_.end(), data.begin(), data.end());
    setHeader(std::to_string(buffer_.size()), "Content-Length");
}

ZELHTTPRequest::Bytes ZELHTTPRequest::package() const {
    std::string head;
    head.reserve(200);
    head.append(medthod_);
    head.append(" / ");
    const bool isGet = medthod_ == "GET";
    if (isGet) {
        head.append(buffer_.begin(), buffer_.end());
        head.push_back(' ');
    }
    head.append(protocol_);
    head.append("\r\n");
    // The map is sorted by name, so header lines go out in that order and not in the order they
    // were set.
    for (const auto& [name, value] : header_) {
        head.append(name);
        head.push_back(':');
        head.append(value);
        head.append("\r\n");
    }
    head.append("\r\n");
    Bytes bytes(head.begin(), head.end());
    if (!isGet) bytes.insert(bytes.end(), buffer_.begin(), buffer_.end());
    return bytes;
}

net::HttpRequest ZELHTTPRequest::urlrequest() const {
    net::HttpRequest request;
    request.method = medthod_;
    request.url = ZELURLForHost(host_).value_or(std::string());
    for (const auto& [name, value] : header_) {
        // The stored length is left out here and counted afresh from the buffer below, which gives
        // exactly one Content-Length even when no body was ever set.
        if (name != "Content-Length") request.headers.emplace_back(name, value);
    }
    request.headers.emplace_back("Content-Length", std::to_string(buffer_.size()));
    request.body = buffer_;
    return request;
}
