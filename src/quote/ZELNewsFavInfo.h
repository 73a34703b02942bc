#pragma once

#include "quote/ZELInfoDictionary.h"

#include <cstdint>
#include <memory>
#include <string>

class ZELTCRS;

// One article of the user's favourites.
class ZELNewsFavInfo {
public:
    std::string title;
    std::int32_t zixunid = 0; // the article id
    std::string zixuntime;
    std::string psummurize;

    static std::shared_ptr<ZELNewsFavInfo> make() { return std::make_shared<ZELNewsFavInfo>(); }

    // The current record of a favourites answer (columns of the same names).
    static ZELNewsFavInfo fromRecord(const ZELTCRS& set);
    // "title", "id", "Date", "sum", as for a news column entry.
    ZELInfoDictionary toDictionary() const;
    // The same keys read from the record when asked (ZELInfoRows).
    static const ZELInfoLayout& layout();
    static ZELNewsFavInfo fromDictionary(const ZELInfoDictionary& entry);
};
