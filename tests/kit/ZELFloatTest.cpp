/*
 * Checks ZELFloat, a pair of an integer and a second number, by building it from packed and 64-bit
 * integers, turning it into text and calculating with it. toString reads the second number as
 * decimal places, and toMoney also picks its unit suffix by it, so a change to its meaning reaches
 * several tests. The tests share no state.
 */
#include "kit/ZELFloat.h"

#include <gtest/gtest.h>

namespace {

TEST(ZELFloat, PackedForm) {
    struct Case {
        // The low two bits become the second number and the rest, shifted with its sign, the
        // first: 49 is 12 * 4 + 1, and -5 is -2 * 4 + 3.
        std::int32_t packed;
        std::optional<ZELFloat> value;
    } cases[] = {
        {49, ZELFloat(12, 1)},
        {0, ZELFloat(0, 0)},
        {-5, ZELFloat(-2, 3)},
        {999999998, ZELFloat(249999999, 2)},
        {999999999, std::nullopt},
        {2147483647, std::nullopt},
        {-2147483647 - 1, ZELFloat(-536870912, 0)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZELFloat::floatWithLong(c.packed), c.value) << c.packed;
}

TEST(ZELFloat, ScaledForm) {
    struct Case {
        // The unit is chosen before rounding, so 99999999 is divided by 1000 and becomes 100000 at
        // unit 1. Negative counts are not scaled and keep their low 32 bits: -4294967297 becomes
        // -1.
        std::int64_t count;
        ZELFloat value;
    } cases[] = {
        {99999, {99999, 0}},      {100000, {100, 1}},
        {99999999, {100000, 1}},  {100000000, {100, 2}},
        {123456789, {123, 2}},    {-7, {-7, 0}},
        {125000, {125, 1}},       {150000, {150, 1}},
        {-4294967297LL, {-1, 0}}, {9000000000000000000LL, {2147483647, 2}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZELFloat::floatWithInt8(c.count), c.value) << c.count;
}

TEST(ZELFloat, Text) {
    struct Case {
        ZELFloat value;
        const char* text;
    } cases[] = {
        {{12345, 2}, "123.45"}, {{12, 2}, "0.12"},
        {{5, 3}, "0.005"},      {{-5, 3}, "-0.005"},
        {{0, 2}, "0.00"},       {{7, 0}, "7"},
        {{5, -1}, "5"},         {{100, 1}, "10.0"},
        {{-123, 2}, "-1.23"},   {{-2147483647 - 1, 2}, "-21474836.48"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.value.toString(), c.text);
    EXPECT_FLOAT_EQ(ZELFloat(12345, 2).toFloat(), 123.45f);
    EXPECT_EQ(ZELFloat(123, 1).toMoney(), "12.3万");
    EXPECT_EQ(ZELFloat(5, 0).toMoney(), "5");
    EXPECT_EQ(ZELFloat(5, 3).toMoney(), "0.005万亿");
    EXPECT_EQ(ZELFloat(1, 4).toMoney(), "0.0001亿亿");
    EXPECT_EQ(ZELFloat(1, 7).unitReal(), 10000000);
    EXPECT_EQ(ZELFloat(1, 8).unitReal(), 1);
}

TEST(ZELFloat, Arithmetic) {
    const ZELFloat a(1050, 2), b(200, 2);
    EXPECT_EQ(a.compareWithFloat(b), 1);
    EXPECT_EQ(b.compareWithFloat(a), -1);
    EXPECT_EQ(ZELFloat(105, 1).compareWithFloat(a), 0);
    EXPECT_EQ(ZELFloat::minFloatWithFloat(a, b), b);
    EXPECT_EQ(ZELFloat::maxFloatWithFloat(a, b), a);
    EXPECT_EQ(ZELFloat(-5, 1).absFloat(), ZELFloat(5, 1));
    EXPECT_EQ(a.floatWithAddFloat(b), ZELFloat(1250, 2));
    EXPECT_EQ(a.floatWithSubFloat(b), ZELFloat(850, 2));
    EXPECT_EQ(a.floatWithAddFloat(std::nullopt), a);
    EXPECT_EQ(a.floatWithMulFloat(b), ZELFloat(2100, 2));
    EXPECT_EQ(a.floatWithDivFloat(ZELFloat(3, 0)), ZELFloat(350, -2));
    EXPECT_EQ(a.floatWithDivFloat(ZELFloat(0, 2)), ZELFloat(0, 0));
    EXPECT_EQ(ZELFloat(-2147483647 - 1, 0).floatWithDivFloat(ZELFloat(-1, 0)), ZELFloat(-2147483647 - 1, 0));
    // The product wraps to 32 bits: 8000000000 less 2 * 4294967296 is -589934592. floatWithPercent
    // stops at the int limit instead.
    EXPECT_EQ(ZELFloat(2000000000, 0).floatWithMulFloat(ZELFloat(4, 0)), ZELFloat(-589934592, 0));
    EXPECT_EQ(a.floatWithPercent(0.5f), ZELFloat(525, 2));
    EXPECT_EQ(a.floatWithPercent(1e30f), ZELFloat(2147483647, 2));
}

} // namespace
