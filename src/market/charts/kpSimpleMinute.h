#pragma once

#include <cstdint>

// One point of the mini intraday chart: price and average price scaled by
// the magnification, as the chart draws them (32 bits: a point per byte of
// a long answer is held in at most 8 bytes, see kpSimpleMinutes).
struct kpSimpleMinute {
    std::int32_t ival_price = 0;
    std::int32_t ival_average_price = 0;
};
