#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/Color.h"

namespace ui {
class View;
}

// Class-level helpers of the trade pages: rounded bordered layers, the
// letter-and-digit input check, byte-buffer texts and big-endian integers
// for the binary trade packages, price texts and checks, account masking,
// stock-id classes and pinyin initials.
//
// Byte buffers are spans: every copy is checked against the buffer's size,
// and an operation that would leave it answers false and writes nothing.
class Utility {
public:
    Utility() = delete;

    // ---- Layers: corner radius, clipping, border width and colour
    static void setLayer(ui::View& view, gfx::Color color, double radius, double width);
    static void setLayer(ui::View& view, gfx::Color color, double radius) { setLayer(view, color, radius, 2); }
    // Radius 6, width 2, blue.
    static void setLayerDefault(ui::View& view);

    // ---- Input check (passwords and account fields)
    // True for 0-9, a-z and A-Z.
    static bool checkInput(char32_t character);
    // True when every character of the text passes (the empty text does):
    // a pasted text is judged whole, not by its last character.
    static bool checkInput(std::string_view text);

    // ---- Texts from bytes
    // GB 18030 text of the bytes before the first zero byte among the first
    // n (all n when there is none); invalid bytes give empty text.
    static std::string getGBKString(std::span<const std::uint8_t> bytes);
    // UTF-8 text of the bytes before the first zero byte (copied).
    static std::string getUTF8String(std::span<const std::uint8_t> bytes);
    // Little-endian UTF-16 text ending at the first zero unit.
    static std::string getUnicodeString(std::span<const std::uint8_t> bytes);
    // Index of the first zero byte, the length when there is none.
    static std::size_t getUnicode(std::span<const std::uint8_t> bytes);
    // The text's bytes with a terminating zero.
    static std::vector<std::uint8_t> string2Chars(std::string_view text);
    // Copies n bytes of the text's UTF-8 form into the buffer at offset;
    // false when the text has fewer or they do not fit.
    static bool stringCopybyte(std::span<std::uint8_t> buffer, std::size_t offset, std::string_view text,
                               std::size_t n);

    // ---- Bytes and integers (most significant byte first)
    static void initArray(std::span<std::uint8_t> buffer) { std::fill(buffer.begin(), buffer.end(), 0); }
    // Zeroes the first 4 bytes; false when the buffer is shorter.
    static bool initBuffer(std::span<std::uint8_t> buffer);
    static bool byteCopybyte(std::span<std::uint8_t> to, std::size_t toOffset, std::span<const std::uint8_t> from,
                             std::size_t fromOffset, std::size_t n);
    static std::array<std::uint8_t, 4> int2Byte(std::int32_t value);
    static bool int2byte(std::span<std::uint8_t> buffer, std::size_t offset, std::int32_t value);
    static bool short2byte(std::span<std::uint8_t> buffer, std::size_t offset, std::int16_t value);
    // The fourth byte as a value 0 to 255.
    static int byte2Int(const std::array<std::uint8_t, 4>& bytes) { return bytes[3]; }

    // ---- Prices, ids and texts
    // At most one "." and a value above 0.
    static bool verifyPrice(std::string_view text);
    // The value with 2 decimals ("12.34"), or 3 for any other count.
    static std::string getPrice(std::int32_t value, int decimals);
    static std::string getPrice(std::int32_t value, std::int64_t goodsId) { return {}; }
    // Shanghai B shares and the like: 900000-999999, 500000-599999,
    // 1150000-1189999, 1030000-1039999.
    static bool isSHB(std::int32_t id);
    // The share-transfer market: the last six digits in 420000-429999.
    static bool isXSB(std::int32_t id);
    // The last three characters behind nine stars; empty for fewer than 3.
    static std::string getSubAccount(std::string_view text);
    static gfx::Color getFallColor();
    // The text with "0" in front up to n characters.
    static std::string fillWithZeroByString(std::string_view text, std::size_t n);
    // The upper-case pinyin initial of an ideograph U+4E00-U+9FA5, else '#'.
    static char pinyinFirstLetter(char32_t character);
    // The index letter of the text's first character by its GB 2312 code
    // (the code ranges of the pinyin initials A to Z); empty text for a
    // character outside them.
    static std::string getIndexKey(std::string_view text);

    static const char kPinyinFirstLetters[];
};
