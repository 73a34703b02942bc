/*
 * Moves a stock's scores between the current record, an object and a dictionary with short keys.
 * Only the total is an integer; the other three stay texts throughout, so a score such as "7.50"
 * keeps its digits on the way through.
 */
#include "quote/ZELStockZhenduanDeFen.h"

#include "foundation/Text.h"
#include "kit/ZELTCRS.h"

ZELStockZhenduanDeFen ZELStockZhenduanDeFen::fromRecord(const ZELTCRS& set) {
    ZELStockZhenduanDeFen info;
    info.zhdf = set.toIntWithFieldName("zhdf");
    info.jbmdf = set.toStringWithFieldName("jbmdf");
    info.jsmdf = set.toStringWithFieldName("jsmdf");
    info.jgrtddf = set.toStringWithFieldName("jgrtddf");
    return info;
}

ZELInfoDictionary ZELStockZhenduanDeFen::toDictionary() const {
    ZELInfoDictionary entry;
    entry.set("z", std::to_string(zhdf));
    entry.set("jb", jbmdf);
    entry.set("js", jsmdf);
    entry.set("jg", jgrtddf);
    return entry;
}

ZELStockZhenduanDeFen ZELStockZhenduanDeFen::fromDictionary(const ZELInfoDictionary& entry) {
    ZELStockZhenduanDeFen info;
    info.zhdf = foundation::text::intValue(entry.text("z"));
    info.jbmdf = entry.text("jb");
    info.jsmdf = entry.text("js");
    info.jgrtddf = entry.text("jg");
    return info;
}

const ZELInfoLayout& ZELStockZhenduanDeFen::layout() {
    // The kinds follow the members: Integer for the total that fromRecord reads as a number, Text
    // for the three it reads as strings.
    static const ZELInfoLayout keys = {
        {"z", "zhdf", ZELInfoKey::Kind::Integer},
        {"jb", "jbmdf", ZELInfoKey::Kind::Text},
        {"js", "jsmdf", ZELInfoKey::Kind::Text},
        {"jg", "jgrtddf", ZELInfoKey::Kind::Text},
    };
    return keys;
}
