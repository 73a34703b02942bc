#pragma once

#include "firmsim/Codec.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace firmsim {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Value of the first pair with this name, letter case ignored.
std::optional<std::string> findPair(const Pairs& pairs, const std::string& name);

// key=value pieces joined by "&"; empty pieces are skipped, a piece without
// "=" has an empty value.
Pairs parsePairs(const std::string& text);

// Most pairs one part of a request (clear, sealed or device text) may hold;
// real requests carry a few dozen. A request with more is refused unread.
inline constexpr std::size_t kMaxPairs = 10000;

// One decoded request envelope.
struct Envelope {
    Pairs clear;  // the pairs that travelled in clear, in order
    Pairs opened; // the pairs of TC_REQDATA, once opened
    Pairs direct; // the pairs of a DIRECTENC value, once opened
    bool encrypted = false;
    std::string mfunc, sfunc; // tc_mfuncno / tc_sfuncno, either case
    std::int64_t packageId = 0;
    bool compressAllowed = false;
    std::string session;    // TC_SESSION without its braces
    std::string sessionKey; // the key that opened it (or that userKey carried)

    // A pair by name from any part: clear, then opened, then direct.
    std::optional<std::string> value(const std::string& name) const;
};

struct EnvelopeResult {
    Envelope envelope; // as much as could be read (clear pairs, package id)
    std::string error; // why it could not be read in full; empty when it was
    bool ok() const { return error.empty(); }
};

// Resolves the session key: from the userKey value (RSA-opened) when the
// request carries one, else by the session token, else the connection's.
struct KeyResolver {
    std::function<std::optional<std::string>(const std::string& userKeyHex)> fromUserKey;
    std::function<std::optional<std::string>(const std::string& session)> fromSession;
    std::optional<std::string> connectionKey;
};

EnvelopeResult decodeEnvelope(const Bytes& body, const KeyResolver& keys);

} // namespace firmsim
