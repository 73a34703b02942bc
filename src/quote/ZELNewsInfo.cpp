/*
 * Moves a news column entry between a record, this object and a dictionary, and gives the layout
 * that maps the same dictionary keys straight to record columns.
 */
#include "quote/ZELNewsInfo.h"

#include "foundation/Text.h"
#include "kit/ZELTCRS.h"

ZELNewsInfo ZELNewsInfo::fromRecord(const ZELTCRS& set) {
    ZELNewsInfo info;
    info.title = set.toStringWithFieldName("title");
    info.pid = set.toIntWithFieldName("pid");
    info.date = set.toStringWithFieldName("pdate");
    info.digest = set.toStringWithFieldName("digest");
    // This is a count of the whole set, so each entry read from one answer holds the same number.
    info.total = set.rowsAffected();
    return info;
}

ZELInfoDictionary ZELNewsInfo::toDictionary() const {
    ZELInfoDictionary entry;
    entry.set("title", title);
    entry.set("id", std::to_string(pid));
    entry.set("Date", date);
    entry.set("sum", digest);
    return entry;
}

// total keeps its 0 here, since the dictionary has no key for it; the other four fields come back.
ZELNewsInfo ZELNewsInfo::fromDictionary(const ZELInfoDictionary& entry) {
    ZELNewsInfo info;
    info.title = entry.text("title");
    info.pid = foundation::text::intValue(entry.text("id"));
    info.date = entry.text("Date");
    info.digest = entry.text("sum");
    return info;
}

const ZELInfoLayout& ZELNewsInfo::layout() {
    static const ZELInfoLayout keys = {
        {"title", "title", ZELInfoKey::Kind::Text},
        {"id", "pid", ZELInfoKey::Kind::Integer},
        {"Date", "pdate", ZELInfoKey::Kind::Text},
        {"sum", "digest", ZELInfoKey::Kind::Text},
    };
    return keys;
}
