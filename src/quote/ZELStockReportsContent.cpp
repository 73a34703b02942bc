/*
 * Fills an article with its vote counts from the current record and converts it to and from a
 * dictionary of texts. The layout describes the same keys straight from record fields, so its
 * pairs must agree with what fromRecord and toDictionary produce together.
 */
#include "quote/ZELStockReportsContent.h"

#include "foundation/Text.h"
#include "kit/ZELTCRS.h"

ZELStockReportsContent ZELStockReportsContent::fromRecord(const ZELTCRS& set) {
    ZELStockReportsContent info;
    info.title = set.toStringWithFieldName("ptitle");
    info.content = set.toStringWithFieldName("psummurize");
    info.vgood = set.toIntWithFieldName("vgood");
    info.good = set.toIntWithFieldName("good");
    info.yiban = set.toIntWithFieldName("yiban");
    info.nogood = set.toIntWithFieldName("nogood");
    info.isSc = set.toIntWithFieldName("isSc");
    return info;
}

ZELInfoDictionary ZELStockReportsContent::toDictionary() const {
    ZELInfoDictionary entry;
    entry.set("title", title);
    entry.set("Content", content);
    // Numbers travel as decimal text: a count of 12 is stored as "12", and fromDictionary parses
    // it back to 12.
    entry.set("vgood", std::to_string(vgood));
    entry.set("good", std::to_string(good));
    entry.set("yiban", std::to_string(yiban));
    entry.set("nogood", std::to_string(nogood));
    // The one number whose key differs from its field: isSc goes out as "flag", and both
    // fromDictionary and the layout rely on that name.
    entry.set("flag", std::to_string(isSc));
    return entry;
}

ZELStockReportsContent ZELStockReportsContent::fromDictionary(const ZELInfoDictionary& entry) {
    using foundation::text::intValue;
    ZELStockReportsContent info;
    info.title = entry.text("title");
    info.content = entry.text("Content");
    info.vgood = intValue(entry.text("vgood"));
    info.good = intValue(entry.text("good"));
    info.yiban = intValue(entry.text("yiban"));
    info.nogood = intValue(entry.text("nogood"));
    info.isSc = intValue(entry.text("flag"));
    return info;
}

const ZELInfoLayout& ZELStockReportsContent::layout() {
    // Built once, on the first call, and shared by reference afterwards, so callers must not
    // expect a copy of their own.
    static const ZELInfoLayout keys = {
        {"title", "ptitle", ZELInfoKey::Kind::Text},   {"Content", "psummurize", ZELInfoKey::Kind::Text},
        {"vgood", "vgood", ZELInfoKey::Kind::Integer}, {"good", "good", ZELInfoKey::Kind::Integer},
        {"yiban", "yiban", ZELInfoKey::Kind::Integer}, {"nogood", "nogood", ZELInfoKey::Kind::Integer},
        {"flag", "isSc", ZELInfoKey::Kind::Integer},
    };
    return keys;
}
