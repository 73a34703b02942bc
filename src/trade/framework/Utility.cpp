/*
 * Stateless helpers that turn values into the forms the trade pages and packages need. The byte
 * readers first find where the text ends and then decode only that part. The integer writers build
 * their bytes first and pass them to byteCopybyte, whose range check makes each write complete or
 * absent. The rest derive display text, classes or index letters from numbers and characters by
 * plain arithmetic and range tests.
 */
#include "trade/framework/Utility.h"

#include <cstdlib>

#include "foundation/Text.h"
#include "ui/View.h"

void Utility::setLayer(ui::View& view, gfx::Color color, double radius, double width) {
    auto& layer = view.layer();
    layer.setCornerRadius(radius);
    // Without clipping, content would show past the rounded corners.
    layer.setMasksToBounds(true);
    layer.setBorderWidth(width);
    layer.setBorderColor(color);
}

void Utility::setLayerDefault(ui::View& view) {
    setLayer(view, gfx::Color::blue(), 6, 2);
}

// Full-width digits and accented letters fail, as only the three ASCII ranges are accepted.
bool Utility::checkInput(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool Utility::checkInput(std::string_view text) {
    // Every accepted character is ASCII, so any byte outside the set (a
    // multi-byte character included) refuses the text.
    return std::all_of(text.begin(), text.end(), [](char c) { return checkInput(char32_t(std::uint8_t(c))); });
}

// ---- Texts from bytes ---------------------------------------------------------

std::size_t Utility::getUnicode(std::span<const std::uint8_t> bytes) {
    const auto zero = std::find(bytes.begin(), bytes.end(), std::uint8_t(0));
    return std::size_t(zero - bytes.begin());
}

// No multi-byte character of this encoding contains a zero byte, so cutting at the first one
// cannot split a character.
std::string Utility::getGBKString(std::span<const std::uint8_t> bytes) {
    const std::size_t n = getUnicode(bytes);
    return foundation::text::fromGb18030(bytes.data(), n).value_or("");
}

std::string Utility::getUTF8String(std::span<const std::uint8_t> bytes) {
    const std::size_t n = getUnicode(bytes);
    return foundation::text::sanitizeUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), n));
}

std::string Utility::getUnicodeString(std::span<const std::uint8_t> bytes) {
    std::size_t units = 0;
    // Zero is tested in pairs because an ASCII letter has a zero high byte: "A" is 41 00, and a
    // bytewise search would stop inside it. The bound also leaves out an odd last byte: 5 bytes
    // give at most 2 units.
    while (2 * units + 1 < bytes.size() && (bytes[2 * units] || bytes[2 * units + 1]))
        ++units;
    return foundation::text::fromUtf16le(bytes.data(), 2 * units);
}

std::vector<std::uint8_t> Utility::string2Chars(std::string_view text) {
    std::vector<std::uint8_t> out(text.begin(), text.end());
    out.push_back(0);
    return out;
}

bool Utility::stringCopybyte(std::span<std::uint8_t> buffer, std::size_t offset, std::string_view text,
                             std::size_t n) {
    // The offset is tested before the subtraction, which would otherwise wrap around for an offset
    // past the end. With 10 bytes and offset 8, n may be at most 2. Here n counts bytes, not
    // characters.
    if (text.size() < n || offset > buffer.size() || n > buffer.size() - offset) return false;
    std::copy_n(text.begin(), n, buffer.begin() + std::ptrdiff_t(offset));
    return true;
}

// ---- Bytes and integers -------------------------------------------------------

bool Utility::initBuffer(std::span<std::uint8_t> buffer) {
    if (buffer.size() < 4) return false;
    std::fill_n(buffer.begin(), 4, 0);
    return true;
}

bool Utility::byteCopybyte(std::span<std::uint8_t> to, std::size_t toOffset, std::span<const std::uint8_t> from,
                           std::size_t fromOffset, std::size_t n) {
    if (toOffset > to.size() || n > to.size() - toOffset) return false;
    if (fromOffset > from.size() || n > from.size() - fromOffset) return false;
    std::copy_n(from.begin() + std::ptrdiff_t(fromOffset), n, to.begin() + std::ptrdiff_t(toOffset));
    return true;
}

std::array<std::uint8_t, 4> Utility::int2Byte(std::int32_t value) {
    // Shifting the unsigned form gives the two's complement bytes: 258 becomes 00 00 01 02, and -2
    // becomes FF FF FF FE.
    const auto u = std::uint32_t(value);
    return {std::uint8_t(u >> 24), std::uint8_t(u >> 16), std::uint8_t(u >> 8), std::uint8_t(u)};
}

bool Utility::int2byte(std::span<std::uint8_t> buffer, std::size_t offset, std::int32_t value) {
    const auto bytes = int2Byte(value);
    return byteCopybyte(buffer, offset, bytes, 0, 4);
}

bool Utility::short2byte(std::span<std::uint8_t> buffer, std::size_t offset, std::int16_t value) {
    const auto u = std::uint16_t(value);
    const std::array<std::uint8_t, 2> bytes{std::uint8_t(u >> 8), std::uint8_t(u)};
    return byteCopybyte(buffer, offset, bytes, 0, 2);
}

