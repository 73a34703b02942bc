#pragma once

#include "kit/ZELConnectionContext.h"
#include "kit/ZELHTTPResponse.h"

#include <memory>
#include <optional>
#include <string>

// The context the kit uses: every envelope goes out as an HTTP/1.1 POST to
// "/", and replies are cut from the received bytes by their Content-Length.
class ZELHttpConnectionContext : public ZELConnectionContext {
public:
    explicit ZELHttpConnectionContext(std::size_t capacity = 10) : ZELConnectionContext(capacity) {}

    // The framed POST; empty for an empty envelope. In proxy mode it carries
    // X-Online-Host with the delegate's host:port.
    Bytes dataAccessFromData(const Bytes& data) override;
    // The next complete reply read by the delegate's reply reader, or null.
    std::shared_ptr<ZELNetMessage> getMessageFromCurrentContext() override;
    // The next complete reply, or nothing while none is complete.
    std::optional<ZELHTTPResponse> getResonse();

    static std::string trimString(const std::string& text) { return ZELHTTPResponse::trimString(text); }
};
