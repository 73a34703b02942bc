#pragma once

#include <cstdint>

// One point of the mini intraday chart: price and average price scaled by
// the magnification.
struct kpSimpleMinute {
    std::int64_t ival_price = 0;
    std::int64_t ival_average_price = 0;
};
