#pragma once

#include "quote/ZELInfoDictionary.h"

#include <cstdint>
#include <memory>
#include <string>

class ZELTCRS;

// One information-mine marker of a stock: an article that the intraday
// chart marks at its time.
class ZELXXLDInfo {
public:
    std::string title;
    std::int32_t newsID = 0;
    std::string date;
    std::int32_t time = 0;
    std::string secucode;

    static std::shared_ptr<ZELXXLDInfo> make() { return std::make_shared<ZELXXLDInfo>(); }

    // The current record of a "get xxld" set ("title", "id", "date", "time",
    // "secucode").
    static ZELXXLDInfo fromRecord(const ZELTCRS& set);
    // "Zt", "id", "date", "time", "scode".
    ZELInfoDictionary toDictionary() const;
    // The same keys read from the record when asked (ZELInfoRows).
    static const ZELInfoLayout& layout();
    static ZELXXLDInfo fromDictionary(const ZELInfoDictionary& entry);
};
