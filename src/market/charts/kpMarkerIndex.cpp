#include "market/charts/kpMarkerIndex.h"

void kpMarkerIndex::insert(std::uint64_t hash, std::uint32_t place) {
    // At most three quarters full: doubled when it would be more. The slots
    // of a marker's hash and its neighbours share a cache line.
    if (4 * (count_ + 1) > 3 * slots_.size()) {
        std::vector<std::uint64_t> larger(slots_.empty() ? 16 : 2 * slots_.size(), 0);
        for (const std::uint64_t slot : slots_)
            if (slot != 0) put(larger, slot);
        slots_.swap(larger);
    }
    put(slots_, std::uint64_t(std::uint32_t(hash)) << 32 | (std::uint64_t(place) + 1));
    ++count_;
}

void kpMarkerIndex::put(std::vector<std::uint64_t>& slots, std::uint64_t slot) {
    const std::size_t mask = slots.size() - 1;
    std::size_t i = std::uint32_t(slot >> 32) & mask;
    while (slots[i] != 0)
        i = (i + 1) & mask;
    slots[i] = slot;
}

void kpMarkerIndex::clear() {
    std::vector<std::uint64_t>().swap(slots_);
    count_ = 0;
}
