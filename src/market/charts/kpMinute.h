#pragma once

#include <cstdint>

// One point of the intraday chart: the minute as HHMM, its price and average
// price in the chart's price unit (price x magnification) and its volume.
struct kpMinute {
    std::int16_t time = 0;
    std::int32_t price = 0;
    std::int32_t avePrice = 0;
    std::int64_t volume = 0;
    std::int32_t marketVal = 0;
};
