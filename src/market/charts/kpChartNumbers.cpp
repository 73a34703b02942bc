#include "market/charts/kpChartNumbers.h"

#include "kit/ZELTCRS.h"

#include <cmath>
#include <cstdlib>
#include <string>

float kpDecimalFloat(const ZELFloat& value) {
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

std::int32_t kpScaledDecimal(const std::optional<ZELFloat>& value, std::int32_t magnification) {
    if (!value) return 0;
    const float product = kpDecimalFloat(*value) * float(magnification);
    return std::isfinite(product) ? ZELClampToInt32(product) : 0;
}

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
