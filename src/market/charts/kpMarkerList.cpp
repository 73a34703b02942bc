/*
 * Packs the markers' texts into large character blocks and keeps the texts fetched later in a
 * separate map by place. Adding writes five lengths and then five texts at the end of the last
 * block and records where they begin; reading walks the lengths from there and returns views into
 * the block. Blocks stay where they are until clear, so views hold while the list grows. A place
 * indexes the start pointers and the fetched flags alike.
 */
#include "market/charts/kpMarkerList.h"

#include <algorithm>
#include <cstring>

namespace {

// A length in 7-bit groups, the lowest first; the top bit of a byte says
// that another follows.
char* putLength(char* out, std::size_t length) {
    // A length of 300 goes out as 0xAC 0x02: its low seven bits, 44, with the top bit set, then
    // the remaining 2. A length of 0 still takes one byte.
    while (length >= 0x80) {
        *out++ = char(0x80 | (length & 0x7f));
        length >>= 7;
    }
    *out++ = char(length);
    return out;
}

const char* getLength(const char* in, std::size_t& length) {
    length = 0;
    for (int shift = 0;; shift += 7) {
        const auto byte = std::uint8_t(*in++);
        length |= std::size_t(byte & 0x7f) << shift;
        if (byte < 0x80) return in;
    }
}

// Ten groups of 7 bits cover a 64-bit length.
constexpr std::size_t kMostLengthBytes = 10;

} // namespace

// A marker is stored as the lengths of its id, time, date, title and code,
// then their bytes in that order.
kpMarkerList::Texts kpMarkerList::texts(std::size_t place) const {
    const char* in = places_[place];
    std::size_t length[5];
    for (std::size_t& l : length)
        in = getLength(in, l);
    std::string_view text[5];
    for (int i = 0; i < 5; ++i) {
        text[i] = std::string_view(in, length[i]);
        in += length[i];
    }
    // Stored order is id, time, date, title, code, while Texts is filled as code, date, time, id,
    // title.
    return Texts{text[4], text[2], text[1], text[0], text[3]};
}

void kpMarkerList::add(const Texts& texts) {
    const std::string_view text[5] = {texts.id, texts.time, texts.date, texts.title, texts.code};
    std::size_t bytes = 0;
    for (std::string_view t : text)
        bytes += kMostLengthBytes + t.size();
    // Tested against the upper bound, so the writes below need no checks; what was left of the old
    // block stays unused.
    if (bytes > blockLeft_) {
        const std::size_t size = std::max(bytes, kBlockBytes);
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(size));
        blockEnd_ = blocks_.back().get();
        blockLeft_ = size;
    }
    char* out = blockEnd_;
    for (std::string_view t : text)
        out = putLength(out, t.size());
    for (std::string_view t : text) {
        if (!t.empty()) std::memcpy(out, t.data(), t.size());
        out += t.size();
    }
    places_.push_back(blockEnd_);
    fetched_.push_back(false);
    blockLeft_ -= std::size_t(out - blockEnd_);
    blockEnd_ = out;
}

const std::string* kpMarkerList::content(std::size_t place) const {
    if (!fetched_[place]) return nullptr;
    const auto found = contents_.find(place);
    return found == contents_.end() ? nullptr : &found->second;
}

void kpMarkerList::setContent(std::size_t place, std::string text) {
    contents_[place] = std::move(text);
    fetched_[place] = true;
}

kpXXLDData kpMarkerList::operator[](std::size_t place) const {
    const Texts t = texts(place);
    kpXXLDData marker;
    marker.strCode = t.code;
    marker.date = t.date;
    marker.time = t.time;
    marker.xxldID = t.id;
    marker.title = t.title;
    if (const std::string* text = content(place)) marker.content = *text;
    return marker;
}

void kpMarkerList::clear() {
    // Every view handed out by texts ends here.
    blocks_.clear();
    blocks_.shrink_to_fit();
    blockLeft_ = 0;
    blockEnd_ = nullptr;
    std::deque<const char*>().swap(places_);
    std::vector<bool>().swap(fetched_);
    std::unordered_map<std::size_t, std::string>().swap(contents_);
}
