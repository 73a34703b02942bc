/*
 * Turns the current record of a marker set into texts that can be compared, hashed and added to
 * the marker list. The constructor finds the columns once, read fills four views from them, and
 * hash and names work on those views. The code is read in marker alone, since it plays no part in
 * telling markers apart. The views point into the columns' own buffers, so they last until the
 * next read.
 */
#include "market/charts/kpMarkerRecord.h"

#include "kit/ZELTCRS.h"

#include <charconv>
#include <cstring>
#include <variant>

namespace {

// Both halves of the 128-bit product, folded: each bit of either word
// reaches every bit of the result.
std::uint64_t fold(std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    return std::uint64_t(product) ^ std::uint64_t(product >> 64);
}

// The bytes of a text, eight at a time, and its length (so that "1" "23"
// and "12" "3" differ).
std::uint64_t mixText(std::uint64_t h, std::string_view text) {
    constexpr std::uint64_t kLength = 0x9e3779b97f4a7c15ull, kWord = 0xd6e8feb86659fd93ull;
    h = fold(h ^ text.size(), kLength);
    const char* p = text.data();
    std::size_t left = text.size();
    for (; left >= 8; p += 8, left -= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        h = fold(h ^ word, kWord);
    }
    if (left > 0) {
        // The last one to seven bytes are padded with zeros; the length mixed in first keeps such
        // a text apart from one that really ends in zero bytes.
        std::uint64_t word = 0;
        std::memcpy(&word, p, left);
        h = fold(h ^ word, kWord);
    }
    return h;
}

} // namespace

kpMarkerRecord::Column::Column(const ZELTCRS& set, std::string_view name) : index_(set.fieldsIndexWithName(name)) {
    if (index_ < 0) return;
    if (auto field = set.fieldDescAtIndex(index_)) {
        const std::int32_t type = field->fieldType();
        integer_ = type >= ZELTCRSTypeInt8 && type <= ZELTCRSTypeInt32;
    }
}

std::string_view kpMarkerRecord::Column::read(const ZELTCRS& set) {
    if (index_ < 0) return {};
    const auto digits = [&](auto v) {
        // The longest 64-bit number, sign included, takes 20 characters, so the 24 suffice.
        const char* end = std::to_chars(digits_, digits_ + sizeof digits_, v).ptr;
        return std::string_view(digits_, std::size_t(end - digits_));
    };
    if (integer_) return digits(set.toIntAtIndex(index_));
    if (const auto cell = set.fieldValueAtIndex(index_)) {
        if (auto* v = std::get_if<std::int64_t>(&*cell)) return digits(*v);
        if (auto* v = std::get_if<std::int32_t>(&*cell)) return digits(*v);
        if (auto* v = std::get_if<std::int16_t>(&*cell)) return digits(int(*v));
        if (auto* v = std::get_if<std::int8_t>(&*cell)) return digits(int(*v));
    }
    // The string is kept in the column because the returned view points into it.
    text_ = set.toStringAtIndex(index_);
    return text_;
}

kpMarkerRecord::kpMarkerRecord(const ZELTCRS& set)
    : id_(set, "id"), title_(set, "title"), date_(set, "date"), time_(set, "time"), code_(set, "secucode") {}

void kpMarkerRecord::read(const ZELTCRS& set) {
    read_.id = id_.read(set);
    read_.title = title_.read(set);
    read_.date = date_.read(set);
    read_.time = time_.read(set);
    // The old hash belongs to the previous record; hash makes a new one if the index is consulted.
    hash_.reset();
}

std::uint64_t kpMarkerRecord::hash() {
    if (!hash_) hash_ = mixText(mixText(mixText(mixText(0, read_.id), read_.title), read_.date), read_.time);
    return *hash_;
}

bool kpMarkerRecord::names(const kpMarkerList::Texts& marker) const {
    return marker.id == read_.id && marker.time == read_.time && marker.date == read_.date &&
           marker.title == read_.title;
}

kpMarkerList::Texts kpMarkerRecord::marker(const ZELTCRS& set) {
    // Call it while the set still stands on the record last read, or the code would come from
    // another one.
    kpMarkerList::Texts texts = read_;
    texts.code = code_.read(set);
    return texts;
}
