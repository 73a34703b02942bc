#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A set of a record set's records told apart by a text each record makes
// (its key): the first record of each key is kept, as its number, and the
// key is made again from the record when it is compared. It costs 8 to 32
// bytes a kept record (open addressing, half full at most), not the keys
// (but for the last few it compared with).
//
//   RecordKeySet links([set](std::uint32_t record, std::string& out) {
//       set->moveToIndex(int(record));
//       set->appendStringAtIndex(0, out);
//   });
//   links.insert(4);     // true: the first of its key
//   links.find("600000"); // the record kept for that key
class RecordKeySet {
public:
    // Appends the record's key to `out`.
    using KeyOf = std::function<void(std::uint32_t record, std::string& out)>;

    explicit RecordKeySet(KeyOf keyOf) : keyOf_(std::move(keyOf)) {}

    // Room for `records` kept records without growing.
    void reserve(std::size_t records);
    // Keeps the record unless a record of the same key is kept; whether it
    // was kept.
    bool insert(std::uint32_t record);
    // insert for each of the records in order, `kept` called with each kept
    // one; the table's slots of a run of records are looked up together.
    template <class Kept>
    void insertAll(std::uint32_t first, std::uint32_t end, Kept kept);
    // The record kept for the key.
    std::optional<std::uint32_t> find(std::string_view key) const;
    std::size_t size() const { return count_; }

private:
    struct Slot {
        std::uint32_t record;
        std::uint32_t hash;
    };
    static constexpr std::uint32_t kEmpty = UINT32_MAX;

    static constexpr std::size_t kBatch = 16;
    // Keys of kept records made for a comparison, by record number: a
    // reply of few keys over many records compares each record with one of
    // these, and makes its key once.
    static constexpr std::size_t kMadeKeys = 1024;
    struct MadeKey {
        std::uint32_t record = kEmpty;
        std::string key;
    };

    static std::uint32_t hashOf(std::string_view key);
    bool insertHashed(std::uint32_t record, std::string_view key, std::uint32_t hash);
    const std::string& keptKey(std::uint32_t record) const;
    void rebuild(std::size_t slots);
    // The slot holding a record of the key, or the empty slot where it goes.
    std::size_t slotOf(std::string_view key, std::uint32_t hash) const;

    KeyOf keyOf_;
    std::vector<Slot> slots_;
    std::size_t count_ = 0;
    std::string key_;
    mutable std::vector<MadeKey> madeKeys_;
    std::string batch_[kBatch];
};

template <class Kept>
void RecordKeySet::insertAll(std::uint32_t first, std::uint32_t end, Kept kept) {
    std::uint32_t hashes[kBatch];
    for (std::uint32_t start = first; start < end;) {
        const std::uint32_t count = std::uint32_t(std::min<std::size_t>(kBatch, end - start));
        if ((count_ + count) * 2 > slots_.size()) reserve(count_ + count);
        const std::size_t mask = slots_.size() - 1;
        // The keys first, each's slot fetched while the next is made.
        for (std::uint32_t i = 0; i < count; ++i) {
            batch_[i].clear();
            keyOf_(start + i, batch_[i]);
            hashes[i] = hashOf(batch_[i]);
            __builtin_prefetch(&slots_[hashes[i] & mask]);
        }
        for (std::uint32_t i = 0; i < count; ++i)
            if (insertHashed(start + i, batch_[i], hashes[i])) kept(start + i);
        start += count;
    }
}
