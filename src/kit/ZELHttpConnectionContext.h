#pragma once

#include "kit/ZELConnectionContext.h"
#include "kit/ZELHTTPResponse.h"

#include <memory>
#include <optional>
#include <string>

// The context the kit uses: every envelope goes out as an HTTP/1.1 POST to
// "/", and replies are cut from the received bytes by their Content-Length.
//
// Cutting is incremental: the search for a header block's blank line resumes
// where the last read left it, and once a header block is read only the
// count of body bytes is checked, so a reply costs time linear in its size
// however many reads bring it. A header block or a declared body beyond the
// reply limits stops the cutting for good (receiveError); the connection
// then drops the stream.
class ZELHttpConnectionContext : public ZELConnectionContext {
public:
    explicit ZELHttpConnectionContext(std::size_t capacity = 10) : ZELConnectionContext(capacity) {}

    // The framed POST; empty for an empty envelope. In proxy mode it carries
    // X-Online-Host with the delegate's host:port.
    Bytes dataAccessFromData(const Bytes& data) override;
    // The next complete reply read by the delegate's reply reader, or null.
    std::shared_ptr<ZELNetMessage> getMessageFromCurrentContext() override;
    // The next complete reply, or nothing while none is complete (or after a
    // limit was passed).
    std::optional<ZELHTTPResponse> getResonse();

    void setReplyLimits(const ZELReplyLimits& limits) { limits_ = limits; }
    const ZELReplyLimits& replyLimits() const { return limits_; }
    std::optional<std::string> receiveError() const override { return error_; }
    void resetReceiveState() override;

    static std::string trimString(const std::string& text) { return ZELHTTPResponse::trimString(text); }

private:
    // The header block of the reply being received, once its blank line came.
    struct Head {
        ZELHTTPResponse::Headers headers;
        std::size_t bodyStart = 0;
        std::size_t bodyLength = 0;
    };

    bool readHead();

    ZELReplyLimits limits_;
    std::size_t scanned_ = 0; // bytes searched for the blank line so far
    std::optional<Head> head_;
    std::optional<std::string> error_;
};
