#pragma once

#include <cstdint>

// One bar of the K-line chart: its date (yyyymmdd) and, for minute periods,
// its time (HHMM); prices in the chart's price unit; volume and amount as the
// server sends them.
struct kpDay {
    std::int32_t day = 0;
    std::int32_t time = 0;
    std::int32_t open = 0;
    std::int32_t high = 0;
    std::int32_t low = 0;
    std::int32_t close = 0;
    std::int32_t yestodayClose = 0;
    std::int64_t volume = 0;
    std::int64_t amount = 0;
};
