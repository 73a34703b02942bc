/*
 * Writes fields one after another at position_. Each write first asks reserve for room, which
 * checks the end of a fixed-size buffer or enlarges a growing one, and moves the position only
 * after that succeeded. The integer writers split their value into bytes, high byte first, and
 * hand them to put.
 */
#include "trade/framework/DataWriter.h"

#include <algorithm>
#include <array>

DataWriter DataWriter::initWithLen(std::size_t n) {
    return DataWriter(true, n);
}

DataWriter DataWriter::initDataWriter() {
    return DataWriter(false, 0);
}

bool DataWriter::reserve(std::size_t n) {
    // The position does not pass the end of a fixed-size buffer, so this subtraction cannot wrap.
    if (fixed_) return n <= data_.size() - position_;
    if (data_.size() < position_ + n) data_.resize(position_ + n, 0);
    return true;
}

bool DataWriter::put(std::span<const std::uint8_t> bytes) {
    // Must come before data_.begin() is taken, because growing the vector invalidates its
    // iterators.
    if (!reserve(bytes.size())) return false;
    std::copy(bytes.begin(), bytes.end(), data_.begin() + std::ptrdiff_t(position_));
    position_ += bytes.size();
    return true;
}

bool DataWriter::writeInt(std::int32_t value) {
    const auto u = std::uint32_t(value);
    const std::array<std::uint8_t, 4> bytes{std::uint8_t(u >> 24), std::uint8_t(u >> 16), std::uint8_t(u >> 8),
                                            std::uint8_t(u)};
    return put(bytes);
}

bool DataWriter::writeShort(std::int16_t value) {
    const auto u = std::uint16_t(value);
    const std::array<std::uint8_t, 2> bytes{std::uint8_t(u >> 8), std::uint8_t(u)};
    return put(bytes);
}

bool DataWriter::writeChar(char value) {
    const std::array<std::uint8_t, 1> bytes{std::uint8_t(value)};
    return put(bytes);
}

bool DataWriter::writeBytes(std::string_view text, std::size_t n) {
    if (!reserve(n)) return false;
    // find answers npos, the largest size, when there is no zero byte, so min then picks the whole
    // text.
    const std::size_t end = std::min(text.find('\0'), text.size());
    const std::size_t count = std::min(end, n);
    auto field = data_.begin() + std::ptrdiff_t(position_);
    // Clears the whole field before copying: "abc" in a field of 5 becomes 61 62 63 00 00 (hex),
    // and in a field of 2 just 61 62.
    std::fill(field, field + std::ptrdiff_t(n), 0);
    std::copy_n(text.begin(), count, field);
    position_ += n;
    return true;
}

bool DataWriter::writeBytesForce(std::span<const std::uint8_t> bytes, std::size_t n) {
    if (bytes.size() < n) return false;
    return put(bytes.first(n));
}

bool DataWriter::skip(std::size_t n) {
    if (!reserve(n)) return false;
    position_ += n;
    // A growing writer answers false even though its zeros were appended, so there the result does
    // not tell failure from success.
    return fixed_;
}
