/*
 * Converts an F10 text between record, dictionary and object. The key "nr" must stay the same in
 * toDictionary, fromDictionary and layout, or entries read from a record set would differ from
 * built ones.
 */
#include "quote/ZELF10Info.h"

#include "kit/ZELTCRS.h"

ZELF10Info ZELF10Info::fromRecord(const ZELTCRS& set) {
    ZELF10Info info;
    info.content = set.toStringWithFieldName("content");
    return info;
}

ZELInfoDictionary ZELF10Info::toDictionary() const {
    ZELInfoDictionary entry;
    entry.set("nr", content);
    return entry;
}

ZELF10Info ZELF10Info::fromDictionary(const ZELInfoDictionary& entry) {
    ZELF10Info info;
    info.content = entry.text("nr");
    return info;
}

const ZELInfoLayout& ZELF10Info::layout() {
    static const ZELInfoLayout keys = {
        {"nr", "content", ZELInfoKey::Kind::Text},
    };
    return keys;
}
