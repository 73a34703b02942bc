#include "kit/ZELHttpConnectionContext.h"

#include "kit/ZELHTTPRequest.h"

ZELConnectionContext::Bytes ZELHttpConnectionContext::dataAccessFromData(const Bytes& data) {
    if (data.empty()) return {};
    ZELHTTPRequest request("HTTP/1.1");
    request.setMedthod("POST");
    request.setData(data);
    if (isProxy() && delegate()) {
        if (auto host = delegate()->httpContextWantsHostXOnline(*this); host && !host->empty()) {
            request.setHeader(*host, "X-Online-Host");
        }
    }
    return request.package();
}

std::optional<ZELHTTPResponse> ZELHttpConnectionContext::getResonse() {
    return ZELHTTPResponse::cutFromBuffer(recBuffer_);
}

std::shared_ptr<ZELNetMessage> ZELHttpConnectionContext::getMessageFromCurrentContext() {
    auto response = getResonse();
    if (!response) return nullptr;
    if (delegate()) {
        if (auto message = delegate()->httpContext(*this, *response)) return message;
    }
    return ZELNetMessage::messageWithData(std::move(response->data()), 0);
}
