/*
 * Decodes one request envelope into its pairs, function numbers, session and key. The body is
 * split into clear pairs first; these name the key, which then opens the encrypted request data
 * and the sealed device text. Later steps rely on what earlier ones filled in, so their order
 * matters. A broken envelope ends the work with an error text in the result, next to whatever was
 * read up to then.
 */
#include "firmsim/Envelope.h"

#include <algorithm>
#include <cctype>

namespace firmsim {

namespace {

// The sizes are compared first because std::equal takes no end for b. The casts are needed since
// tolower is undefined for negative char values.
bool equalsNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Accepts 0x20 to 0x7E, so tabs and line breaks are refused. Empty input passes.
bool isPrintableAscii(const Bytes& b) {
    return std::all_of(b.begin(), b.end(), [](std::uint8_t c) { return c >= 0x20 && c < 0x7F; });
}

std::optional<std::int64_t> toInt(const std::string& s) {
    // At most 18 characters keeps stoll within 64 bits, so it cannot throw here. A lone "-", a "+"
    // or any other sign of non-digits gives nullopt.
    if (s.empty() || s.size() > 18) return std::nullopt;
    std::size_t i = s[0] == '-' ? 1 : 0;
    if (i == s.size()) return std::nullopt;
    for (std::size_t k = i; k < s.size(); ++k)
        if (!std::isdigit(static_cast<unsigned char>(s[k]))) return std::nullopt;
    return std::stoll(s);
}

// More "&"-joined pieces than a request part may hold.
bool tooManyPairs(const std::string& text) {
    // One '&' more makes one piece more: with a limit of 3, "a&b&c" passes and "a&b&c&d" is
    // refused. Empty pieces count too. Callers test this before parsePairs, so that no oversized
    // list is built.
    return static_cast<std::size_t>(std::count(text.begin(), text.end(), '&')) >= kMaxPairs;
}

std::string tooManyPairsError(const char* part) {
    return std::string(part) + " holds more than " + std::to_string(kMaxPairs) + " pairs";
}

} // namespace

// Names match in any letter case and the first match wins. A pair with an empty value is still
// found, unlike a missing one.
std::optional<std::string> findPair(const Pairs& pairs, const std::string& name) {
    for (const auto& [k, v] : pairs)
        if (equalsNoCase(k, name)) return v;
    return std::nullopt;
}

// "a=1&b&&c=x=y" gives a with "1", b with an empty value and c with "x=y". Splitting at the first
// '=' only keeps the padding of Base64 values intact. Values are taken as they stand, with no
// unescaping.
Pairs parsePairs(const std::string& text) {
    Pairs out;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        std::size_t amp = text.find('&', pos);
        if (amp == std::string::npos) amp = text.size();
        std::string piece = text.substr(pos, amp - pos);
        pos = amp + 1;
        if (piece.empty()) continue;
        auto eq = piece.find('=');
        if (eq == std::string::npos)
            out.emplace_back(piece, "");
        else
            out.emplace_back(piece.substr(0, eq), piece.substr(eq + 1));
    }
    return out;
}

// Clear pairs come before the opened ones and the device text last, so a name present in several
// is answered from the first.
std::optional<std::string> Envelope::value(const std::string& name) const {
    if (auto v = findPair(clear, name)) return v;
    if (auto v = findPair(opened, name)) return v;
    return findPair(direct, name);
}

EnvelopeResult decodeEnvelope(const Bytes& body, const KeyResolver& keys) {
    EnvelopeResult result;
    if (body.empty()) {
        result.error = "empty envelope";
        return result;
    }
    if (!isPrintableAscii(body)) {
        result.error = "envelope is not printable ASCII";
        return result;
    }
    Envelope& env = result.envelope;
    const std::string text = codec::textOf(body);
    if (tooManyPairs(text)) {
        result.error = tooManyPairsError("envelope");
        return result;
    }
    env.clear = parsePairs(text);
    // The envelope appends its package id last; the menu request carries a
    // package-id pair of its own ahead of it, so the last one counts.
    for (const auto& [k, v] : env.clear)
        if (equalsNoCase(k, "tc_packageid")) env.packageId = toInt(v).value_or(0);
    env.mfunc = findPair(env.clear, "tc_mfuncno").value_or("");
    env.sfunc = findPair(env.clear, "tc_sfuncno").value_or("");

    // "{abc}" and "abc" name the same session. "{}" leaves the token empty, and then no key is
    // looked up by session.
    if (auto s = findPair(env.clear, "TC_SESSION")) {
        std::string token = *s;
        if (token.size() >= 2 && token.front() == '{' && token.back() == '}')
            token = token.substr(1, token.size() - 2);
        env.session = token;
    }
    // The key is sought by userKey, then by session, then taken from the connection; each step
    // runs only if the one before found nothing. A resolver function that is not set is skipped.
    std::optional<std::string> key;
    if (auto uk = findPair(env.clear, "userKey"); uk && keys.fromUserKey) key = keys.fromUserKey(*uk);
    if (!key && !env.session.empty() && keys.fromSession) key = keys.fromSession(env.session);
    if (!key) key = keys.connectionKey;
    // Stored for unencrypted envelopes too.
    if (key) env.sessionKey = *key;

    const auto encrypt = findPair(env.clear, "TC_ENCRYPT");
    env.encrypted = encrypt && *encrypt == "36";
    if (env.encrypted) {
        const auto data = findPair(env.clear, "TC_REQDATA");
        const auto length = findPair(env.clear, "TC_REQLENGTH");
        if (!data || !length) {
            result.error = "encrypted envelope without TC_REQDATA or TC_REQLENGTH";
            return result;
        }
        if (!key) {
            result.error = "encrypted envelope but no session key is known";
            return result;
        }
        auto sealed = codec::unbase64(*data);
        if (!sealed) {
            result.error = "TC_REQDATA is not Base64";
            return result;
        }
        // open has already checked the checksum and cut the padding, so the length declared in the
        // request is compared with the true plain size.
        auto plain = codec::open(*sealed, *key);
        if (!plain) {
            result.error = "TC_REQDATA does not open under the session key";
            return result;
        }
        auto declared = toInt(*length);
        if (!declared || *declared != static_cast<std::int64_t>(plain->size())) {
            result.error = "TC_REQLENGTH does not match the opened data";
            return result;
        }
        // The same rules apply again to the opened text, because the checks on the body only saw
        // its Base64 form.
        if (!isPrintableAscii(*plain)) {
            result.error = "opened data is not printable ASCII";
            return result;
        }
        const std::string opened = codec::textOf(*plain);
        if (tooManyPairs(opened)) {
            result.error = tooManyPairsError("TC_REQDATA");
            return result;
        }
        env.opened = parsePairs(opened);
    }
    if (auto direct = findPair(env.clear, "DIRECTENC")) {
        // Sealed device text; kept unread when it does not open.
        if (key) {
            // Any failure here leaves the direct pairs empty and reports no error, unlike the
            // request data above.
            if (auto sealed = codec::unbase64(*direct))
                if (auto plain = codec::open(*sealed, *key); plain && isPrintableAscii(*plain)) {
                    const std::string deviceText = codec::textOf(*plain);
                    if (!tooManyPairs(deviceText)) env.direct = parsePairs(deviceText);
                }
        }
    }

    // Must come last, since value() also searches the opened and direct pairs filled in above.
    env.compressAllowed = env.value("supportCompress").value_or("") == "18";
    return result;
}

} // namespace firmsim
