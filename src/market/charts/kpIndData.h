#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The values of one bar for one indicator: up to four lines, each with a
// flag that says whether the server had a value (it marks a missing one
// with 999999999). isRise is the bar's own direction (volume indicator).
struct kpIndData {
    bool isRise = false;
    std::array<std::int64_t, 4> plInd{};
    std::array<std::int32_t, 4> nIsTechCorrect{};
};

// The indicator values of the bars, per indicator key ("MA", "VMA", "MACD",
// ...), one entry per bar in the order of the bars. The K-line chart owns
// it; the moving-average overlay and the pane pages read it.
using kpIndList = std::vector<kpIndData>;
using kpIndDictionary = std::map<std::string, kpIndList, std::less<>>;
