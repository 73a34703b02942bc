#pragma once

// Answers that build the most per byte for the information screens: one
// column of 8-bit integers, a record per byte; and what the allocator holds.
#include "../quote/HeldBytes.h"
#include "../quote/OneByteRecords.h"

#include "kit/ZELTCRS.h"
#include "quote/ZELAnswerReader.h"
#include "quote/ZELBaseRequest.h"

#include <cstdint>
#include <string>
#include <vector>

namespace markettest {

using quotetest::oneByteRecords;

// The answer of `body` read for `request`, as the main loop hands it on.
inline void readInto(ZELBaseRequest& request, const std::vector<std::uint8_t>& body) {
    auto sets = ZELTCRS::buildMuTableTCRSWithData(body);
    request.response = sets ? ZELReadAnswer(request, *sets, body) : nullptr;
}

// What a screen may hold of an answer, as a multiple of its bytes.
inline constexpr std::size_t kMostHeldTimes = 32;

} // namespace markettest
