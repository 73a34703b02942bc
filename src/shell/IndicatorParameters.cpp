/*
 * Supplies the chart indicators' parameters: a constant set of defaults and one shared table that
 * starts as their copy and may be changed until it is reset.
 */
#include "shell/IndicatorParameters.h"

const IndicatorParameters& DefaultIndicatorParameters() {
    static const IndicatorParameters defaults = [] {
        IndicatorParameters t{};
        const std::int16_t values[] = {5,  10, 30, 60, // moving averages (the fourth unused)
                                       5,  10, 20,     // volume averages
                                       12, 26, 9,      // MACD
                                       9,  3,  3,      // KDJ
                                       6,  12, 24,     // RSI
                                       10, 6,          // WR
                                       20, 2,          // BOLL
                                       10, 50, 10,     // DMA
                                       25,             // AROON
                                       14,             // CCI
                                       10, 2,  20};    // SAR
        // Positions carry the meaning: MACD starts at index 7 and KDJ at 10, so inserting a value
        // shifts all later ones. Entries beyond the list stay 0.
        for (std::size_t i = 0; i < std::size(values); ++i)
            t[i] = values[i];
        return t;
    }();
    return defaults;
}

IndicatorParameters& IndicatorParameterTable() {
    static IndicatorParameters table = DefaultIndicatorParameters();
    return table;
}

void ResetIndicatorParameters() {
    // Overwrites the table in place, so references to it stay valid.
    IndicatorParameterTable() = DefaultIndicatorParameters();
}
