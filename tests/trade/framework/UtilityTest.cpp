/*
 * Pins down small static helpers for checking input, formatting prices, sorting ids into ranges,
 * finding pinyin initials, packing bytes and styling layers. The helpers are called without any
 * set-up, but the byte test writes into one buffer from start to end, so its later checks depend
 * on the earlier writes. Most cases sit on an edge: the number just past a range, the lowest
 * integer, or a write one byte too long.
 */
#include <gtest/gtest.h>

#include "trade/framework/Utility.h"
#include "ui/View.h"

TEST(UtilityTest, CheckInput) {
    for (char32_t c : {U'7', U'q', U'Q', U'0', U'z'})
        EXPECT_TRUE(Utility::checkInput(c)) << int(c);
    for (char32_t c : {U'_', U' ', U'中', U'&', U'=', U'%', U'-'})
        EXPECT_FALSE(Utility::checkInput(c)) << int(c);
    // A pasted text is judged whole.
    EXPECT_TRUE(Utility::checkInput(std::string_view("Ab12")));
    // An empty text has no character that could be refused, so it passes.
    EXPECT_TRUE(Utility::checkInput(std::string_view("")));
    EXPECT_FALSE(Utility::checkInput(std::string_view("a&b1")));
    EXPECT_FALSE(Utility::checkInput(std::string_view("12中3")));
    EXPECT_FALSE(Utility::checkInput(std::string_view("1 2")));
}

TEST(UtilityTest, Prices) {
    EXPECT_EQ(Utility::getPrice(1234, 2), "12.34");
    EXPECT_EQ(Utility::getPrice(12345, 3), "12.345");
    // The number is padded with zeros up to the decimals, and the sign must survive although the
    // whole part is 0.
    EXPECT_EQ(Utility::getPrice(-5, 2), "-0.05");
    EXPECT_EQ(Utility::getPrice(5, 3), "0.005");
    // The lowest 32-bit integer has no positive counterpart in 32 bits, so its sign cannot be
    // split off by simply negating it in that type.
    EXPECT_EQ(Utility::getPrice(std::numeric_limits<std::int32_t>::min(), 2), "-21474836.48");
    EXPECT_TRUE(Utility::verifyPrice("1.20"));
    // Being well formed is not enough: "0" and "0.00" are numbers, but a price has to be above
    // zero.
    for (const char* bad : {"1..2", "1.2.3", "0", "-1", "", "abc", "0.00"})
        EXPECT_FALSE(Utility::verifyPrice(bad)) << bad;
}

TEST(UtilityTest, IdsAccountsAndZeros) {
    // The two loops belong together: 900000 counts and 1000000 does not, 500000 counts and 600000
    // does not, so the end of a range is already outside it. 899999 tests the lower edge.
    for (std::int32_t first : {900000, 500000, 1150000, 1030000})
        EXPECT_TRUE(Utility::isSHB(first)) << first;
    for (std::int32_t after : {1000000, 600000, 1190000, 1040000, 899999})
        EXPECT_FALSE(Utility::isSHB(after)) << after;
    EXPECT_TRUE(Utility::isXSB(420000));
    EXPECT_TRUE(Utility::isXSB(7429999));
    EXPECT_FALSE(Utility::isXSB(430000));
    EXPECT_EQ(Utility::getSubAccount("01"), "");
    // The last three characters stay visible behind nine stars. Ten characters become twelve, so
    // the stars do not tell how many were hidden.
    EXPECT_EQ(Utility::getSubAccount("0123456789"), "*********789");
    EXPECT_EQ(Utility::fillWithZeroByString("123", 6), "000123");
    EXPECT_EQ(Utility::fillWithZeroByString("123456", 6), "123456");
    // A text longer than the width is returned whole, not cut.
    EXPECT_EQ(Utility::fillWithZeroByString("1234567", 6), "1234567");
}

