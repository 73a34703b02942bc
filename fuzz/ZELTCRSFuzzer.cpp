// Splitting reply bodies into record sets and reading every field of every
// record of every set, by index and by name.
#include "kit/ZELTCRS.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto sets = ZELTCRS::buildMuTableTCRSWithData(std::vector<std::uint8_t>(data, data + size));
    if (!sets) return 0;
    for (auto& set : *sets) {
        (void)set->isError();
        (void)set->getError();
        if (!set->fetchFirst()) continue;
        do {
            for (int i = -1; i <= set->fieldCount() && i < 64; ++i) {
                const std::string name = set->getFieldNameAtIndex(i);
                (void)set->getFieldDescAtIndex(i);
                (void)set->fieldValueAtIndex(i);
                (void)set->toStringAtIndex(i);
                (void)set->toIntAtIndex(i);
                (void)set->toZELFloatAtIndex(i);
                (void)set->toStringWithFieldName(name);
                (void)set->toIntWithFieldName(name);
                (void)set->toZELFloatWithFieldName(name);
            }
        } while (set->fetchNext() && set->currentRecord() < 64);
    }
    return 0;
}
