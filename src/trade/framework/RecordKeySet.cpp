/*
 * Finds records by key in a hash table with linear probing that stores only record numbers and
 * hashes. Keys are made again through keyOf_ when a stored hash matches. The slot count is a power
 * of two and at least twice the record count.
 */
#include "trade/framework/RecordKeySet.h"

std::uint32_t RecordKeySet::hashOf(std::string_view key) {
    const std::size_t h = std::hash<std::string_view>{}(key);
    // Folds the upper half in where size_t has 64 bits.
    return std::uint32_t(h ^ (std::uint64_t(h) >> 32));
}

std::size_t RecordKeySet::slotOf(std::string_view key, std::uint32_t hash) const {
    const std::size_t mask = slots_.size() - 1;
    // Ends only at a match or an empty slot, so the table must never be full. With 16 slots, hash
    // 31 starts at slot 15 and wraps to 0.
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (slot.record == kEmpty) return i;
        if (slot.hash == hash && keptKey(slot.record) == key) return i;
    }
}

const std::string& RecordKeySet::keptKey(std::uint32_t record) const {
    if (madeKeys_.empty()) madeKeys_.resize(kMadeKeys);
    // Records with the same remainder share an entry, so a returned reference holds only until the
    // next call.
    MadeKey& made = madeKeys_[record % kMadeKeys];
    if (made.record != record) {
        made.record = record;
        made.key.clear();
        keyOf_(record, made.key);
    }
    return made.key;
}

void RecordKeySet::rebuild(std::size_t slots) {
    std::vector<Slot> old(slots, Slot{kEmpty, 0});
    old.swap(slots_);
    const std::size_t mask = slots_.size() - 1;
    for (const Slot& slot : old) {
        if (slot.record == kEmpty) continue;
        // The stored hash spares making the key again.
        std::size_t i = slot.hash & mask;
        while (slots_[i].record != kEmpty)
            i = (i + 1) & mask;
        slots_[i] = slot;
    }
}

void RecordKeySet::reserve(std::size_t records) {
    std::size_t slots = slots_.empty() ? 16 : slots_.size();
    // 8 records fit 16 slots; the ninth needs 18, so the table doubles to 32.
    while (records * 2 > slots)
        slots *= 2;
    if (slots != slots_.size()) rebuild(slots);
}

bool RecordKeySet::insertHashed(std::uint32_t record, std::string_view key, std::uint32_t hash) {
    Slot& slot = slots_[slotOf(key, hash)];
    // A duplicate key keeps the earlier record.
    if (slot.record != kEmpty) return false;
    slot = {record, hash};
    ++count_;
    return true;
}

bool RecordKeySet::insert(std::uint32_t record) {
    if (record == kEmpty) return false;
    reserve(count_ + 1);
    key_.clear();
    keyOf_(record, key_);
    return insertHashed(record, key_, hashOf(key_));
}

std::optional<std::uint32_t> RecordKeySet::find(std::string_view key) const {
    // With no slots the mask would wrap round to a huge value.
    if (slots_.empty()) return std::nullopt;
    const Slot& slot = slots_[slotOf(key, hashOf(key))];
    if (slot.record == kEmpty) return std::nullopt;
    return slot.record;
}
