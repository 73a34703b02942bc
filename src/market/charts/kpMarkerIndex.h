#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

// The markers of the intraday chart by a hash of what tells them apart: an
// open-addressed table of their places in the chart's list, with the low
// bits of each one's hash beside it (a few bytes a marker, found at once
// among millions).
class kpMarkerIndex {
public:
    // The place of the marker of that hash for which same(place) holds.
    template <class Same>
    std::optional<std::uint32_t> find(std::size_t hash, Same same) const {
        if (slots_.empty()) return std::nullopt;
        const std::uint32_t h = std::uint32_t(hash);
        for (std::size_t i = h & (slots_.size() - 1);; i = (i + 1) & (slots_.size() - 1)) {
            const std::uint32_t slot = slots_[i];
            if (slot == 0) return std::nullopt;
            if (hashes_[slot - 1] == h && same(slot - 1)) return slot - 1;
        }
    }
    // Adds the marker at `place` (the next place of the list).
    void insert(std::size_t hash, std::uint32_t place);
    void clear();

private:
    std::vector<std::uint32_t> slots_;  // place + 1; 0 for none
    std::vector<std::uint32_t> hashes_; // by place

    void put(std::uint32_t place);
};
