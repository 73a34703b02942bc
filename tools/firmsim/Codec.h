#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace firmsim {

using Bytes = std::vector<std::uint8_t>;

// The server's side of the wire codec: the Blowfish seal (length and CRC-32
// header, then CBC with a zero IV over zero-padded data), length-prefixed
// zlib, Base64 and hexadecimal. Keys are the raw key bytes (at most 64).
namespace codec {

std::uint32_t crc32(const Bytes& data);

Bytes seal(const Bytes& plain, const std::string& key);
std::optional<Bytes> open(const Bytes& sealed, const std::string& key);

// 4-byte little-endian plain length, then the zlib stream at the default level.
Bytes compress(const Bytes& plain);
std::optional<Bytes> inflate(const Bytes& packed);

std::string base64(const Bytes& data);
std::optional<Bytes> unbase64(const std::string& text);

std::optional<Bytes> unhex(const std::string& text);
std::string hex(const Bytes& data);

inline Bytes bytesOf(const std::string& s) {
    return {s.begin(), s.end()};
}
inline std::string textOf(const Bytes& b) {
    return {b.begin(), b.end()};
}

} // namespace codec
} // namespace firmsim
