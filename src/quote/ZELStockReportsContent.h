#pragma once

#include "quote/ZELInfoDictionary.h"

#include <cstdint>
#include <memory>
#include <string>

class ZELTCRS;

// The text of a research report or news article with its readers' votes
// (very good, good, fair, poor) and whether the user keeps it.
class ZELStockReportsContent {
public:
    std::string title;
    std::string content;
    std::int32_t vgood = 0;
    std::int32_t good = 0;
    std::int32_t yiban = 0;
    std::int32_t nogood = 0;
    std::int32_t isSc = 0;

    static std::shared_ptr<ZELStockReportsContent> make() {
        return std::make_shared<ZELStockReportsContent>();
    }

    // The current record ("ptitle", "psummurize" and the five numbers under
    // their own names).
    static ZELStockReportsContent fromRecord(const ZELTCRS& set);
    // "title", "Content", "vgood", "good", "yiban", "nogood", "flag".
    ZELInfoDictionary toDictionary() const;
    // The same keys read from the record when asked (ZELInfoRows).
    static const ZELInfoLayout& layout();
    static ZELStockReportsContent fromDictionary(const ZELInfoDictionary& entry);
};
