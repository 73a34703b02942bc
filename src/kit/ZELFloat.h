#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The protocol's fixed-point decimal: nValue / 10^nUnit. Every operation
// answers a new value; none aligns the units of its operands.
class ZELFloat {
public:
    ZELFloat() = default;
    ZELFloat(std::int32_t value, std::int32_t unit) : nValue(value), nUnit(unit) {}

    static ZELFloat floatWithValue(std::int32_t value, std::int32_t unit) { return ZELFloat(value, unit); }
    // Packed form p = nValue * 4 + nUnit (nUnit 0 to 3); nothing above 999999998.
    static std::optional<ZELFloat> floatWithLong(std::int32_t packed);
    // Scaled form of a 64-bit count: as is up to 99999, in units of ten
    // thousand with one decimal up to 99999999, else in units of a hundred
    // million with two decimals; negative counts keep their low 32 bits.
    static ZELFloat floatWithInt8(std::int64_t count);
    static ZELFloat floatWithZELFloat(const ZELFloat& other) { return other; }

    std::int32_t value() const { return nValue; }
    void setValue(std::int32_t value) { nValue = value; }
    std::int32_t unit() const { return nUnit; }
    void setUnit(std::int32_t unit) { nUnit = unit; }

    // "123.45", "0.005", "-0.005", "7"; a unit of 0 or less writes the integer.
    std::string toString() const;
    float toFloat() const;
    // toString followed by 万, 亿, 万亿 or 亿亿 for units 1 to 4.
    std::string toMoney() const;
    // 10^nUnit for units 1 to 7, else 1.
    std::int32_t unitReal() const;

    // 1, -1 or 0 by the toFloat values.
    int compareWithFloat(const ZELFloat& other) const;
    static ZELFloat minFloatWithFloat(const ZELFloat& a, const ZELFloat& b);
    static ZELFloat maxFloatWithFloat(const ZELFloat& a, const ZELFloat& b);

    ZELFloat absFloat() const;
    // An absent operand gives a copy.
    ZELFloat floatWithAddFloat(const std::optional<ZELFloat>& other) const;
    ZELFloat floatWithSubFloat(const std::optional<ZELFloat>& other) const;
    // (nValue * other) / unitReal, cut toward zero, with this unit. The
    // product is formed in 64 bits; the result keeps its low 32 bits.
    ZELFloat floatWithMulFloat(const std::optional<ZELFloat>& other) const;
    // nValue / other, cut toward zero, unit = other's unit - this unit. A zero
    // divisor gives a value of 0.
    ZELFloat floatWithDivFloat(const std::optional<ZELFloat>& other) const;
    // nValue * f in single precision, cut toward zero, with this unit.
    ZELFloat floatWithPercent(float f) const;

    bool operator==(const ZELFloat&) const = default;

private:
    std::int32_t nValue = 0;
    std::int32_t nUnit = 0;
};

// A float or double cut toward zero to an int32, saturating at the range's
// ends (NaN gives 0).
std::int32_t ZELClampToInt32(double value);
std::int64_t ZELClampToInt64(double value);
