/*
 * Carries one picture and its market data from a record to a dictionary and back, deriving the
 * picture's group on the way. The dictionary holds the group but neither zqlx nor cxlx, so those
 * two are empty after a round trip.
 */
#include "quote/ZELStockZhenduanInfo.h"

#include "foundation/Text.h"
#include "kit/ZELTCRS.h"

#include <variant>

// Both ranges include their ends: "10203" gives 1, "10301" gives 2, and "10204" falls between them
// and gives 0.
std::int32_t ZELStockZhenduanInfo::typeOfKind(const std::string& cxlx) {
    const int kind = foundation::text::intValue(cxlx);
    if (kind >= 10201 && kind <= 10203) return 1;
    if (kind >= 10301 && kind <= 10303) return 2;
    return 0;
}

ZELStockZhenduanInfo ZELStockZhenduanInfo::fromRecord(const ZELTCRS& set) {
    ZELStockZhenduanInfo info;
    info.gpdm = set.toStringWithFieldName("GPDM");
    info.zqlx = set.toStringWithFieldName("ZQLX");
    info.sclx = set.toStringWithFieldName("SCLX");
    info.cxlx = set.toStringWithFieldName("CXLX");
    info.tpgs = set.toStringWithFieldName("TPGS");
    // The picture is copied only when the cell exists and holds bytes; with any other content tpnr
    // stays absent.
    if (auto cell = set.fieldValueWithName("TPNR")) {
        if (auto* bytes = std::get_if<std::vector<std::uint8_t>>(&*cell)) info.tpnr = *bytes;
    }
    // Needs cxlx, so it must come after that field is read.
    info.type = typeOfKind(info.cxlx);
    return info;
}

ZELInfoDictionary ZELStockZhenduanInfo::toDictionary() const {
    ZELInfoDictionary entry;
    entry.set("scode", gpdm);
    entry.set("markettype", sclx);
    entry.set("imgtype", tpgs);
    if (tpnr) entry.setBytes("imgdata", *tpnr);
    entry.set("itype", std::to_string(type));
    return entry;
}

ZELStockZhenduanInfo ZELStockZhenduanInfo::fromDictionary(const ZELInfoDictionary& entry) {
    ZELStockZhenduanInfo info;
    info.gpdm = entry.text("scode");
    info.sclx = entry.text("markettype");
    info.tpgs = entry.text("imgtype");
    info.tpnr = entry.bytes("imgdata");
    // Taken as stored, since cxlx is not in the dictionary to derive it from again.
    info.type = foundation::text::intValue(entry.text("itype"));
    return info;
}

const ZELInfoLayout& ZELStockZhenduanInfo::layout() {
    // The last entry passes the raw CXLX text through typeOfKind, so "10302" reads as "2", just as
    // toDictionary would give it.
    static const ZELInfoLayout keys = {
        {"scode", "GPDM", ZELInfoKey::Kind::Text},
        {"markettype", "SCLX", ZELInfoKey::Kind::Text},
        {"imgtype", "TPGS", ZELInfoKey::Kind::Text},
        {"imgdata", "TPNR", ZELInfoKey::Kind::Block},
        {"itype", "CXLX", ZELInfoKey::Kind::Text,
         [](const std::string& cxlx) { return std::to_string(typeOfKind(cxlx)); }},
    };
    return keys;
}
