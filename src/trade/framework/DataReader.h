#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

// Reads a big-endian binary record from bytes the caller keeps alive. Every
// read is checked against the end: one that would run past it reads
// nothing, leaves the position and answers nothing.
class DataReader {
public:
    explicit DataReader(std::span<const std::uint8_t> bytes, std::size_t offset = 0)
        : bytes_(bytes), offsetPos_(offset) {}

    std::optional<std::int8_t> readChar();
    std::optional<std::int16_t> readShort();
    std::optional<std::int32_t> readInt();
    // Copies the next n bytes into the destination (which must hold them).
    bool read(std::span<std::uint8_t> destination, std::size_t n);
    // The next n bytes as GB 18030 text ending at the first zero byte.
    std::optional<std::string> readGBKStringWithLen(std::size_t n);
    // The next n bytes as UTF-8 text ending at the first zero byte.
    std::optional<std::string> readStringByLen(std::size_t n);
    // The next n bytes as little-endian UTF-16 ending at the first zero unit.
    std::optional<std::string> readUniStrWithLen(std::size_t n);
    // The number of 16-bit units before the first zero unit within n bytes,
    // n / 2 when there is none.
    static std::size_t getUnicode(std::span<const std::uint8_t> bytes);

    std::size_t offsetPos() const { return offsetPos_; }
    std::size_t maxLen() const { return bytes_.size(); }

private:
    std::optional<std::span<const std::uint8_t>> take(std::size_t n);

    std::span<const std::uint8_t> bytes_;
    std::size_t offsetPos_ = 0;
};
