#include "market/charts/kpMarkerIndex.h"

void kpMarkerIndex::insert(std::size_t hash, std::uint32_t place) {
    if (hashes_.size() <= place) hashes_.resize(std::size_t(place) + 1);
    hashes_[place] = std::uint32_t(hash);
    // At most half full.
    if (2 * (std::size_t(place) + 1) > slots_.size()) {
        std::size_t size = 16;
        while (size < 4 * (std::size_t(place) + 1))
            size *= 2;
        slots_.assign(size, 0);
        for (std::uint32_t p = 0; p < place; ++p)
            put(p);
    }
    put(place);
}

void kpMarkerIndex::put(std::uint32_t place) {
    const std::size_t mask = slots_.size() - 1;
    std::size_t i = hashes_[place] & mask;
    while (slots_[i] != 0)
        i = (i + 1) & mask;
    slots_[i] = place + 1;
}

void kpMarkerIndex::clear() {
    std::vector<std::uint32_t>().swap(slots_);
    std::vector<std::uint32_t>().swap(hashes_);
}
