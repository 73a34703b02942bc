/*
 * Stores a number as an integer nValue with a unit nUnit, which toString reads as the count of
 * decimal places and toMoney also as a Chinese magnitude suffix. The factories unpack or scale raw
 * integers into that pair, comparisons go through the decimal text to float, and the arithmetic
 * works on nValue directly.
 */
#include "kit/ZELFloat.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

// Limits are tested before the cast, because converting an out-of-range double to an integer is
// undefined.
std::int32_t ZELClampToInt32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (value <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return std::int32_t(value);
}

std::int64_t ZELClampToInt64(double value) {
    if (std::isnan(value)) return 0;
    // As a double this constant rounds up to 2^63, so >= catches the first value that does not
    // fit.
    if (value >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (value <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return std::int64_t(value);
}

std::optional<ZELFloat> ZELFloat::floatWithLong(std::int32_t packed) {
    if (packed > 999999998) return std::nullopt;
    // The remainder by 4 is the unit: 4102 gives unit 2 and value 1025, read as 10.25. C++
    // remainders follow the dividend's sign, so -3 is lifted to unit 1 and gives value -1.
    std::int32_t unit = packed % 4;
    if (unit < 0) unit += 4;
    return ZELFloat(std::int32_t((std::int64_t(packed) - unit) / 4), unit);
}

ZELFloat ZELFloat::floatWithInt8(std::int64_t count) {
    if (count < 0) return ZELFloat(std::int32_t(std::uint32_t(std::uint64_t(count))), 0);
    if (count <= 99999) return ZELFloat(std::int32_t(count), 0);
    // 123456 becomes 12.3 with unit 1 (123.456 rounds to 123); in the next case 250000000 becomes
    // 2.50 with unit 2.
    if (count <= 99999999) return ZELFloat(ZELClampToInt32(std::round(double(count) * 10 / 10000)), 1);
    return ZELFloat(ZELClampToInt32(std::round(double(count) * 100 / 100000000)), 2);
}

std::string ZELFloat::toString() const {
    if (nUnit <= 0) return std::to_string(nValue);
    const bool negative = nValue < 0;
    std::string digits = std::to_string(negative ? -std::int64_t(nValue) : std::int64_t(nValue));
    std::string text = negative ? "-" : "";
    const std::size_t unit = std::size_t(nUnit);
    if (digits.size() > unit) {
        text += digits.substr(0, digits.size() - unit);
        text += '.';
        text += digits.substr(digits.size() - unit);
    } else {
        text += "0.";
        // Value 5 with unit 2 gets one padding zero and reads 0.05.
        text.append(unit - digits.size(), '0');
        text += digits;
    }
    return text;
}

float ZELFloat::toFloat() const {
    const std::string text = toString();
    float value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::string ZELFloat::toMoney() const {
    switch (nUnit) {
    case 1:
        return toString() + "万";
    case 2:
        return toString() + "亿";
    case 3:
        return toString() + "万亿";
    case 4:
        return toString() + "亿亿";
    default:
        return toString();
    }
}

std::int32_t ZELFloat::unitReal() const {
    if (nUnit < 1 || nUnit > 7) return 1;
    std::int32_t real = 1;
    for (int i = 0; i < nUnit; ++i)
        real *= 10;
    return real;
}

int ZELFloat::compareWithFloat(const ZELFloat& other) const {
    // Floats hold about seven digits, so 16777217 and 16777216 with unit 0 compare as equal.
    const float a = toFloat(), b = other.toFloat();
    return a > b ? 1 : a < b ? -1 : 0;
}

ZELFloat ZELFloat::minFloatWithFloat(const ZELFloat& a, const ZELFloat& b) {
    return a.compareWithFloat(b) > 0 ? b : a;
}

ZELFloat ZELFloat::maxFloatWithFloat(const ZELFloat& a, const ZELFloat& b) {
    return a.compareWithFloat(b) < 0 ? b : a;
}

ZELFloat ZELFloat::absFloat() const {
    return ZELFloat(std::int32_t(std::uint32_t(std::llabs(std::int64_t(nValue)))), nUnit);
}

ZELFloat ZELFloat::floatWithAddFloat(const std::optional<ZELFloat>& other) const {
    if (!other) return *this;
    // Units are not converted, so both operands must share one: 150 and 25 with unit 2 give 175,
    // or 1.75.
    return ZELFloat(std::int32_t(std::uint32_t(std::int64_t(nValue) + other->nValue)), nUnit);
}

ZELFloat ZELFloat::floatWithSubFloat(const std::optional<ZELFloat>& other) const {
    if (!other) return *this;
    return ZELFloat(std::int32_t(std::uint32_t(std::int64_t(nValue) - other->nValue)), nUnit);
}

ZELFloat ZELFloat::floatWithMulFloat(const std::optional<ZELFloat>& other) const {
    if (!other) return *this;
    // Dividing by this unit's power of ten removes the doubled scale: 150 times 200 with unit 2 is
    // 30000, then 300, or 3.00. The division cuts toward zero.
    const std::int64_t product = std::int64_t(nValue) * other->nValue / unitReal();
    return ZELFloat(std::int32_t(std::uint32_t(std::uint64_t(product))), nUnit);
}

ZELFloat ZELFloat::floatWithDivFloat(const std::optional<ZELFloat>& other) const {
    if (!other) return *this;
    const std::int32_t unit = std::int32_t(std::uint32_t(std::int64_t(other->nUnit) - nUnit));
    if (other->nValue == 0) return ZELFloat(0, unit);
    const std::int64_t quotient = std::int64_t(nValue) / other->nValue;
    return ZELFloat(std::int32_t(std::uint32_t(std::uint64_t(quotient))), unit);
}

ZELFloat ZELFloat::floatWithPercent(float f) const {
    // f is a plain factor: 199 with 0.5 gives 99.5, which the clamp cuts to 99.
    const float product = float(nValue) * f;
    return ZELFloat(ZELClampToInt32(product), nUnit);
}
