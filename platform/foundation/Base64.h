#pragma once

#include "foundation/Bytes.h"

#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// Standard alphabet with '=' padding, no line breaks.
std::string base64Encode(const Bytes& bytes);
std::string base64Encode(const std::uint8_t* data, std::size_t size);
// Accepts and skips ASCII white space (line breaks of wrapped text); gives
// nothing on any other character outside the alphabet or on bad padding.
std::optional<Bytes> base64Decode(std::string_view text);

} // namespace foundation
