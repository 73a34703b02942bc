/*
 * Carries one headline from the current record into an object, and between the object and a keyed
 * dictionary. The layout pairs the dictionary keys with the record's field names, so a key changed
 * in one method must change in all three.
 */
#include "quote/ZELStockNewsInfo.h"

#include "kit/ZELTCRS.h"

ZELStockNewsInfo ZELStockNewsInfo::fromRecord(const ZELTCRS& set) {
    ZELStockNewsInfo info;
    info.title = set.toStringWithFieldName("ptitle");
    info.pid = set.toStringWithFieldName("pid");
    return info;
}

ZELInfoDictionary ZELStockNewsInfo::toDictionary() const {
    ZELInfoDictionary entry;
    entry.set("Zt", title);
    entry.set("Guid", pid);
    return entry;
}

ZELStockNewsInfo ZELStockNewsInfo::fromDictionary(const ZELInfoDictionary& entry) {
    ZELStockNewsInfo info;
    info.title = entry.text("Zt");
    info.pid = entry.text("Guid");
    return info;
}

const ZELInfoLayout& ZELStockNewsInfo::layout() {
    static const ZELInfoLayout keys = {
        {"Zt", "ptitle", ZELInfoKey::Kind::Text},
        {"Guid", "pid", ZELInfoKey::Kind::Text},
    };
    return keys;
}
