// The web fetcher over what a broken or hostile server answers: a chain of
// replies (statuses, redirect addresses, content types, bodies) cut from the
// input. Every fetch must end, within the redirect limit, only at addresses
// the policy allows, and with either a resource or a reason.
//
// Each reply: one byte of status choice, one byte of Location length, the
// Location, one byte of body length, the body.
#include "foundation/RunLoop.h"
#include "html/WebFetcher.h"
#include "html/WebPolicy.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

struct Input {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;
    std::uint8_t byte() { return at < size ? data[at++] : 0; }
    std::string text(std::size_t n) {
        n = std::min(n, size - at);
        std::string out(reinterpret_cast<const char*>(data) + at, n);
        at += n;
        return out;
    }
};

net::HttpResult replyFrom(Input& in) {
    static const long statuses[] = {200, 301, 302, 303, 307, 308, 404, 500, 0};
    const std::uint8_t choice = in.byte();
    const long status = statuses[choice % std::size(statuses)];
    const std::string location = in.text(in.byte());
    const std::string body = in.text(in.byte());
    net::HttpResult result;
    if (status == 0) {
        result.errorCode = choice & 0x80 ? net::HttpErrorDataLengthExceedsMaximum : net::HttpErrorTimedOut;
        result.errorMessage = "failed";
        return result;
    }
    net::HttpHeaders headers;
    if (choice & 0x40) headers.emplace_back("Location", location);
    if (choice & 0x20) headers.emplace_back("Content-Type", location);
    result.response = net::HttpResponse{status, std::move(headers), net::Bytes(body.begin(), body.end())};
    return result;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    foundation::RunLoop::main().setVirtualClock(true);
    html::WebPolicy::setHostSource([] { return std::vector<std::string>{"docs.example", "127.0.0.1"}; });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input in{data, size};
    int asked = 0;
    bool refusedAsked = false;
    net::HttpClient::setStub([&](const net::HttpRequest& request) {
        ++asked;
        if (!html::WebPolicy::check(request.url).allowed()) refusedAsked = true;
        return net::HttpStubReply{replyFrom(in), 0};
    });
    std::optional<html::WebFetchResult> got;
    html::WebFetcher fetcher;
    fetcher.start(*html::WebAddress::parse("http://docs.example/start.html"),
                  [&](html::WebFetchResult result) { got = std::move(result); });
    foundation::RunLoop::main().advance(1);
    net::HttpClient::setStub(nullptr);
    if (!got || refusedAsked) std::abort();
    if (asked > html::WebFetcher::kMaxRedirects + 1) std::abort();
    if (got->ok() == !got->error.empty()) std::abort();
    return 0;
}
