/*
 * Turns an HTTP reply into a ZELNetMessage that holds either the plain body or an error. The ETag
 * header steers everything: its status decides between error and data, and its flags decide
 * whether the body is decrypted and then inflated. Each stage that fails ends the reading with its
 * own error, which carries the package id once the status has been read.
 */
#include "kit/ZELReplyReader.h"

#include "foundation/Text.h"
#include "kit/ZELCoder.h"
#include "kit/ZELSessionKey.h"

#include <string_view>
#include <vector>

namespace {

// Keeps empty items, so the positions stay fixed: "0,,18" gives three items. The result has at
// least one item even for an empty text, which is what lets the caller read items[0] unchecked.
std::vector<std::string> splitItems(const std::string& text) {
    std::vector<std::string> items;
    std::size_t start = 0;
    while (true) {
        const auto comma = text.find(',', start);
        items.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return items;
}

} // namespace

std::optional<ZELReplyStatus> ZELReadReplyStatus(const ZELHTTPResponse::Headers& headers) {
    std::string tag;
    if (auto it = headers.find("ETag"); it != headers.end()) tag = it->second;
    if (tag.empty()) {
        if (auto it = headers.find("Etag"); it != headers.end()) tag = it->second;
    }
    if (tag.empty()) return std::nullopt;

    const auto items = splitItems(tag);
    ZELReplyStatus status;
    status.status = items[0];
    // The package id needs all four items, while each flag is taken as soon as its own item
    // exists. "0,7,18" therefore gives package id 0 and compression flag "18".
    if (items.size() >= 4) status.packageID = foundation::text::intValue(items[1]);
    if (items.size() > 2) status.compressFlag = items[2];
    if (items.size() > 3) status.encryptFlag = items[3];
    return status;
}

// Status "100" is matched as text before any number is compared. A status of "57" gives the
// general server text with "(57)" added, and "101" takes its text from the body.
ZELError ZELErrorForStatus(const ZELReplyStatus& status, const ZELHTTPResponse::Bytes& body) {
    if (status.status == "100") return {ZELErrorTextSessionExpired, ZELErrorCodeSessionExpired};
    const long long number = foundation::text::longLongValue(status.status);
    if (number < 100)
        return {std::string(ZELErrorTextServer) + "(" + status.status + ")", ZELErrorCodeServer};
    auto text = ZELStringEncode::stringWithUnicodeBytes(body.data(), body.size());
    // A body that yields no text still gives a readable error.
    if (!text || text->empty()) return {ZELErrorTextServer, ZELErrorCodeServer};
    return {*text, ZELErrorCodeServer};
}

std::shared_ptr<ZELNetMessage> ZELMessageWithResponse(const ZELHTTPResponse& response,
                                                      std::size_t maxPlainBytes) {
    auto status = ZELReadReplyStatus(response.headers());
    if (!status)
        return ZELNetMessage::messageWithError({ZELErrorTextIllegalData, ZELErrorCodeIllegalData}, 0);
    // A failure reply is neither decrypted nor inflated, whatever its flags say: the error text is
    // read from the body as received.
    if (!status->isSuccess())
        return ZELNetMessage::messageWithError(ZELErrorForStatus(*status, response.data()),
                                               status->packageID);

    // Opening comes before inflating.
    ZELNetMessage::Bytes body = response.data();
    if (status->isEncrypted()) {
        auto opened = ZELDecryptWithSessionKey(body);
        if (!opened)
            return ZELNetMessage::messageWithError({ZELErrorTextDecrypt, ZELErrorCodeBody},
                                                   status->packageID);
        body = std::move(*opened);
    }
    if (status->isCompressed()) {
        // The 4-byte length prefix tells the plain size before any of it is
        // made: a body that claims more than a reply can be is refused.
        auto inflated = ZELUncompressBody(body, maxPlainBytes);
        if (!inflated)
            return ZELNetMessage::messageWithError({ZELErrorTextUncompress, ZELErrorCodeBody},
                                                   status->packageID);
        body = std::move(*inflated);
    }
    // With neither flag set, the body arrives here just as it was received.
    return ZELNetMessage::messageWithData(std::move(body), status->packageID);
}
