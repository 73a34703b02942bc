/*
 * Moves a favourite article between a record, this object and a dictionary, and gives the layout
 * that maps the same dictionary keys straight to record columns.
 */
#include "quote/ZELNewsFavInfo.h"

#include "foundation/Text.h"
#include "kit/ZELTCRS.h"

ZELNewsFavInfo ZELNewsFavInfo::fromRecord(const ZELTCRS& set) {
    ZELNewsFavInfo info;
    info.title = set.toStringWithFieldName("title");
    info.zixunid = set.toIntWithFieldName("zixunid");
    info.zixuntime = set.toStringWithFieldName("zixuntime");
    info.psummurize = set.toStringWithFieldName("psummurize");
    return info;
}

ZELInfoDictionary ZELNewsFavInfo::toDictionary() const {
    ZELInfoDictionary entry;
    entry.set("title", title);
    // The dictionary holds text only, so the id goes in as decimal digits and fromDictionary()
    // parses it back: 42 becomes "42", then 42 again.
    entry.set("id", std::to_string(zixunid));
    entry.set("Date", zixuntime);
    entry.set("sum", psummurize);
    return entry;
}

ZELNewsFavInfo ZELNewsFavInfo::fromDictionary(const ZELInfoDictionary& entry) {
    ZELNewsFavInfo info;
    info.title = entry.text("title");
    info.zixunid = foundation::text::intValue(entry.text("id"));
    info.zixuntime = entry.text("Date");
    info.psummurize = entry.text("sum");
    return info;
}

// Built once on the first call and shared. A key or column renamed here must change in
// fromRecord() and toDictionary() too, or the two ways of reading differ.
const ZELInfoLayout& ZELNewsFavInfo::layout() {
    static const ZELInfoLayout keys = {
        {"title", "title", ZELInfoKey::Kind::Text},
        {"id", "zixunid", ZELInfoKey::Kind::Integer},
        {"Date", "zixuntime", ZELInfoKey::Kind::Text},
        {"sum", "psummurize", ZELInfoKey::Kind::Text},
    };
    return keys;
}
