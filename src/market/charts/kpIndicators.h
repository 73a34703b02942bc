#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The indicators of the K-line chart, by id: 0 the moving averages over the
// candles, 1 to 10 the pane's indicators (pane index = id - 1).
struct kpIndicatorInfo {
    std::int32_t id;
    std::string_view key;   // key of the indicator dictionary
    std::string_view title; // pane button and picker ("" for the overlay)
    std::string_view set;   // information text of its record set
};

inline constexpr std::array<kpIndicatorInfo, 11> kpIndicatorTable{{
    {0, "MA", "", "USEMA"},
    {1, "VMA", "VMA", "AVOLMA"},
    {2, "MACD", "MACD", "USEMACD"},
    {3, "KDJ", "KDJ", "USEKDJ"},
    {4, "RSI", "RSI", "USERSI"},
    {5, "WR", "WR", "USEWR"},
    {6, "BOLL", "BOLL", "USEBOLL"},
    {7, "DMA", "DMA", "USEDMA"},
    {8, "AROON", "AROON", "USEAROON"},
    {9, "CCI", "CCI", "USECCI"},
    {10, "SAR", "SAR", "USESAR"},
}};

inline constexpr std::int32_t kpIndicatorPaneCount = 10;

// The title of a pane index (0 to 9), "" outside.
inline std::string_view kpIndicatorTitle(std::int32_t paneIndex) {
    if (paneIndex < 0 || paneIndex >= kpIndicatorPaneCount) return {};
    return kpIndicatorTable[std::size_t(paneIndex + 1)].title;
}

// The indicator whose record set carries this information text, or null.
inline const kpIndicatorInfo* kpIndicatorForSet(std::string_view info) {
    for (const auto& i : kpIndicatorTable)
        if (i.set == info) return &i;
    return nullptr;
}
