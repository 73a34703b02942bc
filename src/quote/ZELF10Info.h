#pragma once

#include "quote/ZELInfoDictionary.h"

#include <memory>
#include <string>

class ZELTCRS;

// One text block of an F10 company-data page.
class ZELF10Info {
public:
    std::string content;

    static std::shared_ptr<ZELF10Info> make() { return std::make_shared<ZELF10Info>(); }

    // The current record's "content".
    static ZELF10Info fromRecord(const ZELTCRS& set);
    // "nr".
    ZELInfoDictionary toDictionary() const;
    // The same keys read from the record when asked (ZELInfoRows).
    static const ZELInfoLayout& layout();
    static ZELF10Info fromDictionary(const ZELInfoDictionary& entry);
};
