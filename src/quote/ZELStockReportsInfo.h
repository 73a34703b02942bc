#pragma once

#include "quote/ZELInfoDictionary.h"

#include <cstdint>
#include <memory>
#include <string>

class ZELTCRS;

// One research report in a stock's report list: title, id, date, the
// issuing institution and its rating.
class ZELStockReportsInfo {
public:
    std::string title;
    std::int32_t pid = 0;
    std::string date;
    std::string source;
    std::string level;

    static std::shared_ptr<ZELStockReportsInfo> make() { return std::make_shared<ZELStockReportsInfo>(); }

    // The current record of a "get GongSiYanJiuSuLan" set ("title", "pid",
    // "pdate", "psource", "typj").
    static ZELStockReportsInfo fromRecord(const ZELTCRS& set);
    // "title", "id", "Date", "pjjg", "pj".
    ZELInfoDictionary toDictionary() const;
    // The same keys read from the record when asked (ZELInfoRows).
    static const ZELInfoLayout& layout();
    static ZELStockReportsInfo fromDictionary(const ZELInfoDictionary& entry);
};
