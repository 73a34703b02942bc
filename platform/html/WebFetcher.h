#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "html/WebAddress.h"
#include "net/HttpClient.h"

namespace html {

// A fetched resource: where it came from in the end (after redirects), the
// status, the content type the server named (may be empty) and the bytes.
struct WebResource {
    std::string address;
    long status = 0;
    std::string contentType;
    net::Bytes body;
};

struct WebFetchResult {
    std::optional<WebResource> resource;
    std::string error; // why there is no resource

    bool ok() const { return resource.has_value(); }
};

// Fetches one address by GET through the platform HTTP client: the transfer
// runs on a worker thread and the completion is called on the main run loop.
// Redirects are followed here, each new address checked against WebPolicy
// first, so that a trusted page cannot lead to a host that is not. One fetch
// at a time: starting another, cancel() and the destructor drop the running
// one, whose completion is then never called.
//
// Each transfer has a time-out and a body cap, kept while the bytes arrive:
// the settings QuorvelWebTimeout (seconds) and QuorvelWebMaxBytes, else the
// defaults below. A larger body is refused (a page or a picture, never a
// download).
inline constexpr const char* kWebTimeoutSetting = "QuorvelWebTimeout";
inline constexpr const char* kWebMaxBytesSetting = "QuorvelWebMaxBytes";

class WebFetcher {
public:
    static constexpr int kMaxRedirects = 5;
    static constexpr double kTimeoutSeconds = 30;
    static constexpr std::size_t kMaxBodyBytes = 8u << 20;

    // The limits in use: the settings when they hold a positive number.
    static double timeoutSeconds();
    static std::size_t maxBodyBytes();

    using Completion = std::function<void(WebFetchResult)>;

    WebFetcher() = default;
    ~WebFetcher();
    WebFetcher(const WebFetcher&) = delete;
    WebFetcher& operator=(const WebFetcher&) = delete;

    // address must already be allowed by WebPolicy.
    void start(const WebAddress& address, Completion done);
    void cancel();
    bool isRunning() const { return running_; }

private:
    net::HttpTask task_;
    Completion done_;
    bool running_ = false;
    int redirects_ = 0;

    void send(const std::string& address);
    void received(const std::string& address, net::HttpResult result);
    void finish(WebFetchResult result);
};

} // namespace html
