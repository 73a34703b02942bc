#pragma once

#include <cstdint>

// One point of the intraday chart: the minute as HHMM, its price and average
// price in the chart's price unit (price x magnification), its volume and
// its market value. Made from its fields in that order; they are laid out
// widest first, so that a minute takes 24 bytes (a minute per byte of a
// long answer is held as it is drawn).
struct kpMinute {
    kpMinute() = default;
    kpMinute(std::int16_t time, std::int32_t price, std::int32_t avePrice, std::int64_t volume,
             std::int32_t marketVal)
        : volume(volume), price(price), avePrice(avePrice), marketVal(marketVal), time(time) {}

    std::int64_t volume = 0;
    std::int32_t price = 0;
    std::int32_t avePrice = 0;
    std::int32_t marketVal = 0;
    std::int16_t time = 0;
};
static_assert(sizeof(kpMinute) == 24);
