/*
 * Converts one entry of a report list between a record, an object and a dictionary. Three sets of
 * names meet here: the record's field "psource", for example, becomes the member source and then
 * the key "pjjg". The layout joins the outer two directly, without the object between.
 */
#include "quote/ZELStockReportsInfo.h"

#include "foundation/Text.h"
#include "kit/ZELTCRS.h"

ZELStockReportsInfo ZELStockReportsInfo::fromRecord(const ZELTCRS& set) {
    ZELStockReportsInfo info;
    info.title = set.toStringWithFieldName("title");
    info.pid = set.toIntWithFieldName("pid");
    info.date = set.toStringWithFieldName("pdate");
    info.source = set.toStringWithFieldName("psource");
    info.level = set.toStringWithFieldName("typj");
    return info;
}

ZELInfoDictionary ZELStockReportsInfo::toDictionary() const {
    ZELInfoDictionary entry;
    entry.set("title", title);
    // The member pid is an integer here but leaves as text under "id"; fromDictionary must parse
    // that same key to restore it.
    entry.set("id", std::to_string(pid));
    entry.set("Date", date);
    entry.set("pjjg", source);
    entry.set("pj", level);
    return entry;
}

ZELStockReportsInfo ZELStockReportsInfo::fromDictionary(const ZELInfoDictionary& entry) {
    ZELStockReportsInfo info;
    info.title = entry.text("title");
    info.pid = foundation::text::intValue(entry.text("id"));
    info.date = entry.text("Date");
    info.source = entry.text("pjjg");
    info.level = entry.text("pj");
    return info;
}

const ZELInfoLayout& ZELStockReportsInfo::layout() {
    static const ZELInfoLayout keys = {
        {"title", "title", ZELInfoKey::Kind::Text}, {"id", "pid", ZELInfoKey::Kind::Integer},
        {"Date", "pdate", ZELInfoKey::Kind::Text},  {"pjjg", "psource", ZELInfoKey::Kind::Text},
        {"pj", "typj", ZELInfoKey::Kind::Text},
    };
    return keys;
}
