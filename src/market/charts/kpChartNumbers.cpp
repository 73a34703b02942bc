/*
 * Reads numeric cells of a record set as integers, or as decimals multiplied by a magnification
 * and cut to an integer. kpNumberColumn settles the column's type when constructed and its reads
 * branch on that: packed and small integer cells go through raw, the others through the set's
 * general conversions. Reads apply to the set's current record, so the caller moves the set first.
 */
#include "market/charts/kpChartNumbers.h"

#include "kit/ZELTCRS.h"

#include <cmath>
#include <cstdlib>
#include <string>

std::int64_t kpColumnInteger(const ZELTCRS& set, int column) {
    const auto cell = set.fieldValueAtIndex(column);
    if (!cell) return 0;
    struct Visitor {
        const ZELTCRS& set;
        int column;
        std::int64_t operator()(std::int8_t v) const { return v; }
        std::int64_t operator()(std::int16_t v) const { return v; }
        std::int64_t operator()(std::int32_t v) const { return v; }
        std::int64_t operator()(std::int64_t v) const { return v; }
        // Goes through the set's text, where strtoll stops at the decimal point: a text of 12.7
        // gives 12.
        std::int64_t operator()(float) const { return fromText(); }
        std::int64_t operator()(double) const { return fromText(); }
        std::int64_t operator()(const std::string& v) const { return std::strtoll(v.c_str(), nullptr, 10); }
        std::int64_t operator()(const std::vector<std::uint8_t>&) const { return 0; }
        std::int64_t fromText() const {
            const std::string text = set.toStringAtIndex(column);
            return std::strtoll(text.c_str(), nullptr, 10);
        }
    };
    return std::visit(Visitor{set, column}, *cell);
}

kpNumberColumn::kpNumberColumn(const ZELTCRS& set, int column) : column_(column) {
    if (auto field = set.fieldDescAtIndex(column)) type_ = field->fieldType();
    packed_ = type_ == ZELTCRSTypePacked || type_ == ZELTCRSTypePackedB;
    // A range test, so it relies on the order of the type constants.
    integral_ = type_ >= ZELTCRSTypeInt8 && type_ <= ZELTCRSTypeInt32;
    narrow_ = packed_ || integral_;
    if (narrow_) wire_ = set.wireInts(column);
}

std::int32_t kpNumberColumn::scaled(const ZELTCRS& set, std::int32_t magnification) const {
    if (column_ < 0) return 0; // no such column: no decimal
    // Packed 4102 has 4102 & 3 = 2 decimals and digits 1025, so 10.25; magnified by 100 it gives
    // 1025.
    if (packed_) return kpScaledDecimal(kpUnpack(raw(set)), magnification);
    // An integer's decimal has no places: the integer itself, read straight.
    if (integral_) return kpScaledDecimal(ZELFloat(raw(set), 0), magnification);
    return kpScaledDecimal(set.toZELFloatAtIndex(column_), magnification);
}

std::int64_t kpNumberColumn::integer(const ZELTCRS& set) const {
    if (column_ < 0) return 0;
    if (narrow_) return raw(set);
    return kpColumnInteger(set, column_);
}

kpNumberColumn::Both kpNumberColumn::both(const ZELTCRS& set, std::int32_t magnification) const {
    if (packed_) {
        // For the missing mark the integer stays 999999999 while the scaled value becomes 0.
        const std::int32_t packed = raw(set);
        return {packed, kpScaledDecimal(kpUnpack(packed), magnification)};
    }
    return {integer(set), scaled(set, magnification)};
}