TEST(UtilityTest, PinyinInitials) {
    EXPECT_EQ(Utility::pinyinFirstLetter(U'中'), 'Z');
    EXPECT_EQ(Utility::pinyinFirstLetter(U'平'), 'P');
    EXPECT_EQ(Utility::pinyinFirstLetter(U'银'), 'Y');
    EXPECT_EQ(Utility::pinyinFirstLetter(U'安'), 'A');
    EXPECT_EQ(Utility::pinyinFirstLetter(0x4E00), 'Y');
    EXPECT_EQ(Utility::pinyinFirstLetter(0x9FA5), 'Y'); // 龥 yu
    EXPECT_EQ(Utility::pinyinFirstLetter(U'a'), '#');
    EXPECT_EQ(Utility::pinyinFirstLetter(0x9FA6), '#');
    // Every ideograph has a letter.
    for (char32_t c = 0x4E00; c <= 0x9FA5; ++c) {
        const char letter = Utility::pinyinFirstLetter(c);
        ASSERT_TRUE(letter >= 'A' && letter <= 'Z') << int(c);
    }
    // Only the first character counts. Where pinyinFirstLetter answers '#', the index key is an
    // empty string instead.
    EXPECT_EQ(Utility::getIndexKey("啊"), "A");
    EXPECT_EQ(Utility::getIndexKey("中国"), "Z");
    EXPECT_EQ(Utility::getIndexKey("平安"), "P");
    EXPECT_EQ(Utility::getIndexKey("abc"), "");
    EXPECT_EQ(Utility::getIndexKey(""), "");
}

TEST(UtilityTest, BytesAreBoundsChecked) {
    std::array<std::uint8_t, 6> buffer{};
    // The highest byte goes first. Four bytes from offset 2 fill indexes 2 to 5, exactly up to the
    // end of the buffer; from offset 3 the last one would need index 6.
    EXPECT_TRUE(Utility::int2byte(buffer, 2, 0x01020304));
    EXPECT_EQ(buffer, (std::array<std::uint8_t, 6>{0, 0, 1, 2, 3, 4}));
    EXPECT_FALSE(Utility::int2byte(buffer, 3, 7)) << "would run past the end";
    EXPECT_TRUE(Utility::short2byte(buffer, 0, -2));
    EXPECT_EQ(buffer[0], 0xFF);
    EXPECT_EQ(buffer[1], 0xFE);
    EXPECT_EQ(Utility::int2Byte(256), (std::array<std::uint8_t, 4>{0, 0, 1, 0}));
    // Only the last byte shows in the result, read as unsigned: the leading 0x80 leaves no trace,
    // and 0xF0 gives 240, not -16.
    EXPECT_EQ(Utility::byte2Int({0x80, 0, 0, 0x7F}), 0x7F);
    EXPECT_EQ(Utility::byte2Int({0, 0, 0, 0xF0}), 0xF0) << "the unsigned byte";
    // Two bytes from index 1 would need index 2 of a source that ends at index 1.
    EXPECT_FALSE(Utility::byteCopybyte(buffer, 0, std::array<std::uint8_t, 2>{1, 2}, 1, 2));
    EXPECT_FALSE(Utility::stringCopybyte(buffer, 0, "ab", 3)) << "the text has fewer bytes";
    EXPECT_TRUE(Utility::stringCopybyte(buffer, 4, "ab", 2));
    EXPECT_EQ(buffer[5], 'b');
    EXPECT_FALSE(Utility::initBuffer(std::span<std::uint8_t>(buffer).first(3)));

    // The zero byte ends the text, so the C after it is never read.
    const std::uint8_t text[] = {'A', 'B', 0, 'C'};
    EXPECT_EQ(Utility::getUTF8String(text), "AB");
    EXPECT_EQ(Utility::getUnicode(text), 2u);
    // Here the low byte comes first, unlike in int2byte, and a pair of zero bytes ends the text
    // before 0x43.
    const std::uint8_t wide[] = {0x41, 0, 0x42, 0, 0, 0, 0x43, 0};
    EXPECT_EQ(Utility::getUnicodeString(wide), "AB");
    const std::uint8_t gbk[] = {0xD6, 0xD0, 0xB9, 0xFA, 0};
    EXPECT_EQ(Utility::getGBKString(gbk), "中国");
}

TEST(UtilityTest, LayerStyling) {
    ui::View view(gfx::Rect{0, 0, 10, 10});
    Utility::setLayer(view, gfx::Color::red(), 4);
    EXPECT_EQ(view.layer().cornerRadius(), 4);
    EXPECT_EQ(view.layer().borderWidth(), 2);
    EXPECT_TRUE(view.layer().masksToBounds());
    EXPECT_EQ(view.layer().borderColor(), gfx::Color::red());
    // Applied to the view styled above, so the defaults must replace the radius and colour already
    // there.
    Utility::setLayerDefault(view);
    EXPECT_EQ(view.layer().cornerRadius(), 6);
    EXPECT_EQ(view.layer().borderColor(), gfx::Color::blue());
}
