/*
 * Cuts whole HTTP replies from the front of received bytes, which may hold part of a reply or
 * several in a row. The blank line ends the header block, the parsed Content-Length says how much
 * body follows, and until all of it is there the caller gets nothing and tries again with more
 * bytes. The parsing helpers are static and keep no state, so ZELHttpConnectionContext uses them
 * too for its own incremental cutting.
 */
#include "kit/ZELHTTPResponse.h"

#include "foundation/Text.h"
#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

} // namespace

ZELHTTPResponse::Headers ZELHTTPResponse::parseHeaderBlock(std::string_view block) {
    Headers headers;
    while (!block.empty()) {
        const auto end = block.find("\r\n");
        const auto line = block.substr(0, end);
        // The last line has no line end of its own, so the block is emptied to end the loop; npos
        // + 2 would wrap round to 1 and read on.
        block = end == std::string_view::npos ? std::string_view() : block.substr(end + 2);
        const auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        auto value = line.substr(colon + 1);
        // "X: 10:20" gives "10"; without a second colon find answers npos and the whole value
        // stays.
        value = value.substr(0, value.find(':'));
        // A repeated name keeps the value of its last line.
        headers[trimString(std::string(line.substr(0, colon)))] = trimString(std::string(value));
    }
    return headers;
}

std::size_t ZELHTTPResponse::bodyLengthOf(const Headers& headers) {
    long long length = 0;
    if (auto it = headers.find("Content-Length"); it != headers.end())
        length = foundation::text::intValue(it->second);
    // A negative length is read as no body rather than as a range before
    // the body.
    return length > 0 ? static_cast<std::size_t>(length) : 0;
}

ZELHTTPResponse ZELHTTPResponse::initWithData(Bytes data, Headers headerFields) {
    ZELHTTPResponse response;
    response.data_ = std::move(data);
    response.headers_ = std::move(headerFields);
    return response;
}

std::optional<std::string> ZELHTTPResponse::header(const std::string& name) const {
    auto it = headers_.find(name);
    if (it == headers_.end()) return std::nullopt;
    return it->second;
}

std::string ZELHTTPResponse::trimString(const std::string& text) {
    std::size_t first = 0, last = text.size();
    while (first < last && isSpace(text[first]))
        ++first;
    // For a text of white space only, first has already reached last, so this loop does not run
    // and the result is empty.
    while (last > first && isSpace(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

std::optional<ZELHTTPResponse> ZELHTTPResponse::cutFromBytes(const std::uint8_t* bytes, std::size_t size,
                                                             std::size_t& consumed) {
    static constexpr std::string_view kBlankLine = "\r\n\r\n";
    const auto* begin = reinterpret_cast<const char*>(bytes);
    const std::string_view view(begin, size);
    const auto headerEnd = view.find(kBlankLine);
    if (headerEnd == std::string_view::npos) return std::nullopt;

    auto headers = parseHeaderBlock(view.substr(0, headerEnd));
    const std::size_t bodyLength = bodyLengthOf(headers);
    const std::size_t bodyStart = headerEnd + kBlankLine.size();
    // The blank line was found inside the view, so bodyStart is at most size and the subtraction
    // cannot wrap. Adding bodyLength to bodyStart instead could overflow for a huge declared
    // length.
    if (size - bodyStart < bodyLength) return std::nullopt;

    // Set only on success. A 20-byte header block with a Content-Length of 5 has its body at 24
    // and takes 29 bytes.
    consumed = bodyStart + bodyLength;
    return initWithData(Bytes(bytes + bodyStart, bytes + bodyStart + bodyLength), std::move(headers));
}

std::optional<ZELHTTPResponse> ZELHTTPResponse::cutFromBuffer(Bytes& buffer) {
    std::size_t consumed = 0;
    auto response = cutFromBytes(buffer.data(), buffer.size(), consumed);
    if (response) buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(consumed));
    return response;
}
