/*
 * Checks the short texts for large amounts, with the units 万 (ten thousand) and 亿 (hundred
 * million).
 */
#include "shell/NumberFormat.h"

#include <gtest/gtest.h>

#include <climits>

// Decimals are chosen before rounding, so 99'999 is 9.9999万 with three decimals and becomes
// "10.000万".
TEST(NumberFormatTest, BigInteger) {
    const std::pair<std::int64_t, const char*> cases[] = {
        {0, "0"},
        {9'999, "9999"},
        {10'000, "1.000万"},
        {12'345, "1.235万"},
        {99'999, "10.000万"},
        {123'456, "12.35万"},
        {1'234'567, "123.5万"},
        {99'995'000, "10000万"},
        {123'456'789, "1.235亿"},
        {1'234'567'890, "12.35亿"},
        {25'000'000'000, "250.0亿"},
        {150'000'000'000, "1500亿"},
        {-12'345, "-1.235万"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(FormatBigInteger(v), text) << v;
    // The smallest 64-bit value has no positive counterpart, so plain negation would overflow.
    EXPECT_EQ(FormatBigInteger(INT64_MIN).front(), '-'); // no overflow on the smallest value
}

// Unlike the integers, these are cut, not rounded: 1234.567 gives "1234.56".
TEST(NumberFormatTest, BigFloat) {
    const std::pair<float, const char*> cases[] = {
        {0.5f, "0.50"},      {1234.567f, "1234.56"}, {12'345.67f, "1.23万"}, {250'000'000.f, "2.50亿"},
        {-12.34f, "-12.34"}, {0.f, "0.00"},
    };
    for (const auto& [v, text] : cases)
        EXPECT_EQ(FormatBigFloat(v), text) << v;
    EXPECT_TRUE(FormatBigFloat(1e30f).ends_with("亿")); // held at the 64-bit top, no overflow
}
