/*
 * Converts one article marker between the current record, an object and a dictionary. The title
 * and the stock code change names on the way, "title" to "Zt" and "secucode" to "scode", while id,
 * date and time keep theirs.
 */
#include "quote/ZELXXLDInfo.h"

#include "foundation/Text.h"
#include "kit/ZELTCRS.h"

ZELXXLDInfo ZELXXLDInfo::fromRecord(const ZELTCRS& set) {
    ZELXXLDInfo info;
    info.title = set.toStringWithFieldName("title");
    info.newsID = set.toIntWithFieldName("id");
    info.date = set.toStringWithFieldName("date");
    info.time = set.toIntWithFieldName("time");
    info.secucode = set.toStringWithFieldName("secucode");
    return info;
}

ZELInfoDictionary ZELXXLDInfo::toDictionary() const {
    ZELInfoDictionary entry;
    entry.set("Zt", title);
    entry.set("id", std::to_string(newsID));
    entry.set("date", date);
    // The id and the time are integers in the object but decimal texts in the dictionary, so
    // fromDictionary parses both; the date is a text in each form and is passed on as it is.
    entry.set("time", std::to_string(time));
    entry.set("scode", secucode);
    return entry;
}

ZELXXLDInfo ZELXXLDInfo::fromDictionary(const ZELInfoDictionary& entry) {
    ZELXXLDInfo info;
    info.title = entry.text("Zt");
    info.newsID = foundation::text::intValue(entry.text("id"));
    info.date = entry.text("date");
    info.time = foundation::text::intValue(entry.text("time"));
    info.secucode = entry.text("scode");
    return info;
}

const ZELInfoLayout& ZELXXLDInfo::layout() {
    static const ZELInfoLayout keys = {
        {"Zt", "title", ZELInfoKey::Kind::Text},       {"id", "id", ZELInfoKey::Kind::Integer},
        {"date", "date", ZELInfoKey::Kind::Text},      {"time", "time", ZELInfoKey::Kind::Integer},
        {"scode", "secucode", ZELInfoKey::Kind::Text},
    };
    return keys;
}
