#include "locator/LBSRequest.h"

#include "foundation/Format.h"
#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "foundation/UserDefaults.h"
#include "locator/LBSReplyReader.h"

namespace {

using Parameters = LBSRequest::Parameters;

// Values go into the address escaped one by one: letters, digits, "-._~"
// and the ":" and "," that the service's values carry stay; everything
// else (blanks, "|", "&", "=", "#", Chinese letters) is escaped, so that no
// value can add or change a pair.
std::string escape(std::string_view value) {
    return foundation::text::percentEscape(value, "-._~:,");
}

const foundation::Value* find(const Parameters& p, std::string_view key) {
    auto it = p.find(key);
    return it == p.end() ? nullptr : &it->second;
}

// A value as it is written: texts as they are, numbers in decimal.
std::string text(const foundation::Value& v) {
    if (auto s = v.asString()) return *s;
    if (v.isInteger() || v.isBool()) return std::to_string(v.integerValue());
    if (auto d = v.asReal()) {
        if (*d == static_cast<double>(static_cast<std::int64_t>(*d))) return std::to_string(static_cast<std::int64_t>(*d));
        return foundation::format("%g", *d);
    }
    return {};
}

std::size_t characters(std::string_view s) {
    std::size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

bool longerThan(const Parameters& p, std::string_view key, std::size_t limit) {
    const auto* v = find(p, key);
    return v && characters(text(*v)) > limit;
}

// A signed query needs its time stamp.
bool signatureIncomplete(const Parameters& p) {
    if (!find(p, "sn")) return false;
    const auto* stamp = find(p, "timestamp");
    if (!stamp) return true;
    if (auto s = stamp->asString()) return std::strtoll(s->c_str(), nullptr, 10) == 0;
    return stamp->integerValue() == 0;
}

void pair(std::string& url, std::string_view key, const std::string& value, bool last = false) {
    url.append(key).append("=").append(escape(value));
    if (!last) url.append("&");
}

void optionalPair(std::string& url, const Parameters& p, std::string_view key) {
    if (const auto* v = find(p, key)) pair(url, key, text(*v));
}

// Steps 4 to 7 of a place-search address: filter, scope and paging, the
// key, the signature.
void appendTail(std::string& url, const Parameters& p) {
    std::string filter = "databox:" + text(*find(p, "databox"));
    if (const auto* list = find(p, "filter"))
        if (const auto* items = list->arrayPtr())
            for (const auto& item : *items)
                filter += "|" + text(item);
    pair(url, "filter", filter);
    optionalPair(url, p, "scope");
    optionalPair(url, p, "page_index");
    optionalPair(url, p, "page_size");
    pair(url, "ak", text(*find(p, "ak")), true);
    if (find(p, "sn")) {
        url += "&";
        pair(url, "sn", text(*find(p, "sn")));
        pair(url, "timestamp", text(*find(p, "timestamp")), true);
    }
}

std::string queryText(const Parameters& p) {
    const auto* q = find(p, "q");
    return q ? text(*q) : std::string();
}

} // namespace

namespace {
std::optional<std::string>& hostForRun() {
    static std::optional<std::string> host;
    return host;
}
} // namespace

std::string LBSRequest::webHost() {
    if (hostForRun()) return *hostForRun();
    auto host = foundation::UserDefaults::standard().stringForKey(kLocatorWebHostSetting);
    return host && !host->empty() ? *host : std::string(kLocatorWebHostDefault);
}

void LBSRequest::setWebHostForRun(std::optional<std::string> host) {
    hostForRun() = std::move(host);
}

std::string LBSRequest::searchRegionBaseURL() {
    return webHost() + "/geosearch/poi";
}

std::string LBSRequest::geocodingBaseURL() {
    return webHost() + "/geocoder/v2/";
}

// Refused: no set; no data store, key or region; a signature without its
// time stamp; a key, data store, signature or region of more than 50
// characters.
std::shared_ptr<LBSRequest> LBSRequest::RequestWithRegionConfiguration(const std::optional<Parameters>& parameters) {
    if (!parameters) return nullptr;
    const Parameters& p = *parameters;
    if (!find(p, "databox") || !find(p, "ak") || !find(p, "region")) return nullptr;
    if (signatureIncomplete(p)) return nullptr;
    for (const char* key : {"ak", "databox", "sn", "region"})
        if (longerThan(p, key, 50)) return nullptr;
    std::string url = searchRegionBaseURL() + "?";
    pair(url, "q", queryText(p));
    pair(url, "region", text(*find(p, "region")));
    appendTail(url, p);
    return initWithURL(url, PlaceSearch);
}

// Refused: no set; no location, data store or key; a signature without its
// time stamp; a key, data store or signature of more than 50 characters, a
// location of more than 25.
std::shared_ptr<LBSRequest> LBSRequest::RequestWithDistanceConfiguration(const std::optional<Parameters>& parameters) {
    if (!parameters) return nullptr;
    const Parameters& p = *parameters;
    if (!find(p, "location") || !find(p, "databox") || !find(p, "ak")) return nullptr;
    if (signatureIncomplete(p)) return nullptr;
    for (const char* key : {"ak", "databox", "sn"})
        if (longerThan(p, key, 50)) return nullptr;
    if (longerThan(p, "location", 25)) return nullptr;
    std::string url = searchRegionBaseURL() + "?";
    pair(url, "q", queryText(p));
    pair(url, "location", text(*find(p, "location")));
    optionalPair(url, p, "radius");
    appendTail(url, p);
    return initWithURL(url, PlaceSearch);
}

// Refused: no set; no key or one of more than 50 characters; no address or
// an empty one.
std::shared_ptr<LBSRequest> LBSRequest::RequestWithGeocodingConfiguration(const std::optional<Parameters>& parameters) {
    if (!parameters) return nullptr;
    const Parameters& p = *parameters;
    const auto* ak = find(p, "ak");
    const auto* address = find(p, "address");
    if (!ak || longerThan(p, "ak", 50) || !address || text(*address).empty()) return nullptr;
    std::string url = geocodingBaseURL() + "?";
    pair(url, "address", text(*address));
    pair(url, "output", "json");
    pair(url, "ak", text(*ak), true);
    return initWithURL(url, Geocoding);
}

std::uint32_t LBSRequest::keyForStatus(const foundation::Value& reply) {
    return LBSUnsignedValue(reply, "status");
}
std::uint32_t LBSRequest::keyForTotalCount(const foundation::Value& reply) {
    return LBSUnsignedValue(reply, "total");
}
std::uint32_t LBSRequest::keyForType(const foundation::Value& reply) {
    return LBSUnsignedValue(reply, "type");
}
std::uint32_t LBSRequest::keyForSize(const foundation::Value& reply) {
    return LBSUnsignedValue(reply, "size");
}
foundation::Value LBSRequest::keyForContents(const foundation::Value& reply) {
    return reply["content"];
}
foundation::Value LBSRequest::keyForResult(const foundation::Value& reply) {
    return reply["result"];
}

std::shared_ptr<LBSRequest> LBSRequest::initWithURL(std::optional<std::string> url, std::int32_t function) {
    return std::make_shared<LBSRequest>(std::move(url), function);
}

LBSRequest::LBSRequest(std::optional<std::string> url, std::int32_t function)
    : url_(std::move(url)), function_(function) {}

LBSRequest::~LBSRequest() {
    task_.cancel();
    if (pendingFailure_) foundation::RunLoop::main().cancel(pendingFailure_);
}

std::string LBSRequest::description() const {
    if (!url_) return "LBSRequest";
    return "LBSRequest - <" + LBSMaskAccessKey(*url_) + ">";
}

void LBSRequest::requestData() {
    std::weak_ptr<LBSRequest> self = weak_from_this();
    if (!url_ || url_->empty()) {
        pendingFailure_ = foundation::RunLoop::main().schedule(0, [self] {
            if (auto request = self.lock()) {
                request->pendingFailure_ = 0;
                request->requestFailed(net::HttpErrorBadURL, "the request has no address");
            }
        });
        return;
    }
    net::HttpRequest request;
    request.url = *url_;
    request.headers = {{"Accept", "application/json"}};
    const auto timeout = foundation::UserDefaults::standard().objectForKey(kLocatorWebTimeoutSetting);
    request.timeoutSeconds = timeout && timeout->realValue() > 0 ? timeout->realValue() : kLocatorWebTimeoutDefault;
    const auto maxBytes = foundation::UserDefaults::standard().objectForKey(kLocatorWebMaxBytesSetting);
    request.maxBodyBytes = maxBytes && maxBytes->realValue() >= 1 && maxBytes->realValue() < 1e15
                               ? std::size_t(maxBytes->realValue())
                               : kLocatorWebMaxBytesDefault;
    requestStarted();
    task_ = net::HttpClient::sendAsync(std::move(request), [self](net::HttpResult result) {
        auto me = self.lock();
        if (!me) return;
        if (result.ok())
            me->requestFinished(*result.response);
        else
            me->requestFailed(result.errorCode, result.errorMessage);
    });
}

void LBSRequest::requestFinished(const net::HttpResponse& response) {
    // Only a successful HTTP answer with a body is the service's answer: an
    // error page or an empty reply says nothing about the offices, and is
    // told as the failure it is (never as an empty result).
    if (response.status < 200 || response.status > 299 || response.body.empty()) {
        const std::string what = response.body.empty() ? "an empty reply" : "a reply";
        requestFailed(net::HttpErrorBadServerResponse,
                      what + " with HTTP status " + std::to_string(response.status));
        return;
    }
    LBSReply reply = LBSReadReply(response.body, function_);
    if (reply.error) {
        error_ = reply.error;
        answer(std::monostate{});
        return;
    }
    if (function_ != Geocoding) {
        availableItemCount_ = reply.total;
        contentType_ = reply.type;
    }
    if (reply.result)
        answer(std::move(*reply.result));
    else
        answer(std::monostate{});
}

void LBSRequest::requestFailed(int code, const std::string& message) {
    error_ = LBSError{kLBSURLErrorDomain, code, message};
    answer(std::monostate{});
}

void LBSRequest::answer(const LBSDataModel& dataModel) {
    // The delegate may let go of this request while it is told.
    auto self = shared_from_this();
    if (delegate_) delegate_->lbsRequest(self, dataModel);
}

std::string LBSMaskAccessKey(const std::string& url) {
    std::string out = url;
    std::size_t at = 0;
    while ((at = out.find("ak=", at)) != std::string::npos) {
        const bool starts = at == 0 || out[at - 1] == '?' || out[at - 1] == '&';
        at += 3;
        if (!starts) continue;
        const std::size_t end = out.find('&', at);
        out.replace(at, (end == std::string::npos ? out.size() : end) - at, "***");
    }
    return out;
}
