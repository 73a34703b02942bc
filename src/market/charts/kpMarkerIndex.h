#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The markers of the intraday chart by a hash of what tells them apart: an
// open-addressed table of their places in the chart's list, each slot
// holding a place and 32 bits of its marker's hash side by side (8 bytes; a
// look-up reads one slot, and seldom more than one cache line, among
// millions of markers).
class kpMarkerIndex {
public:
    // The place of the marker of that hash for which same(place) holds.
    template <class Same>
    std::optional<std::uint32_t> find(std::uint64_t hash, Same same) const {
        if (slots_.empty()) return std::nullopt;
        const std::uint32_t h = std::uint32_t(hash);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t i = h & mask;; i = (i + 1) & mask) {
            const std::uint64_t slot = slots_[i];
            if (slot == 0) return std::nullopt;
            if (std::uint32_t(slot >> 32) == h && same(std::uint32_t(slot) - 1)) return std::uint32_t(slot) - 1;
        }
    }
    // Adds the marker at `place` (the next place of the list).
    void insert(std::uint64_t hash, std::uint32_t place);
    // Makes room for that many markers in all, at once rather than by
    // doubling as they come.
    void reserve(std::size_t markers);
    void clear();

private:
    std::vector<std::uint64_t> slots_; // hash << 32 | place + 1; 0 for none
    std::size_t count_ = 0;

    static void put(std::vector<std::uint64_t>& slots, std::uint64_t slot);
    void resize(std::size_t slots);
};
