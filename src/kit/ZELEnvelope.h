#pragma once

#include "kit/ZELNetMessage.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// The request envelope: one ASCII line of key=value pairs that carries the
// observer's request text, the service fields, the session token, the
// package id and, when asked for, the sealed part.
struct ZELEnvelopeInput {
    std::string_view requestText; // the observer's key=value text
    bool encrypt = false;         // send the non-"tc_" pairs sealed
    std::uint32_t packageId = 0;
    // The session token held now; nothing or empty: no TC_SESSION pair.
    std::optional<std::string> sessionToken;
    bool compressIsNotOn = false; // the user-defaults flag ZELCompressIsNotOn
};

// The envelope text; nothing for an empty request text, or when the sealed
// part cannot be made (the text is never written in part).
std::optional<std::string> ZELBuildEnvelopeText(const ZELEnvelopeInput& input);

// The envelope as a message (its ASCII bytes and the package id); nothing as
// above.
std::shared_ptr<ZELNetMessage> ZELBuildEnvelope(const ZELEnvelopeInput& input);

// User-defaults key of the flag that turns compressed replies off.
inline constexpr const char* ZELCompressIsNotOnKey = "ZELCompressIsNotOn";
