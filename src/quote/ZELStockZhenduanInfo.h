#pragma once

#include "quote/ZELInfoDictionary.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZELTCRS;

// One picture of a stock's diagnosis page: the stock code, security and
// market kinds, the picture's kind, its format and its bytes.
class ZELStockZhenduanInfo {
public:
    std::string gpdm;
    std::string zqlx;
    std::string sclx;
    std::string cxlx;
    std::string tpgs;
    std::optional<std::vector<std::uint8_t>> tpnr; // absent when the record has no picture
    std::int32_t type = 0;                         // 1 for kinds 10201..10203, 2 for 10301..10303, else 0

    static std::shared_ptr<ZELStockZhenduanInfo> make() { return std::make_shared<ZELStockZhenduanInfo>(); }

    // The picture group of a kind ("CXLX" read as a number).
    static std::int32_t typeOfKind(const std::string& cxlx);

    // The current record of a "get GeGuZhenDuan" set ("GPDM", "ZQLX",
    // "SCLX", "CXLX", "TPGS", "TPNR").
    static ZELStockZhenduanInfo fromRecord(const ZELTCRS& set);
    // "scode", "markettype", "imgtype", "imgdata" (only with a picture), "itype".
    ZELInfoDictionary toDictionary() const;
    // The same keys read from the record when asked (ZELInfoRows).
    static const ZELInfoLayout& layout();
    static ZELStockZhenduanInfo fromDictionary(const ZELInfoDictionary& entry);
};
