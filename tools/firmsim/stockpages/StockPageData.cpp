/*
 * Reads request values for the stock pages: numbers held to the int range, and wire codes split at
 * the last dot into code and market for the demo lookup.
 */
#include "firmsim/stockpages/StockPageData.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace firmsim::stockpages {

int toInt(const std::string& text, int fallback) {
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str()) return fallback;
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

const demo::Security* byWireCode(const std::string& text) {
    const auto dot = text.rfind('.');
    if (dot == std::string::npos) return nullptr;
    std::string code = text.substr(0, dot);
    const int market = toInt(text.substr(dot + 1));
    // Sectors travel with "BK" but are stored without it: "BK1234.99" looks up "1234" in market
    // 99.
    if (market == 99 && code.rfind("BK", 0) == 0) code = code.substr(2);
    return demo::find(code, market);
}

} // namespace firmsim::stockpages
