#pragma once

#include "quote/ZELInfoDictionary.h"

#include <cstdint>
#include <memory>
#include <string>

class ZELTCRS;

// The diagnosis scores of a stock: the total, and the fundamental,
// technical and institutional scores as texts.
class ZELStockZhenduanDeFen {
public:
    std::int32_t zhdf = 0;
    std::string jbmdf;
    std::string jsmdf;
    std::string jgrtddf;

    static std::shared_ptr<ZELStockZhenduanDeFen> make() { return std::make_shared<ZELStockZhenduanDeFen>(); }

    // The current record of a "get GeGuZhenDuanDeFen" set.
    static ZELStockZhenduanDeFen fromRecord(const ZELTCRS& set);
    // "z", "jb", "js", "jg".
    ZELInfoDictionary toDictionary() const;
    // The same keys read from the record when asked (ZELInfoRows).
    static const ZELInfoLayout& layout();
    static ZELStockZhenduanDeFen fromDictionary(const ZELInfoDictionary& entry);
};
