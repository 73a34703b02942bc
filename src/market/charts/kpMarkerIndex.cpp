/*
 * An open-addressing hash index with linear probing over one array of 64-bit slots. A slot holds
 * the low 32 bits of the hash above place + 1, so 0 means free. The slot count stays a power of
 * two, which lets put mask the hash instead of dividing.
 */
#include "market/charts/kpMarkerIndex.h"

#include <algorithm>

// At most three quarters full: the slots of a marker's hash and its
// neighbours share a cache line.
void kpMarkerIndex::insert(std::uint64_t hash, std::uint32_t place) {
    // With 16 slots, the 13th marker gives 52 > 48 and doubles them.
    if (4 * (count_ + 1) > 3 * slots_.size()) resize(slots_.empty() ? 16 : 2 * slots_.size());
    put(slots_, std::uint64_t(std::uint32_t(hash)) << 32 | (std::uint64_t(place) + 1));
    ++count_;
}

void kpMarkerIndex::reserve(std::size_t markers) {
    std::size_t size = std::max<std::size_t>(slots_.size(), 16);
    while (4 * markers > 3 * size)
        size *= 2;
    if (size > slots_.size()) resize(size);
}

void kpMarkerIndex::resize(std::size_t slots) {
    std::vector<std::uint64_t> larger(slots, 0);
    for (const std::uint64_t slot : slots_)
        if (slot != 0) put(larger, slot);
    slots_.swap(larger);
}

void kpMarkerIndex::put(std::vector<std::uint64_t>& slots, std::uint64_t slot) {
    const std::size_t mask = slots.size() - 1;
    std::size_t i = std::uint32_t(slot >> 32) & mask;
    // Ends because insert and reserve leave free slots.
    while (slots[i] != 0)
        i = (i + 1) & mask;
    slots[i] = slot;
}

void kpMarkerIndex::clear() {
    // Swapping with an empty vector gives the memory back, which clear() alone would keep.
    std::vector<std::uint64_t>().swap(slots_);
    count_ = 0;
}
