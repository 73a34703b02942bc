#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {

using Bytes = std::vector<std::uint8_t>;

// Bytes of a text, byte for byte, and back.
Bytes bytesOf(std::string_view text);
std::string stringOf(const Bytes& bytes);

// Little-endian reads. The *At forms check bounds and give nothing when the
// value does not fit in the buffer.
std::uint16_t readLe16(const std::uint8_t* p);
std::uint32_t readLe32(const std::uint8_t* p);
std::uint64_t readLe64(const std::uint8_t* p);
std::optional<std::uint16_t> readLe16At(const Bytes& bytes, std::size_t offset);
std::optional<std::uint32_t> readLe32At(const Bytes& bytes, std::size_t offset);
std::optional<std::uint64_t> readLe64At(const Bytes& bytes, std::size_t offset);

// Little-endian writes: appended to the buffer, or stored at p.
void appendLe16(Bytes& out, std::uint16_t value);
void appendLe32(Bytes& out, std::uint32_t value);
void appendLe64(Bytes& out, std::uint64_t value);
void writeLe16(std::uint8_t* p, std::uint16_t value);
void writeLe32(std::uint8_t* p, std::uint32_t value);
void writeLe64(std::uint8_t* p, std::uint64_t value);

// Lower-case hex without separators ("0a1b"), and its reverse (nothing on odd
// length or a non-hex character).
std::string toHex(const std::uint8_t* data, std::size_t size);
std::string toHex(const Bytes& bytes);
std::optional<Bytes> fromHex(std::string_view hex);

// A readable dump for test messages: 16 bytes a line, hex then printable
// characters, at most maxBytes shown.
std::string hexDump(const Bytes& bytes, std::size_t maxBytes = 512);

} // namespace foundation
