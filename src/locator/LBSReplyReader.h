#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "foundation/Value.h"
#include "locator/LBSError.h"

// The map web services' replies, one stage per function in the order the
// bytes flow: the body read as JSON, the service status, the result.

// What a reply gives its request: the result (none when the reply holds
// none), or an error; and for a place search the reply's "total" and
// "type".
struct LBSReply {
    std::optional<foundation::Value> result;
    std::optional<LBSError> error;
    std::uint32_t total = 0;
    std::uint32_t type = 0;
};

// Deeper nesting than this is not taken as a reply.
inline constexpr int kLBSMaxJsonDepth = 32;

// Stage 1: the body as JSON: a top-level value of any kind. Nothing for a
// body that is not JSON (or nests deeper than kLBSMaxJsonDepth).
std::optional<foundation::Value> LBSReadJson(const std::vector<std::uint8_t>& body);

// Unsigned integer value of a reply key ("status", "total", "type",
// "size"): numbers and texts of digits; 0 for a missing key or anything
// else.
std::uint32_t LBSUnsignedValue(const foundation::Value& reply, const char* key);

// The whole reader for a place search (function 0: "content", "total",
// "type") or a geocoding (function 1: "result"). An empty body gives no
// result and no error; a body that is not JSON gives a bad-reply error; a
// "status" other than 0 gives an error of that code.
LBSReply LBSReadReply(const std::vector<std::uint8_t>& body, int function);
