#pragma once

#include "quote/ZELInfoDictionary.h"

#include <memory>
#include <string>

class ZELTCRS;

// One news headline of a stock; its id is a text.
class ZELStockNewsInfo {
public:
    std::string title;
    std::string pid;

    static std::shared_ptr<ZELStockNewsInfo> make() { return std::make_shared<ZELStockNewsInfo>(); }

    // The current record's "ptitle" and "pid".
    static ZELStockNewsInfo fromRecord(const ZELTCRS& set);
    // "Zt", "Guid".
    ZELInfoDictionary toDictionary() const;
    // The same keys read from the record when asked (ZELInfoRows).
    static const ZELInfoLayout& layout();
    static ZELStockNewsInfo fromDictionary(const ZELInfoDictionary& entry);
};
