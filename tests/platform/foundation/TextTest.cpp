/*
 * Checks the text helpers against literal inputs: number parsing, UTF-16 and GB18030 conversion,
 * substrings, editing, percent escaping and UTF-8 validation. The tests share no state, so they
 * can run in any order. Two ways of handling bad input are held apart: the number readers and the
 * UTF-16 conversions always give a result, with zero, a clamped limit or U+FFFD standing in, while
 * the GB18030 conversions and percentUnescape give nullopt.
 */
#include "foundation/Text.h"

#include <gtest/gtest.h>

#include <climits>

namespace text = foundation::text;
using foundation::Bytes;

TEST(Text, NumberReadersStopAtJunkAndGiveZeroForNothing) {
    struct Case {
        const char* input;
        long long want;
    };
    // Leading white space and one sign are accepted, then digits up to the first other character.
    // In "- 5" the space after the sign ends the number before any digit, hence 0. Every value
    // fits an int, so both readers share the table.
    const Case cases[] = {
        {"12abc", 12}, {"abc", 0},
        {"", 0},       {"  -7", -7},
        {"+3", 3},     {"\t\n42 ", 42},
        {"- 5", 0},    {"0012", 12},
        {"1.9", 1},    {"１２", 0} /* full-width digits are not digits */,
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text::intValue(c.input), c.want) << c.input;
        EXPECT_EQ(text::longLongValue(c.input), c.want) << c.input;
    }
    // Out of range clamps instead of wrapping.
    EXPECT_EQ(text::intValue("99999999999"), INT_MAX);
    EXPECT_EQ(text::intValue("-99999999999"), INT_MIN);
    // The two limits are themselves in range and must come back exact; only the longer number
    // below is clamped.
    EXPECT_EQ(text::longLongValue("9223372036854775807"), LLONG_MAX);
    EXPECT_EQ(text::longLongValue("-9223372036854775808"), LLONG_MIN);
    EXPECT_EQ(text::longLongValue("99999999999999999999999"), LLONG_MAX);

    EXPECT_DOUBLE_EQ(text::doubleValue(" 12.5kg"), 12.5);
    EXPECT_DOUBLE_EQ(text::doubleValue("-.5"), -0.5);
    EXPECT_DOUBLE_EQ(text::doubleValue("1.5e3x"), 1500);
    // An exponent mark without digits is not part of the number, so the 2 before it still counts.
    EXPECT_DOUBLE_EQ(text::doubleValue("2e"), 2);
    // The C function strtod would read 16 here and infinity from "inf", so it cannot replace this
    // reader as it is.
    EXPECT_DOUBLE_EQ(text::doubleValue("0x10"), 0); // no hex
    EXPECT_DOUBLE_EQ(text::doubleValue("inf"), 0);
    EXPECT_DOUBLE_EQ(text::doubleValue("."), 0);
    EXPECT_FLOAT_EQ(text::floatValue("3.25"), 3.25f);
    EXPECT_TRUE(text::boolValue("YES"));
    EXPECT_TRUE(text::boolValue("2"));
    EXPECT_FALSE(text::boolValue("no"));
}

TEST(Text, Utf16RoundTripsAndCountsUnits) {
    const std::string mixed = "A中😀"; // 1 + 1 + 2 units
    const Bytes le = text::toUtf16le(mixed);
    // The emoji is U+1F600: less 0x10000 that leaves 0xF600, whose upper ten bits 0x3D give the
    // unit D83D and lower ten 0x200 give DE00, each stored low byte first.
    EXPECT_EQ(le, (Bytes{0x41, 0x00, 0x2D, 0x4E, 0x3D, 0xD8, 0x00, 0xDE}));
    EXPECT_EQ(text::fromUtf16le(le), mixed);
    EXPECT_EQ(text::utf16Length(mixed), 4u);
    EXPECT_EQ(text::utf16Length(""), 0u);
}

TEST(Text, Utf16DecodingSurvivesBadInput) {
    // Odd length: the trailing byte is dropped.
    const Bytes odd{0x41, 0x00, 0x42};
    EXPECT_EQ(text::fromUtf16le(odd), "A");
    EXPECT_EQ(text::fromUtf16le(Bytes{0x41}), "");
    // Unpaired surrogates become U+FFFD.
    EXPECT_EQ(text::fromUtf16le(Bytes{0x3D, 0xD8, 0x41, 0x00}), "\xEF\xBF\xBD"
                                                                "A");
    // A low half with no high half before it is replaced just as a lone high half is.
    EXPECT_EQ(text::fromUtf16le(Bytes{0x00, 0xDE}), "\xEF\xBF\xBD");
    EXPECT_EQ(text::fromUtf16le(nullptr, 4), "");
    // Invalid UTF-8 going out becomes U+FFFD too.
    EXPECT_EQ(text::toUtf16le("\xFF"), (Bytes{0xFD, 0xFF}));
}

