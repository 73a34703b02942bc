#include "kit/ZELTCRSTexts.h"

#include "kit/ZELCoder.h"
#include "kit/ZELTCRS.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// The bytes of an 8-bit text from `bytes` up to its first zero byte, at
// most `length`, and their length as UTF-8 (ZELTCRSByteText), counted no
// further than `most`.
std::size_t byteTextLength(const std::uint8_t* bytes, std::size_t length, std::size_t most) {
    length = std::min(length, most);
    if (const void* zero = std::memchr(bytes, 0, length))
        length = std::size_t(static_cast<const std::uint8_t*>(zero) - bytes);
    std::size_t high = 0, i = 0;
    for (std::uint64_t word; i + sizeof word <= length; i += sizeof word) {
        std::memcpy(&word, bytes + i, sizeof word);
        high += std::size_t(std::popcount(word & 0x8080808080808080ull));
    }
    for (; i < length; ++i)
        high += bytes[i] >> 7;
    return std::min(length + high, most);
}

// The length as UTF-8 of the UTF-16LE text of `units` units at `bytes`, up
// to its first zero unit (ZELStringEncode::stringWithUnicodeBytes), counted
// no further than `most`.
std::size_t wideTextLength(const std::uint8_t* bytes, std::size_t units, std::size_t most) {
    std::size_t length = 0;
    for (std::size_t k = 0; k < units && length < most; ++k) {
        const std::uint32_t u = std::uint32_t(bytes[2 * k] | bytes[2 * k + 1] << 8);
        if (u == 0) break;
        if (u < 0x80) {
            length += 1;
        } else if (u < 0x800) {
            length += 2;
        } else if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units) {
            const std::uint32_t low = std::uint32_t(bytes[2 * k + 2] | bytes[2 * k + 3] << 8);
            const bool pair = low >= 0xDC00 && low <= 0xDFFF;
            length += pair ? 4 : 3;
            k += pair ? 1 : 0;
        } else {
            length += 3; // the character, or the replacement of a lone surrogate
        }
    }
    return std::min(length, most);
}

// `text` cut to its first whole characters within `limit` bytes.
void cutToCharacters(std::string& text, std::size_t limit) {
    if (text.size() <= limit) return;
    std::size_t cut = limit;
    while (cut > 0 && (std::uint8_t(text[cut]) & 0xc0) == 0x80)
        --cut;
    text.resize(cut);
}

} // namespace

ZELTCRSTextAllowance::ZELTCRSTextAllowance(std::size_t bodyBytes, std::size_t textCells)
    : left_(kPerByte * bodyBytes + kFloor),
      share_(std::clamp(left_ / std::max<std::size_t>(textCells, 1), kShortText, kLargestShare)) {}

bool ZELTCRSTextAllowance::take(std::size_t bytes) {
    if (bytes > left_) {
        left_ = 0;
        return false;
    }
    left_ -= bytes;
    return true;
}

ZELTCRSTexts::ZELTCRSTexts(std::shared_ptr<ZELTCRSTextAllowance> allowance, std::vector<int> textSlots,
                           std::uint32_t records)
    : allowance_(std::move(allowance)), textSlots_(std::move(textSlots)), records_(records) {
    for (const int slot : textSlots_)
        if (slot >= 0) ++textColumns_;
}

std::string ZELTCRSTexts::decode(std::int32_t type, const std::uint8_t* bytes, std::size_t length,
                                 std::size_t limit) {
    std::string text;
    if (type == ZELTCRSTypeText) {
        // Each byte gives at least a byte of the text.
        text = ZELTCRSByteText(bytes, std::min(length, limit));
    } else {
        // Each unit gives at least a byte (one unit more: a pair is not split).
        std::size_t take = length;
        if (take % 2 == 0 && limit != std::string::npos && take / 2 > limit) take = 2 * (limit + 1);
        auto wide = ZELStringEncode::stringWithUnicodeBytes(bytes, take);
        if (wide) text = std::move(*wide);
    }
    cutToCharacters(text, limit);
    return text;
}

std::size_t ZELTCRSTexts::textLength(std::int32_t type, const std::uint8_t* bytes, std::size_t length,
                                     std::size_t most) {
    if (type == ZELTCRSTypeText) return byteTextLength(bytes, length, most);
    if (length % 2 != 0) return 0;
    return wideTextLength(bytes, length / 2, most);
}

ZELTCRSTexts::State ZELTCRSTexts::stateOf(std::uint32_t record, int column) const {
    if (states_.empty() || column < 0 || std::size_t(column) >= textSlots_.size() || textSlots_[column] < 0 ||
        record >= records_)
        return State::Undecided;
    const std::size_t cell = std::size_t(record) * textColumns_ + std::size_t(textSlots_[column]);
    return State((states_[cell / 4] >> (2 * (cell % 4))) & 3);
}

void ZELTCRSTexts::mark(std::uint32_t record, int column, State state) {
    if (column < 0 || std::size_t(column) >= textSlots_.size() || textSlots_[column] < 0 ||
        record >= records_)
        return;
    if (states_.empty()) states_.assign((std::size_t(records_) * textColumns_ + 3) / 4, 0);
    const std::size_t cell = std::size_t(record) * textColumns_ + std::size_t(textSlots_[column]);
    states_[cell / 4] =
        std::uint8_t((states_[cell / 4] & ~(3 << (2 * (cell % 4)))) | int(state) << (2 * (cell % 4)));
}

std::string ZELTCRSTexts::cutText(std::int32_t type, const std::uint8_t* bytes, std::size_t length) const {
    const std::size_t share = allowance_->share();
    // A character more than the share tells whether the text goes on.
    std::string text = decode(type, bytes, length, share + 4);
    if (text.size() <= share) return text;
    cutToCharacters(text, share);
    text += kCutMark;
    return text;
}

std::string ZELTCRSTexts::read(const std::uint8_t* bytes, std::size_t length, std::int32_t type,
                               std::uint32_t record, int column, ZELTextRead how, std::size_t bound) {
    if (how == ZELTextRead::Whole) return decode(type, bytes, length);
    const State known = stateOf(record, column);
    if (known == State::Cut) return cutText(type, bytes, length);
    if (how == ZELTextRead::Bounded) return decode(type, bytes, length, bound);
    constexpr std::size_t kShort = ZELTCRSTextAllowance::kShortText;
    if (known == State::Whole || textLength(type, bytes, length, kShort + 1) <= kShort)
        return decode(type, bytes, length);
    // Counted no further than what is left: once a text passes it, nothing
    // is left, and every longer text after it is read no further than its
    // share.
    ZELTCRSTextAllowance& allowance = *allowance_;
    const std::size_t left = allowance.left();
    if (left > 0 && allowance.take(textLength(type, bytes, length, left + 1))) {
        mark(record, column, State::Whole);
        return decode(type, bytes, length);
    }
    allowance.take(std::string::npos);
    mark(record, column, State::Cut);
    return cutText(type, bytes, length);
}

std::size_t ZELTCRSTexts::lengthAsRead(const std::uint8_t* bytes, std::size_t length, std::int32_t type,
                                       std::uint32_t record, int column, std::size_t most) const {
    if (stateOf(record, column) == State::Cut) return std::min(cutText(type, bytes, length).size(), most);
    return textLength(type, bytes, length, most);
}
