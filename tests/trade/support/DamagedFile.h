#pragma once

// The ways a kept file is found damaged, as a table: what it then holds,
// made from what it held.

#include "foundation/Bytes.h"

#include <vector>

namespace tradetest {

struct FileDamage {
    const char* name;
    foundation::Bytes (*apply)(const foundation::Bytes& kept);
};

inline const std::vector<FileDamage>& fileDamages() {
    static const std::vector<FileDamage> damages = {
        {"a bit flipped",
         [](const foundation::Bytes& kept) {
             foundation::Bytes bytes = kept;
             if (!bytes.empty()) bytes[bytes.size() / 2] ^= 0x10;
             return bytes;
         }},
        {"cut short",
         [](const foundation::Bytes& kept) {
             return foundation::Bytes(kept.begin(), kept.begin() + std::ptrdiff_t(kept.size() / 2));
         }},
        {"empty", [](const foundation::Bytes&) { return foundation::Bytes(); }},
        {"other bytes", [](const foundation::Bytes& kept) { return foundation::Bytes(kept.size(), 0x5a); }},
    };
    return damages;
}

} // namespace tradetest
