#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Text.h"

// Small readings of the texts that trade replies and the session string
// carry, shared by the trade framework and the pages above it.
namespace trade {

// The platform's lenient number readers (leading blanks, sign, digits; 0
// when no number starts the text).
using foundation::text::doubleValue;
using foundation::text::intValue;

// The pieces of a text split at every "&" (empty pieces kept).
std::vector<std::string> splitPieces(std::string_view text);
// The pieces joined again with "&".
std::string joinPieces(const std::vector<std::string>& pieces);
// Whether a key=value piece names the key (its text before "=" is exactly
// the key).
bool pieceHasKey(std::string_view piece, std::string_view key);

} // namespace trade
