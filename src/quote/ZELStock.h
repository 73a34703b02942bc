#pragma once

#include "foundation/Text.h"
#include "kit/ZELTCRS.h"
#include "quote/stockSelf.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One field of a quote row.
struct ZELField {
    std::string textId;
    std::optional<std::string> value;
    bool bsort = false;
    std::int32_t sortId = 0;
};

// One point of a mini intraday chart.
struct ZELSimplekmin {
    std::int32_t time = 0;
    std::int64_t priceValue = 0;
    std::int64_t avgPriceValue = 0;
    std::int32_t magnification = 0;
    std::int64_t closeValue = 0;
};

// One quote row: the answer's column descriptors (first row only), its
// fields and its mini intraday points.
class ZELStock {
public:
    std::optional<std::vector<std::shared_ptr<TCRSField>>> fieldDes;
    std::optional<std::vector<ZELField>> fields;
    std::optional<std::vector<ZELSimplekmin>> simplekmins;

    // The stock the row describes, or nothing without a code or a market.
    std::shared_ptr<stockSelf> toStockSelf() const;

    // First field with this exact name, or null.
    const ZELField* fieldNamed(const std::string& textId) const;
};

// The leading decimal integer of a text (foundation's reader; 0 without one,
// clamped to 32 bits).
inline std::int32_t ZELLeadingInt(const std::string& text) {
    return foundation::text::intValue(text);
}
