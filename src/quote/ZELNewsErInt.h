#pragma once

#include "quote/ZELInfoDictionary.h"

#include <cstdint>
#include <memory>
#include <string>

class ZELTCRS;

// The number that a news score or a favourite change answers with.
class ZELNewsErInt {
public:
    std::int32_t erInt = 0;

    static std::shared_ptr<ZELNewsErInt> make() { return std::make_shared<ZELNewsErInt>(); }

    // The current record's "ER_Int".
    static ZELNewsErInt fromRecord(const ZELTCRS& set);
    // The number under the answer's own key: "fkey" (favourite added),
    // "dkey" (favourite removed) or "skey" (score).
    ZELInfoDictionary toDictionary(const std::string& key) const;
    // The same key read from the record when asked (ZELInfoRows).
    static ZELInfoLayout layout(const std::string& key);
    static ZELNewsErInt fromDictionary(const ZELInfoDictionary& entry, const std::string& key);
};
