/*
 * Checks a printf-like formatter that also knows %@ for strings, numbers and optional values.
 * Arguments are converted to suit the conversion that consumes them, so a wrong type, a missing
 * argument or a broken pattern still yields defined text.
 */
#include "foundation/Format.h"
#include "foundation/Value.h"

#include <gtest/gtest.h>

#include <optional>

using foundation::format;

TEST(Format, ConversionsTheApplicationUses) {
    const std::string text = "ZELRequestLogonServer";
    struct Case {
        std::string got;
        std::string want;
    };
    // 1.005 has no exact binary form and is stored slightly below, hence 1.00 and not 1.01. %c
    // takes a whole Unicode code point, so 0x4E2D comes out as a multi-byte UTF-8 character.
    const Case cases[] = {
        {format("%@[%x]", text, 0x1a2bu), "ZELRequestLogonServer[1a2b]"},
        {format("%d|%i|%ld|%lld|%llu", 1, -2, 3L, -4LL, 5ULL), "1|-2|3|-4|5"},
        {format("%02d:%02d", 9, 5), "09:05"},
        {format("%.2f|%0.3f|%f", 1.005, 2.0, 0.5), "1.00|2.000|0.500000"},
        {format("%c%c", 'A', 0x4E2D), "A中"},
        {format("100%%"), "100%"},
        {format("%@ [%d]", "后台异常", 101), "后台异常 [101]"},
        {format("%@％", 12), "12％"}, // %@ of a number prints it
        {format("%@", 0.25), "0.25"},
        {format("%x|%X", -1, 255), "ffffffff|FF"}, // an int's 32 bits
        {format("%lx", -1L), "ffffffffffffffff"},
        {format("%5d|%-5d|", 42, 42), "   42|42   |"},
        {format("%@_dataNewE%d", "zxg", 3), "zxg_dataNewE3"},
        {format("%s", "plain"), "plain"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.want);
}

TEST(Format, NothingPrintsAsNull) {
    // A typed null pointer and the bare nullptr below are different argument types, so both are
    // tried.
    const char* none = nullptr;
    std::optional<std::string> empty;
    EXPECT_EQ(format("%@", none), "(null)");
    EXPECT_EQ(format("%@", nullptr), "(null)");
    EXPECT_EQ(format("%@", empty), "(null)");
    EXPECT_EQ(format("%@", foundation::Value()), "(null)");
    EXPECT_EQ(format("%@/%@", std::optional<std::string>("a"), foundation::Value(7)), "a/7");
}

// The argument's real type decides how it is read: text given to %d is printed as it is, 3 becomes
// 3.0 for %.1f, and 2.9 is cut to 2 for %d. Surplus arguments are ignored.
TEST(Format, MismatchesAndMissingArgumentsNeverCrash) {
    // With no arguments left, %@ prints as null and %d as zero.
    EXPECT_EQ(format("%@ and %d"), "(null) and 0");
    EXPECT_EQ(format("%d", "text"), "text");
    EXPECT_EQ(format("%.1f", 3), "3.0");
    EXPECT_EQ(format("%d", 2.9), "2");
    EXPECT_EQ(format("%s %s", std::string("a")), "a (null)");
    EXPECT_EQ(format("%d", 1, 2, 3), "1");
    // A percent sign with nothing after it is copied as it stands.
    EXPECT_EQ(format("tail %"), "tail %");
    EXPECT_EQ(format("%k %d", 5), "%k 5");         // unknown conversion copied, argument kept
    EXPECT_EQ(format("%99999d", 1).size(), 4096u); // absurd widths are capped
}
