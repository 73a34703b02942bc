/*
 * Frames outgoing envelopes as HTTP POSTs and turns the bytes in recBuffer_ back into messages.
 * Each read tries to find the header block first, then waits for the declared body, then hands the
 * reply to the delegate. The progress kept between reads consists of offsets into recBuffer_, so
 * while a reply is under way bytes may only be added at the buffer's end, and whoever empties it
 * must reset that progress as well.
 */
#include "kit/ZELHttpConnectionContext.h"

#include "kit/ZELHTTPRequest.h"

#include <string_view>

ZELConnectionContext::Bytes ZELHttpConnectionContext::dataAccessFromData(const Bytes& data) {
    if (data.empty()) return {};
    ZELHTTPRequest request("HTTP/1.1");
    // Comes before setData, which fills in the standard headers according to the method.
    request.setMedthod("POST");
    request.setData(data);
    if (isProxy() && delegate()) {
        if (auto host = delegate()->httpContextWantsHostXOnline(*this); host && !host->empty()) {
            request.setHeader(*host, "X-Online-Host");
        }
    }
    return request.package();
}

bool ZELHttpConnectionContext::readHead() {
    static constexpr std::string_view kBlankLine = "\r\n\r\n";
    const std::string_view view(reinterpret_cast<const char*>(recBuffer_.data()), recBuffer_.size());
    // The blank line may straddle the end of what was searched before.
    const std::size_t from = scanned_ >= kBlankLine.size() - 1 ? scanned_ - (kBlankLine.size() - 1) : 0;
    // With 100 bytes searched before, the search resumes at 97, so a CR LF CR at 97 to 99 is
    // matched once its LF arrives at 100.
    const std::size_t end = view.find(kBlankLine, from);
    if (end == std::string_view::npos) {
        scanned_ = view.size();
        // The extra 3 bytes allow for a header block of exactly the maximum size whose blank line
        // has arrived except for its last byte.
        if (view.size() > limits_.maxHeaderBytes + kBlankLine.size() - 1)
            error_ = "a reply header block longer than " + std::to_string(limits_.maxHeaderBytes) + " bytes";
        return false;
    }
    // One read can bring both the excess bytes and the blank line, so the limit is checked again
    // when the end is found.
    if (end > limits_.maxHeaderBytes) {
        error_ = "a reply header block longer than " + std::to_string(limits_.maxHeaderBytes) + " bytes";
        return false;
    }
    Head head;
    head.headers = ZELHTTPResponse::parseHeaderBlock(view.substr(0, end));
    head.bodyStart = end + kBlankLine.size();
    head.bodyLength = ZELHTTPResponse::bodyLengthOf(head.headers);
    // Checked on the declared length, before waiting for any of the body.
    if (head.bodyLength > limits_.maxBodyBytes) {
        error_ = "the reply is larger than allowed: a body of " + std::to_string(head.bodyLength) +
                 " bytes, over the cap of " + std::to_string(limits_.maxBodyBytes);
        return false;
    }
    head_ = std::move(head);
    return true;
}

std::optional<ZELHTTPResponse> ZELHttpConnectionContext::getResonse() {
    if (error_) return std::nullopt;
    if (!head_ && !readHead()) return std::nullopt;
    if (recBuffer_.size() - head_->bodyStart < head_->bodyLength) return std::nullopt;
    const auto body = recBuffer_.begin() + static_cast<std::ptrdiff_t>(head_->bodyStart);
    const auto after = body + static_cast<std::ptrdiff_t>(head_->bodyLength);
    // Body and headers are taken out before the erase, which invalidates both iterators.
    auto response = ZELHTTPResponse::initWithData(Bytes(body, after), std::move(head_->headers));
    recBuffer_.erase(recBuffer_.begin(), after);
    head_.reset();
    // What remains belongs to the next reply, so its search starts at the front of the buffer.
    scanned_ = 0;
    return response;
}

std::shared_ptr<ZELNetMessage> ZELHttpConnectionContext::getMessageFromCurrentContext() {
    auto response = getResonse();
    if (!response) return nullptr;
    if (delegate()) {
        if (auto message = delegate()->httpContext(*this, *response)) return message;
    }
    // Reached without a delegate or when it answers null: the body is passed on as it came, under
    // package id 0.
    return ZELNetMessage::messageWithData(std::move(response->data()), 0);
}

void ZELHttpConnectionContext::resetReceiveState() {
    ZELConnectionContext::resetReceiveState();
    scanned_ = 0;
    head_.reset();
    error_.reset();
}
