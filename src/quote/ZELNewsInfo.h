#pragma once

#include "quote/ZELInfoDictionary.h"

#include <cstdint>
#include <memory>
#include <string>

class ZELTCRS;

// One entry of a news column list.
class ZELNewsInfo {
public:
    std::string title;
    std::int32_t pid = 0; // the article id
    std::string date;
    std::string digest;
    std::int32_t total = 0; // entries in the answer; not carried into the dictionary

    static std::shared_ptr<ZELNewsInfo> make() { return std::make_shared<ZELNewsInfo>(); }

    // The current record of a news-column answer (columns "title", "pid",
    // "pdate", "digest"); `total` is the set's record count.
    static ZELNewsInfo fromRecord(const ZELTCRS& set);
    // "title", "id", "Date", "sum": what the news list screens read.
    ZELInfoDictionary toDictionary() const;
    // The same keys read from the record when asked (ZELInfoRows).
    static const ZELInfoLayout& layout();
    static ZELNewsInfo fromDictionary(const ZELInfoDictionary& entry);
};
