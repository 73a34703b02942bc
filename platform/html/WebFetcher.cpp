/*
 * Fetches one page at a time and follows redirects itself, so that WebPolicy can check each new
 * address before it is requested. start() calls send(), whose reply arrives in received(); that
 * either calls send() again for the next hop or ends in finish(), which hands the caller a
 * resource or an error text. The completion, the running task and the redirect count are members
 * shared by these steps.
 */
#include "html/WebFetcher.h"

#include "html/WebPolicy.h"

#include "foundation/UserDefaults.h"

namespace html {

namespace {

// Other statuses, 304 among them, are delivered as ordinary responses.
bool isRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

std::string transportError(const net::HttpResult& result) {
    switch (result.errorCode) {
    case net::HttpErrorTimedOut:
        return "网页打开超时";
    case net::HttpErrorCannotFindHost:
        return "找不到服务器";
    case net::HttpErrorCannotConnectToHost:
        return "无法连接服务器";
    case net::HttpErrorNetworkConnectionLost:
        return "网络连接中断";
    case net::HttpErrorSecureConnectionFailed:
        return "无法建立安全连接";
    case net::HttpErrorDataLengthExceedsMaximum:
        return "网页内容过大";
    default:
        return "网页打开失败";
    }
}

// Gives 0 when nothing is stored and doesn't filter the value, so callers test its range
// themselves.
double positiveSetting(const char* key) {
    const auto value = foundation::UserDefaults::standard().objectForKey(key);
    return value ? value->realValue() : 0;
}

} // namespace

double WebFetcher::timeoutSeconds() {
    const double set = positiveSetting(kWebTimeoutSetting);
    return set > 0 ? set : kTimeoutSeconds;
}

std::size_t WebFetcher::maxBodyBytes() {
    const double set = positiveSetting(kWebMaxBytesSetting);
    // A value such as 0.5 would truncate to a limit of 0 bytes, so below 1 the default is used.
    return set >= 1 && set < 1e15 ? std::size_t(set) : kMaxBodyBytes;
}

WebFetcher::~WebFetcher() {
    // The request's callback holds a bare pointer to this object.
    cancel();
}

void WebFetcher::start(const WebAddress& address, Completion done) {
    // Must come first, since it clears done_ and running_. The previous caller's completion is
    // dropped without being called.
    cancel();
    done_ = std::move(done);
    running_ = true;
    redirects_ = 0;
    send(address.withoutFragment());
}

void WebFetcher::cancel() {
    task_.cancel();
    task_ = {};
    done_ = nullptr;
    running_ = false;
}

void WebFetcher::send(const std::string& address) {
    net::HttpRequest request;
    request.url = address;
    request.timeoutSeconds = timeoutSeconds();
    request.maxBodyBytes = maxBodyBytes();
    request.followRedirects = false;
    request.headers = {{"Accept", "text/html,text/plain;q=0.9,image/png;q=0.8,*/*;q=0.5"},
                       {"Accept-Language", "zh-CN,zh;q=0.9"}};
    // The address is captured because a relative Location is resolved against the hop that sent
    // it, not against the first address.
    task_ = net::HttpClient::sendAsync(std::move(request), [this, address](net::HttpResult result) {
        received(address, std::move(result));
    });
}

void WebFetcher::received(const std::string& address, net::HttpResult result) {
    task_ = {};
    if (!result.ok()) {
        finish({std::nullopt, transportError(result) + "（" + std::to_string(result.errorCode) + "）"});
        return;
    }
    net::HttpResponse& response = *result.response;
    if (isRedirect(response.status)) {
        const auto location = response.header("Location");
        if (!location || location->empty()) {
            finish({std::nullopt, "服务器的转向没有给出地址"});
            return;
        }
        // With a limit of 5, the fifth redirect is still followed and the sixth ends the fetch.
        // start() resets the count, send() doesn't.
        if (++redirects_ > kMaxRedirects) {
            finish({std::nullopt, "网页转向次数过多"});
            return;
        }
        const WebPolicy::Decision next = WebPolicy::check(WebAddress::resolve(*location, address));
        if (!next.allowed()) {
            finish({std::nullopt, "网页转向了不允许的地址：" + next.refusal});
            return;
        }
        send(next.address->withoutFragment());
        return;
    }
    if (response.body.size() > maxBodyBytes()) {
        finish({std::nullopt, "网页内容过大"});
        return;
    }
    // Error statuses such as 404 arrive here too, with their body. The address is that of the last
    // hop, without a fragment.
    WebResource resource;
    resource.address = address;
    resource.status = response.status;
    resource.contentType = response.header("Content-Type").value_or("");
    resource.body = std::move(response.body);
    finish({std::move(resource), {}});
}

void WebFetcher::finish(WebFetchResult result) {
    // The state is cleared before the call, so the completion may start another fetch or destroy
    // this object; no member is touched afterwards.
    Completion done = std::move(done_);
    done_ = nullptr;
    running_ = false;
    if (done) done(std::move(result));
}

} // namespace html
