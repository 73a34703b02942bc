#pragma once

#include "market/charts/kpInd.h"

// The three moving averages drawn over the candles, their periods the first
// three values of the indicator parameter table.
class kpInd_MA : public kpInd {
public:
    kpInd_MA();

    // Also 0 for the first bar, which counts as without a value (so no
    // line starts from a false 0 there).
    std::int64_t getExpValue(std::int32_t bar, std::int32_t line) const override;
    std::int32_t getExpFirst(std::int32_t bar, std::int32_t line) const override;
};