// ---- Prices, ids and texts ----------------------------------------------------

bool Utility::verifyPrice(std::string_view text) {
    // Counted separately so that "1.2.3" is refused whatever number its beginning would give.
    if (std::count(text.begin(), text.end(), '.') > 1) return false;
    return foundation::text::doubleValue(text) > 0;
}

std::string Utility::getPrice(std::int32_t value, int decimals) {
    // Widened to 64 bits first, since the magnitude of the smallest 32-bit value does not fit in
    // 32 bits. The sign is added at the end because the whole part may be 0: -5 with 2 decimals is
    // "-0.05". With 3 decimals, 1234 is "1.234".
    const std::int64_t magnitude = std::llabs(std::int64_t(value));
    std::string digits;
    if (decimals == 2) {
        digits = std::to_string(magnitude / 100) + "." + std::to_string(magnitude / 10 % 10) +
                 std::to_string(magnitude % 10);
    } else {
        digits = std::to_string(magnitude / 1000) + "." + std::to_string(magnitude / 100 % 10) +
                 std::to_string(magnitude / 10 % 10) + std::to_string(magnitude % 10);
    }
    return value < 0 ? "-" + digits : digits;
}

bool Utility::isSHB(std::int32_t id) {
    return (id >= 900000 && id < 1000000) || (id >= 500000 && id < 600000) || (id >= 1150000 && id < 1190000) ||
           (id >= 1030000 && id < 1040000);
}

bool Utility::isXSB(std::int32_t id) {
    // Digits above the sixth are dropped, so 2420005 counts as 420005. A negative id leaves a
    // remainder of 0 or less and is refused.
    const std::int32_t low = id % 1000000;
    return low >= 420000 && low < 430000;
}

std::string Utility::getSubAccount(std::string_view text) {
    const std::size_t length = foundation::text::utf16Length(text);
    if (length < 3) return {};
    // The number of stars is fixed, so it does not follow the length of the text: "12345678"
    // becomes "*********678".
    return "*********" + foundation::text::substringUtf16(text, length - 3);
}

gfx::Color Utility::getFallColor() {
    return gfx::Color::rgb255(26, 173, 18);
}

std::string Utility::fillWithZeroByString(std::string_view text, std::size_t n) {
    const std::size_t length = foundation::text::utf16Length(text);
    // Longer text is returned uncut. The comparison keeps the unsigned subtraction from wrapping;
    // "42" filled to 6 is "000042".
    return std::string(length < n ? n - length : 0, '0') + std::string(text);
}

char Utility::pinyinFirstLetter(char32_t c) {
    if (c < 0x4E00 || c > 0x9FA5) return '#';
    // The table is indexed by distance from U+4E00, so it must hold 20902 lower-case letters in
    // code point order.
    return char(kPinyinFirstLetters[c - 0x4E00] - 'a' + 'A');
}

std::string Utility::getIndexKey(std::string_view text) {
    if (text.empty()) return {};
    const std::u16string units = foundation::text::toUtf16(text);
    if (units.empty()) return {};
    // The ranges are of two-byte GB 2312 codes read as signed 16-bit values:
    // the first character is taken in that code when it has one.
    std::int32_t value = std::int16_t(units[0]);
    const std::string first = foundation::text::fromUtf16(std::u16string_view(units).substr(0, 1));
    if (auto gb = foundation::text::toGb18030(first); gb && gb->size() == 2)
        value = std::int16_t(std::uint16_t((*gb)[0] << 8 | (*gb)[1]));
    struct Range {
        std::int32_t start;
        char letter;
    };
    // Starts must stay ascending, because the loop below keeps the last range that begins at or
    // before the value. I, U and V are absent, as no pinyin syllable begins with them.
    static constexpr Range kRanges[] = {
        {-20319, 'A'}, {-20283, 'B'}, {-19775, 'C'}, {-19218, 'D'}, {-18710, 'E'}, {-18526, 'F'},
        {-18239, 'G'}, {-17922, 'H'}, {-17417, 'J'}, {-16474, 'K'}, {-16212, 'L'}, {-15640, 'M'},
        {-15165, 'N'}, {-14922, 'O'}, {-14914, 'P'}, {-14630, 'Q'}, {-14149, 'R'}, {-14090, 'S'},
        {-13318, 'T'}, {-12838, 'W'}, {-12556, 'X'}, {-11847, 'Y'}, {-11055, 'Z'},
    };
    // The end is exclusive, -10246. GB 2312 orders its first-level characters by pinyin, and the
    // last of them, D7F9, is -10247. The second level is ordered by radical and cannot be mapped
    // this way.
    constexpr std::int32_t kEnd = -11055 + 809;
    if (value < kRanges[0].start || value >= kEnd) return {};
    char letter = kRanges[0].letter;
    // For 中, code D6D0, the value is -10544; the last start not above it is -11055, giving "Z".
    for (const auto& range : kRanges)
        if (value >= range.start) letter = range.letter;
    return std::string(1, letter);
}
