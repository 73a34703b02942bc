/*
 * Walks forward through a borrowed byte span. Every read goes through take, which checks the
 * bounds and moves the position, so the typed readers only have to combine or decode the bytes
 * they are handed. Text fields use up their full length even when the text inside ends earlier.
 */
#include "trade/framework/DataReader.h"

#include <algorithm>

#include "trade/framework/Utility.h"

std::optional<std::span<const std::uint8_t>> DataReader::take(std::size_t n) {
    // The first test keeps the subtraction from wrapping when the reader was started past the end.
    // Comparing n with what is left, not offsetPos_ + n with the size, avoids an overflow for a
    // huge n.
    if (offsetPos_ > bytes_.size() || n > bytes_.size() - offsetPos_) return std::nullopt;
    auto part = bytes_.subspan(offsetPos_, n);
    offsetPos_ += n;
    return part;
}

std::optional<std::int8_t> DataReader::readChar() {
    auto b = take(1);
    if (!b) return std::nullopt;
    return std::int8_t((*b)[0]);
}

std::optional<std::int16_t> DataReader::readShort() {
    auto b = take(2);
    if (!b) return std::nullopt;
    // The bytes 12 34 (hex) give 0x1234, and FF FE give -2.
    return std::int16_t(std::uint16_t((*b)[0] << 8 | (*b)[1]));
}

std::optional<std::int32_t> DataReader::readInt() {
    auto b = take(4);
    if (!b) return std::nullopt;
    // Each byte is widened to unsigned first: as a plain int, a byte of 0x80 or more shifted by 24
    // would run into the sign bit.
    return std::int32_t(std::uint32_t((*b)[0]) << 24 | std::uint32_t((*b)[1]) << 16 | std::uint32_t((*b)[2]) << 8 |
                        std::uint32_t((*b)[3]));
}

bool DataReader::read(std::span<std::uint8_t> destination, std::size_t n) {
    // Tested before take, so a destination that is too small does not use up the bytes.
    if (destination.size() < n) return false;
    auto b = take(n);
    if (!b) return false;
    std::copy(b->begin(), b->end(), destination.begin());
    return true;
}

std::optional<std::string> DataReader::readGBKStringWithLen(std::size_t n) {
    auto b = take(n);
    if (!b) return std::nullopt;
    return Utility::getGBKString(*b);
}

std::optional<std::string> DataReader::readStringByLen(std::size_t n) {
    auto b = take(n);
    if (!b) return std::nullopt;
    return Utility::getUTF8String(*b);
}

std::optional<std::string> DataReader::readUniStrWithLen(std::size_t n) {
    auto b = take(n);
    if (!b) return std::nullopt;
    return Utility::getUnicodeString(*b);
}

// Looks at aligned pairs only: 41 00 00 42 (hex) has two zero bytes side by side, but they belong
// to different units, so the answer is 2. An odd last byte is ignored.
std::size_t DataReader::getUnicode(std::span<const std::uint8_t> bytes) {
    const std::size_t units = bytes.size() / 2;
    for (std::size_t i = 0; i < units; ++i)
        if (!bytes[2 * i] && !bytes[2 * i + 1]) return i;
    return units;
}
