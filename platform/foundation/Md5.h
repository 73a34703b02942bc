/*
 * Declares MD5 hashing of raw memory, byte containers and text, as a 16-byte digest or as hex.
 */
#pragma once

#include "foundation/Bytes.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace foundation {

using Md5Digest = std::array<std::uint8_t, 16>;

// data may be null when size is 0.
Md5Digest md5(const std::uint8_t* data, std::size_t size);
Md5Digest md5(const Bytes& bytes);
Md5Digest md5(std::string_view text);
// Lower-case hex of the digest, 32 characters.
std::string md5Hex(const Bytes& bytes);
std::string md5Hex(std::string_view text);
std::string md5Hex(const Md5Digest& digest);

} // namespace foundation
