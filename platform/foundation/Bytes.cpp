/*
 * Converts byte buffers to and from text, little-endian integers and hex, and lays them out as a
 * readable dump. The pointer reads and writes do not check bounds, so the caller must guarantee 2,
 * 4 or 8 bytes at p; the reads that take an offset test the buffer first and then call them.
 * Integers are taken apart and put together by shifts, so the result depends neither on the
 * machine's byte order nor on the alignment of p.
 */
#include "foundation/Bytes.h"

#include <cstdio>

namespace foundation {

Bytes bytesOf(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

std::string stringOf(const Bytes& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

std::uint16_t readLe16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}

std::uint32_t readLe32(const std::uint8_t* p) {
    // Each byte is widened before its shift, because p[3] << 24 as a signed int could run into the
    // sign bit. The bytes 78 56 34 12 give 0x12345678.
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

std::uint64_t readLe64(const std::uint8_t* p) {
    return static_cast<std::uint64_t>(readLe32(p)) | (static_cast<std::uint64_t>(readLe32(p + 4)) << 32);
}

std::optional<std::uint16_t> readLe16At(const Bytes& bytes, std::size_t offset) {
    // The offset is compared first because the subtraction is unsigned and would wrap for an
    // offset past the end. With 5 bytes and offset 4 one byte remains, so there is no value.
    if (offset > bytes.size() || bytes.size() - offset < 2) return std::nullopt;
    return readLe16(bytes.data() + offset);
}

std::optional<std::uint32_t> readLe32At(const Bytes& bytes, std::size_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < 4) return std::nullopt;
    return readLe32(bytes.data() + offset);
}

std::optional<std::uint64_t> readLe64At(const Bytes& bytes, std::size_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < 8) return std::nullopt;
    return readLe64(bytes.data() + offset);
}

void appendLe16(Bytes& out, std::uint16_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void appendLe32(Bytes& out, std::uint32_t value) {
    // Lowest byte first, the order readLe32 expects: 0x12345678 is appended as 78 56 34 12.
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void appendLe64(Bytes& out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void writeLe16(std::uint8_t* p, std::uint16_t value) {
    p[0] = static_cast<std::uint8_t>(value);
    p[1] = static_cast<std::uint8_t>(value >> 8);
}

void writeLe32(std::uint8_t* p, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

void writeLe64(std::uint8_t* p, std::uint64_t value) {
    for (int i = 0; i < 8; ++i)
        p[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::string toHex(const std::uint8_t* data, std::size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 0x0f]);
    }
    return out;
}

std::string toHex(const Bytes& bytes) {
    return toHex(bytes.data(), bytes.size());
}

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
} // namespace

std::optional<Bytes> fromHex(std::string_view hex) {
    if (hex.size() % 2 != 0) return std::nullopt;
    Bytes out;
    out.reserve(hex.size() / 2);
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        const int hi = hexDigit(hex[i]);
        const int lo = hexDigit(hex[i + 1]);
        // Tested before the digits are combined, since hexDigit reports a bad character as -1.
        // Empty text never gets here and gives an empty buffer.
        if (hi < 0 || lo < 0) return std::nullopt;
        out.push_back(static_cast<std::uint8_t>(hi * 16 + lo));
    }
    return out;
}

std::string hexDump(const Bytes& bytes, std::size_t maxBytes) {
    std::string out;
    const std::size_t shown = std::min(bytes.size(), maxBytes);
    char line[32];
    for (std::size_t row = 0; row < shown; row += 16) {
        std::snprintf(line, sizeof line, "%06zx  ", row);
        out += line;
        std::string ascii;
        for (std::size_t i = row; i < row + 16; ++i) {
            // Cells past the end get three blanks, the width of one "%02x ", so that the character
            // column stays aligned in a short last row.
            if (i < shown) {
                std::snprintf(line, sizeof line, "%02x ", bytes[i]);
                out += line;
                ascii.push_back(bytes[i] >= 0x20 && bytes[i] < 0x7f ? static_cast<char>(bytes[i]) : '.');
            } else {
                out += "   ";
            }
        }
        out += ' ';
        out += ascii;
        out += '\n';
    }
    // 600 bytes with maxBytes 512 end in "... 88 more bytes".
    if (shown < bytes.size()) {
        std::snprintf(line, sizeof line, "%zu", bytes.size() - shown);
        out += "... ";
        out += line;
        out += " more bytes\n";
    }
    return out;
}

} // namespace foundation
