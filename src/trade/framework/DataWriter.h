#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// Writes a big-endian binary record into a byte buffer: a fixed-size writer
// fills a zeroed buffer of a given length in place (the binary trade
// packages), a growing writer appends.
//
// Every write is checked: one that would run past a fixed-size writer's end
// (or take more bytes than its source holds) writes nothing, leaves the
// position where it was and answers false.
class DataWriter {
public:
    // A fixed-size writer over n zero bytes.
    static DataWriter initWithLen(std::size_t n);
    // A growing writer over an empty buffer.
    static DataWriter initDataWriter();

    bool writeInt(std::int32_t value);
    bool writeShort(std::int16_t value);
    bool writeChar(char value);
    // A field of n bytes holding the text up to its first zero byte, cut to
    // n; the rest of the field is zero.
    bool writeBytes(std::string_view text, std::size_t n);
    // Exactly n bytes of the source (false when it holds fewer).
    bool writeBytesForce(std::span<const std::uint8_t> bytes, std::size_t n);
    // writeBytes with the text's UTF-8 bytes.
    bool writeString(std::string_view text, std::size_t n) { return writeBytes(text, n); }
    // Moves on by n bytes without writing (zeros); answers whether the writer
    // is fixed-size (a growing writer appends the zeros).
    bool skip(std::size_t n);

    const std::vector<std::uint8_t>& getData() const { return data_; }
    const std::uint8_t* getBytes() const { return data_.data(); }
    // The position: the number of bytes written so far.
    std::size_t getLength() const { return position_; }
    bool isFixedSize() const { return fixed_; }

private:
    DataWriter(bool fixed, std::size_t length) : data_(length, 0), fixed_(fixed) {}
    // Room for n more bytes (growing the buffer of a growing writer).
    bool reserve(std::size_t n);
    bool put(std::span<const std::uint8_t> bytes);

    std::vector<std::uint8_t> data_;
    std::size_t position_ = 0;
    bool fixed_ = false;
};
