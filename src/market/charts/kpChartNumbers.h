#pragma once

#include "kit/ZELFloat.h"
#include "kit/ZELTCRS.h"

#include <cstdint>
#include <optional>

// How the charts read the numbers of their record sets, fast enough for a
// refresh of every bar and indicator.

// The server's mark for a value it does not have.
inline constexpr std::int64_t kpMissingValue = 999999999;

// The decimal as a single float: the same value as ZELFloat::toFloat (the
// float nearest the decimal), without going through its text.
inline float kpDecimalFloat(const ZELFloat& value) {
    static constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f};
    const std::int32_t v = value.value();
    const std::int32_t unit = value.unit();
    // Both operands are exact floats, and the division rounds once to the
    // nearest float: the correctly rounded decimal, as parsing its text gives.
    if (v > -(1 << 24) && v < (1 << 24)) {
        if (unit <= 0) return float(v);
        if (unit <= 7) return float(v) / kPowers[unit];
    }
    return value.toFloat();
}

// The single-precision product of the magnification and the decimal, cut
// toward zero; 0 for no decimal.
inline std::int32_t kpScaledDecimal(const std::optional<ZELFloat>& value, std::int32_t magnification) {
    if (!value) return 0;
    const float product = kpDecimalFloat(*value) * float(magnification);
    // Inside the range the cut is exact; outside (and NaN) the clamp decides.
    if (product > -2147483520.0f && product < 2147483520.0f) return std::int32_t(product);
    return product != product ? 0 : ZELClampToInt32(product);
}
// The 64-bit integer of a column's text in the current record (a packed
// decimal reads as its packed integer; 0 for a text without a number).
std::int64_t kpColumnInteger(const ZELTCRS& set, int column);

// One numeric column of a set, its type looked up once: reads the current
// record's value the way the functions above do, straight from the record
// for the integer types of up to 32 bits and the packed types.
class kpNumberColumn {
public:
    kpNumberColumn(const ZELTCRS& set, int column);
    int index() const { return column_; }
    std::int32_t scaled(const ZELTCRS& set, std::int32_t magnification) const;
    std::int64_t integer(const ZELTCRS& set) const;
    // Both at once (one read of the record for the packed types).
    struct Both {
        std::int64_t integer;
        std::int32_t scaled;
    };
    Both both(const ZELTCRS& set, std::int32_t magnification) const;

private:
    int column_;
    std::int32_t type_ = 0;
    bool packed_ = false;
    bool integral_ = false; // an integer of 8 to 32 bits
    bool narrow_ = false;   // fits 32 bits
    // The column in the body, while the set's records are the body's.
    std::optional<ZELTCRS::WireInts> wire_;
    // The cell's integer in the current record, as toIntAtIndex reads it.
    std::int32_t raw(const ZELTCRS& set) const {
        return wire_ ? wire_->at(set.currentRecord()) : set.toIntAtIndex(column_);
    }
};

// The decimal of a packed value (digits x 4 + decimals); none above
// 999999998 (the server's missing mark).
inline std::optional<ZELFloat> kpUnpack(std::int32_t packed) {
    if (packed > 999999998) return std::nullopt;
    const std::int32_t unit = packed & 3;
    return ZELFloat((packed - unit) >> 2, unit);
}
