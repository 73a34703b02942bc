/*
 * Turns large numbers into short text by choosing a unit from the size and then a number of
 * decimals. FormatBigInteger splits off the sign and leaves the rest to magnitudeText, which picks
 * the band and uses scaled for those with decimals. FormatBigFloat works alone, with two decimals
 * in every band.
 */
#include "shell/NumberFormat.h"

#include <cmath>
#include <cstdio>

namespace {

// Integer part and d decimals of m in units of u, rounded half up.
std::string scaled(std::uint64_t m, std::uint64_t unit, int decimals, const char* suffix) {
    // unit must be a multiple of tenPow, as step is the value of the last shown digit. 12,345 with
    // unit 10,000 and three decimals has step 10, so r is 12,350, whole 1 and fraction 1,235 -
    // 1,000 = 235: "1.235".
    std::uint64_t tenPow = 1;
    for (int i = 0; i < decimals; ++i)
        tenPow *= 10;
    const std::uint64_t step = unit / tenPow;
    const std::uint64_t r = m + step / 2;
    const std::uint64_t whole = r / unit;
    const std::uint64_t fraction = r / step - whole * tenPow;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%llu.%0*llu%s", static_cast<unsigned long long>(whole), decimals,
                  static_cast<unsigned long long>(fraction), suffix);
    return buffer;
}

std::string magnitudeText(std::uint64_t m) {
    char buffer[64];
    if (m <= 9'999) {
        std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(m));
        return buffer;
    }
    // Each tenfold step drops a decimal, which keeps four digits: 123,456 gives 12.35万 and
    // 1,234,567 gives 123.5万.
    if (m <= 99'999) return scaled(m, 10'000, 3, "万");
    if (m <= 999'999) return scaled(m, 10'000, 2, "万");
    if (m <= 9'999'999) return scaled(m, 10'000, 1, "万");
    if (m <= 99'999'999) {
        std::snprintf(buffer, sizeof buffer, "%llu万", static_cast<unsigned long long>((m + 5'000) / 10'000));
        return buffer;
    }
    if (m <= 999'999'999) return scaled(m, 100'000'000, 3, "亿");
    if (m <= 9'999'999'999ULL) return scaled(m, 100'000'000, 2, "亿");
    if (m <= 99'999'999'999ULL) return scaled(m, 100'000'000, 1, "亿");
    std::snprintf(buffer, sizeof buffer, "%llu亿",
                  static_cast<unsigned long long>((m + 50'000'000) / 100'000'000));
    return buffer;
}

} // namespace

std::string FormatBigInteger(std::int64_t value) {
    // The magnitude is taken unsigned so that the smallest 64-bit value has one.
    const std::uint64_t m =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return (value < 0 ? "-" : "") + magnitudeText(m);
}

std::string FormatBigFloat(float amount) {
    // NaN is caught first because its cast to an integer is undefined.
    if (std::isnan(amount)) return "0.00";
    const bool negative = amount < 0;
    const float a = std::fabs(amount);
    // Amounts beyond the 64-bit range are held at its top instead of overflowing.
    const std::int64_t n = a >= 9.2e18f ? INT64_MAX : static_cast<std::int64_t>(a);
    char buffer[64];
    if (n <= 9'999) {
        // The decimals are cut, not rounded, in this band: 12.75 gives 1275 - 1200 = 75.
        const int decimals = static_cast<int>(a * 100.0f - static_cast<float>(n) * 100.0f);
        std::snprintf(buffer, sizeof buffer, "%d.%02d", static_cast<int>(n), decimals);
    } else if (n <= 99'999'999) {
        // Half of the last shown digit, 100, is added: 12,350 becomes 12,400 and reads 1.24万.
        const std::int64_t r = n + 50;
        std::snprintf(buffer, sizeof buffer, "%d.%02d万", static_cast<int>(r / 10'000),
                      static_cast<int>(r / 100 - (r / 10'000) * 100));
    } else {
        // The bound is tested before adding, so the sum cannot overflow.
        const std::int64_t r = n > INT64_MAX - 500'000 ? INT64_MAX : n + 500'000;
        std::snprintf(buffer, sizeof buffer, "%lld.%02d亿", static_cast<long long>(r / 100'000'000),
                      static_cast<int>(r / 1'000'000 - (r / 100'000'000) * 100));
    }
    return (negative ? "-" : "") + std::string(buffer);
}