TEST(Text, SubstringCountsUtf16Units) {
    // Units are a=0, b=1, the emoji=2 and 3, c=4, d=5.
    const std::string s = "ab😀cd";
    EXPECT_EQ(text::substringUtf16(s, 0, 2), "ab");
    EXPECT_EQ(text::substringUtf16(s, 2, 2), "😀");
    // Start 3 falls on the second half of the pair, so the start moves back to 2; in the next case
    // the end moves on from 3 to 4 instead.
    EXPECT_EQ(text::substringUtf16(s, 3, 1), "😀"); // never half a pair
    EXPECT_EQ(text::substringUtf16(s, 2, 1), "😀");
    EXPECT_EQ(text::substringUtf16(s, 4), "cd");
    // A start past the end gives an empty string, and a count past the end is cut to what is left.
    EXPECT_EQ(text::substringUtf16(s, 10, 3), "");
    EXPECT_EQ(text::substringUtf16(s, 5, 100), "d");
}

TEST(Text, Gb18030RoundTripsAndRefusesBadBytes) {
    const auto gb = text::toGb18030("中文A");
    ASSERT_TRUE(gb);
    EXPECT_EQ(*gb, (Bytes{0xD6, 0xD0, 0xCE, 0xC4, 0x41}));
    EXPECT_EQ(text::fromGb18030(*gb), "中文A");
    EXPECT_EQ(text::fromGb18030(Bytes{0xD6}), std::nullopt); // truncated
    // Empty input is a success with an empty string, which callers can tell from the nullopt of a
    // failure.
    EXPECT_EQ(text::fromGb18030(Bytes{}), "");
    // C3 opens a two-byte UTF-8 sequence that never ends. Here that is refused, where toUtf16le
    // would put in U+FFFD.
    EXPECT_EQ(text::toGb18030("\xC3"), std::nullopt);
}

TEST(Text, EditingHelpers) {
    EXPECT_EQ(text::trim("  \t a b \r\n"), "a b");
    EXPECT_EQ(text::trim("--x--", "-"), "x");
    EXPECT_EQ(text::trim("   "), "");
    EXPECT_EQ(text::split("a,,b", ","), (std::vector<std::string>{"a", "", "b"}));
    // Splitting an empty string gives one empty piece, not an empty list.
    EXPECT_EQ(text::split("", ","), (std::vector<std::string>{""}));
    EXPECT_EQ(text::split("09:30-11:30", "-"), (std::vector<std::string>{"09:30", "11:30"}));
    EXPECT_EQ(text::join({"a", "b", "c"}, "&"), "a&b&c");
    EXPECT_EQ(text::replaceAll("a.b.c", ".", ""), "abc");
    // Inserted text is not searched again, or this replacement would never end: three letters
    // become six.
    EXPECT_EQ(text::replaceAll("aaa", "a", "aa"), "aaaaaa");
    // An empty search string matches nowhere and leaves the text unchanged.
    EXPECT_EQ(text::replaceAll("abc", "", "x"), "abc");
    EXPECT_EQ(text::toUpperAscii("tc_mfuncno中"), "TC_MFUNCNO中");
    EXPECT_EQ(text::toLowerAscii("TC_SFUNCNO"), "tc_sfuncno");
    EXPECT_TRUE(text::hasPrefixCaseInsensitive("TC_MFUNCNO=500", "tc_"));
    EXPECT_FALSE(text::hasPrefixCaseInsensitive("t", "tc_"));
}

TEST(Text, PercentEscapeKeepsOnlyTheChosenCharacters) {
    EXPECT_EQ(text::percentEscape("a b&c=中", ""), "a%20b%26c%3D%E4%B8%AD");
    EXPECT_EQ(text::percentEscape("a b&c=d", "&="), "a%20b&c=d");
    // The kept set lets the query's ? = & through, but a literal percent sign still becomes %25,
    // so unescaping gives the same text back.
    EXPECT_EQ(text::percentEscape("newslist?tc_mfuncno=504&title=平安 100%", text::kUrlKeptCharacters),
              "newslist?tc_mfuncno=504&title=%E5%B9%B3%E5%AE%89%20100%25");
    EXPECT_EQ(text::percentUnescape("a%20b%E4%B8%AD"), "a b中");
    EXPECT_EQ(text::percentUnescape("bad%2"), std::nullopt);
    EXPECT_EQ(text::percentUnescape("bad%zz"), std::nullopt);
}

// A bad byte is found wherever it sits in a run of ASCII: at each place in
// the first words, and a sequence cut short at the end.
TEST(Text, Utf8CheckFindsABadByteAnywhereInALongText) {
    const std::string ascii(40, 'a');
    EXPECT_TRUE(text::isValidUtf8(ascii));
    EXPECT_TRUE(text::isValidUtf8(ascii + "中文" + ascii));
    for (std::size_t at = 0; at < 20; ++at) {
        // In order: a byte UTF-8 never uses, a three-byte sequence lacking its last byte, an
        // overlong form of NUL, and a continuation byte with no lead.
        for (const char* bad : {"\xFF", "\xE4\xB8", "\xC0\x80", "\x80"}) {
            std::string text = ascii;
            text.insert(at, bad);
            EXPECT_FALSE(text::isValidUtf8(text)) << at;
            // The bad bytes now end the text, so a check that skips ahead over ASCII must still
            // look at the tail; at 0 they stand alone.
            EXPECT_FALSE(text::isValidUtf8(ascii.substr(0, at) + bad)) << at;
        }
    }
}
