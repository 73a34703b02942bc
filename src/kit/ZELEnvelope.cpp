/*
 * Builds the text line of a request and wraps it, with its package id, in a message.
 * ZELBuildEnvelopeText appends the id and the compression flag to the request text, then either
 * adds all of it in clear or splits it into clear pairs and one sealed part. ZELBuildEnvelope
 * gives null when that yields nothing.
 */
#include "kit/ZELEnvelope.h"

#include "kit/ZELSessionKey.h"

#include <cctype>

namespace {

// TC_x=1 and tc_x=1 both count. The length test keeps piece[2] in range, and the unsigned cast is
// needed because tolower is undefined for most negative values.
bool isClearPiece(std::string_view piece) {
    if (piece.size() < 3) return false;
    return std::tolower(static_cast<unsigned char>(piece[0])) == 't' &&
           std::tolower(static_cast<unsigned char>(piece[1])) == 'c' && piece[2] == '_';
}

} // namespace

std::optional<std::string> ZELBuildEnvelopeText(const ZELEnvelopeInput& input) {
    if (input.requestText.empty()) return std::nullopt;

    std::string query;
    query.reserve(input.requestText.size() + 48);
    query.append(input.requestText);
    // Joined before the split, so the package id travels in clear as a tc_ pair while
    // supportCompress ends up in the sealed part.
    query.append("&tc_packageid=");
    query.append(std::to_string(input.packageId));
    query.append(input.compressIsNotOn ? "&supportCompress=0" : "&supportCompress=18");

    std::string text;
    text.reserve(query.size() + 96);
    text.append("tc_service=300&tc_isunicode=1&TC_ENCRYPT=");
    text.append(input.encrypt ? "36" : "0");
    if (input.sessionToken && !input.sessionToken->empty()) {
        text.append("&TC_SESSION={");
        text.append(*input.sessionToken);
        text.append("}");
    }

    if (!input.encrypt) {
        text.push_back('&');
        text.append(query);
        return text;
    }

    // Function numbers and every other "tc_" pair travel in clear, in their
    // order; the rest is sealed.
    std::string rest;
    std::string_view remaining(query);
    // From a=1&tc_x=2&&b=3 with package id 7 and supportCompress=18, the text gains
    // &tc_x=2&tc_packageid=7 and rest becomes a=1&b=3&supportCompress=18, 26 characters.
    while (!remaining.empty()) {
        const auto amp = remaining.find('&');
        const auto piece = remaining.substr(0, amp);
        remaining = amp == std::string_view::npos ? std::string_view() : remaining.substr(amp + 1);
        if (piece.empty()) continue;
        if (isClearPiece(piece)) {
            text.push_back('&');
            text.append(piece);
        } else {
            if (!rest.empty()) rest.push_back('&');
            rest.append(piece);
        }
    }
    auto sealed = ZELEncryptWithSessionKey(rest);
    if (!sealed) return std::nullopt;
    text.append("&TC_REQLENGTH=");
    // This is the length before sealing, not that of the sealed text.
    text.append(std::to_string(rest.size()));
    text.append("&TC_REQDATA=");
    text.append(*sealed);
    return text;
}

std::shared_ptr<ZELNetMessage> ZELBuildEnvelope(const ZELEnvelopeInput& input) {
    auto text = ZELBuildEnvelopeText(input);
    if (!text) return nullptr;
    return ZELNetMessage::messageWithData(ZELNetMessage::Bytes(text->begin(), text->end()),
                                          static_cast<std::int32_t>(input.packageId));
}
