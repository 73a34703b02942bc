/*
 * Carries one answer number from the record set to a dictionary as decimal text and back, under a
 * key the caller chooses.
 */
#include "quote/ZELNewsErInt.h"

#include "foundation/Text.h"
#include "kit/ZELTCRS.h"

ZELNewsErInt ZELNewsErInt::fromRecord(const ZELTCRS& set) {
    ZELNewsErInt info;
    info.erInt = set.toIntWithFieldName("ER_Int");
    return info;
}

ZELInfoDictionary ZELNewsErInt::toDictionary(const std::string& key) const {
    ZELInfoDictionary entry;
    entry.set(key, std::to_string(erInt));
    return entry;
}

ZELNewsErInt ZELNewsErInt::fromDictionary(const ZELInfoDictionary& entry, const std::string& key) {
    ZELNewsErInt info;
    info.erInt = foundation::text::intValue(entry.text(key));
    return info;
}

// Built anew on each call because the key varies, so no static copy can serve.
ZELInfoLayout ZELNewsErInt::layout(const std::string& key) {
    return {{key, "ER_Int", ZELInfoKey::Kind::Integer}};
}
