#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

using Bytes = std::vector<std::uint8_t>;
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

// Error codes of a failed transfer, in the numbering the application's
// network code knows (negative, like the platform's URL loading errors).
enum HttpError : int {
    HttpErrorNone = 0,
    HttpErrorUnknown = -1,
    HttpErrorCancelled = -999,
    HttpErrorBadURL = -1000,
    HttpErrorTimedOut = -1001,
    HttpErrorUnsupportedURL = -1002,
    HttpErrorCannotFindHost = -1003,
    HttpErrorCannotConnectToHost = -1004,
    HttpErrorNetworkConnectionLost = -1005,
    HttpErrorTooManyRedirects = -1007,
    HttpErrorBadServerResponse = -1011,
    // The reply's header block or body passed the request's byte cap.
    HttpErrorDataLengthExceedsMaximum = -1103,
    HttpErrorSecureConnectionFailed = -1200,
};

// Caps every request has unless its caller sets its own.
inline constexpr double kHttpDefaultTimeoutSeconds = 60;
inline constexpr std::size_t kHttpDefaultMaxBodyBytes = 8u << 20;
inline constexpr std::size_t kHttpDefaultMaxHeaderBytes = 64u << 10;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    HttpHeaders headers;
    Bytes body;
    // Whole transfer, connect included, checked while bytes arrive: a reply
    // that trickles in ends with HttpErrorTimedOut at this time. 0: none.
    double timeoutSeconds = kHttpDefaultTimeoutSeconds;
    // Byte caps of the reply, checked while bytes arrive: a Content-Length
    // over maxBodyBytes ends the transfer before its body, and a body (or the
    // header fields, redirects included) growing past its cap ends it as soon
    // as it does, with HttpErrorDataLengthExceedsMaximum. 0: no cap.
    std::size_t maxBodyBytes = kHttpDefaultMaxBodyBytes;
    std::size_t maxHeaderBytes = kHttpDefaultMaxHeaderBytes;
    // "host:port" of an HTTP proxy, or nothing for a direct request.
    std::optional<std::string> proxy;
    bool followRedirects = true;
};

struct HttpResponse {
    long status = 0;
    // Header fields of the final response, in the order received.
    HttpHeaders headers;
    Bytes body;

    // First header of that name, case-insensitive.
    std::optional<std::string> header(std::string_view name) const;
    std::string bodyText() const { return std::string(body.begin(), body.end()); }
};

// Either a response (any status) or an error code with a message.
struct HttpResult {
    std::optional<HttpResponse> response;
    int errorCode = HttpErrorNone;
    std::string errorMessage;

    bool ok() const { return response.has_value(); }
};

// Handle of an asynchronous request. Cancelling on the main loop guarantees
// that the completion is not called; the transfer is abandoned soon after.
class HttpTask {
public:
    HttpTask() = default;
    void cancel();
    bool isCancelled() const;
    // True once the completion has run or the request was cancelled.
    bool isFinished() const;

private:
    friend class HttpClient;
    struct State {
        std::atomic<bool> cancelled{false};
        std::atomic<bool> finished{false};
    };
    std::shared_ptr<State> state_;
};

// What a stand-in transport answers: the result, and for asynchronous
// requests how long after the call it arrives on the loop's clock.
struct HttpStubReply {
    HttpResult result;
    double delaySeconds = 0;
};

// HTTP over libcurl. send() blocks the calling thread; sendAsync() runs the
// transfer on a worker thread and calls its completion on
// foundation::RunLoop::main().
class HttpClient {
public:
    static HttpResult send(const HttpRequest& request);
    static HttpTask sendAsync(HttpRequest request, std::function<void(HttpResult)> completion);

    // Tests and the app's script mode: while a stub is set, no transfer
    // happens. send() returns the stub's result; sendAsync() asks the stub
    // at once (on the calling thread) and delivers its result delaySeconds
    // later by a loop timer, so the virtual clock decides the order of
    // answers. An empty function removes the stub.
    using Stub = std::function<HttpStubReply(const HttpRequest&)>;
    static void setStub(Stub stub);
};

} // namespace net
