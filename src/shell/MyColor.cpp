/*
 * Supplies the fixed colours of the palette, the indexed ones and the colour of a compared value.
 * The indexed methods each hold a constant table and let pick check the index, so a bad index
 * gives an empty optional and no read outside the table. Nothing here keeps changing state, so the
 * order of calls does not matter.
 */
#include "shell/MyColor.h"

#include <array>

using gfx::Color;

Color MyColor::rgbBackGround() {
    return Color::rgb255(7, 32, 58);
}
Color MyColor::rgbBorder() {
    return Color::rgb255(128, 0, 0);
}
Color MyColor::rgbText() {
    return Color::rgb255(255, 255, 255);
}
Color MyColor::rgbHighLight() {
    return Color::rgb255(255, 255, 0);
}
Color MyColor::rgbName() {
    return Color::rgb255(125, 205, 243);
}
Color MyColor::rgbNameCode() {
    return Color::rgb255(0, 255, 255);
}
Color MyColor::rgbRise() {
    return Color::rgb255(255, 96, 96);
}
Color MyColor::rgbFall() {
    return Color::rgb255(0, 255, 96);
}
Color MyColor::rgbEqual() {
    return Color::rgb255(255, 255, 255);
}
Color MyColor::rgbVolumn() {
    return Color::rgb255(255, 255, 0);
}
Color MyColor::rgbAmount() {
    return Color::rgb255(0, 255, 255);
}
Color MyColor::rgbLine1() {
    return Color::rgb255(255, 255, 255);
}
Color MyColor::rgbLine2() {
    return Color::rgb255(255, 255, 0);
}
Color MyColor::rgbLine3() {
    return Color::rgb255(255, 0, 255);
}
Color MyColor::rgbPicFall() {
    return Color::rgb255(0, 255, 255);
}
Color MyColor::rgbHL_BG() {
    return Color::rgb255(0, 96, 255);
}
Color MyColor::rgbMemo() {
    return Color::rgb255(192, 192, 192);
}
Color MyColor::rgbBlue() {
    return Color::rgb255(28, 134, 238);
}
Color MyColor::rgbDarkGray() {
    return Color::rgb255(32, 32, 32);
}
Color MyColor::rgbDDBLRise() {
    return Color::rgb255(255, 187, 187);
}
Color MyColor::rgbDDBLFall() {
    return Color::rgb255(109, 209, 248);
}
Color MyColor::rgbDarkRed() {
    return Color::rgb255(88, 3, 3);
}

namespace {

using Table = std::array<std::array<int, 3>, 4>;

// count can be less than the four rows, to shut out rows that only fill the table. The range check
// comes before the cast, since a negative index would become a huge unsigned one.
std::optional<Color> pick(const Table& table, std::int32_t index, int count = 4) {
    if (index < 0 || index >= count) return std::nullopt;
    const auto& c = table[static_cast<std::size_t>(index)];
    return Color::rgb255(c[0], c[1], c[2]);
}

} // namespace

std::optional<Color> MyColor::rgbInd(std::int32_t i) {
    static constexpr Table t{{{255, 255, 255}, {255, 255, 0}, {255, 96, 255}, {255, 32, 32}}};
    return pick(t, i);
}
std::optional<Color> MyColor::rgbZJBY(std::int32_t i) {
    static constexpr Table t{{{219, 6, 230}, {255, 255, 0}, {41, 152, 194}, {0, 206, 0}}};
    return pick(t, i);
}
std::optional<Color> MyColor::rgbSell(std::int32_t i) {
    static constexpr Table t{{{0, 85, 85}, {0, 127, 127}, {0, 170, 170}, {0, 224, 224}}};
    return pick(t, i);
}
std::optional<Color> MyColor::rgbBuy(std::int32_t i) {
    static constexpr Table t{{{85, 32, 32}, {127, 48, 48}, {170, 64, 64}, {255, 96, 96}}};
    return pick(t, i);
}
std::optional<Color> MyColor::rgbCJZJ(std::int32_t i) {
    // The last row only fills the shared four-row type: with a count of 3, index 2 gives white and
    // index 3 gives none.
    static constexpr Table t{{{255, 255, 255}, {255, 96, 255}, {255, 255, 255}, {0, 0, 0}}};
    return pick(t, i, 3);
}

Color ColorForCompare(float value, float base) {
    // Zero is tested first, so 0 against a base of 10 is white and not green. The last return
    // serves equal values, and NaN too, since each comparison with it is false.
    if (value == 0) return Color::whiteColor();
    if (value > base) return Color::red();
    if (value < base) return Color::green();
    return Color::whiteColor();
}
