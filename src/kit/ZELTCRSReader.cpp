#include "kit/ZELTCRS.h"

#include "kit/ZELCoder.h"

#include <algorithm>

#include <cstring>
#include <vector>

// Reads sets from reply bodies. Every position is checked against the bytes
// that remain before it is read.
class ZELTCRSReader {
public:
    // spilled: an area the set declares (its records, text or extension
    // area) reaches past the body, so that the bytes left are its own.
    static std::shared_ptr<ZELTCRS> read(const std::shared_ptr<const ZELTCRS::Bytes>& body, std::size_t start,
                                         std::uint32_t& reLen, bool& spilled);

private:
    static void parseTextArea(ZELTCRS& set, const std::uint8_t* area, std::size_t length);
    // Whether a cell of the set's records points at bytes of the extension
    // area: a text or byte-block cell whose length is above 0 (one of 0 or
    // less reads as empty whatever the area holds).
    static bool pointsIntoExtension(const ZELTCRS& set, const std::uint8_t* base);
};

namespace {

std::uint32_t readWord(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

} // namespace

std::shared_ptr<ZELTCRS> ZELTCRSReader::read(const std::shared_ptr<const ZELTCRS::Bytes>& body,
                                             std::size_t start, std::uint32_t& reLen, bool& spilled) {
    spilled = false;
    const std::uint8_t* base = body->data();
    std::size_t p = start;
    std::uint64_t remaining = reLen;
    if (start > body->size() || remaining > body->size() - start)
        remaining = body->size() - std::min(start, body->size());

    if (remaining < 4) return nullptr;
    const std::uint32_t n = readWord(base + p);
    p += 4;
    remaining -= 4;
    if (remaining < 12 * std::uint64_t(n)) return nullptr;

    auto set = std::make_shared<ZELTCRS>();
    // The descriptors live in one block, each shared through it: a set of
    // many columns makes one allocation for them, not one per column.
    auto block = std::make_shared<std::vector<TCRSField>>(n);
    set->fieldBuff_.reserve(n);
    set->wireColumns_.reserve(n);
    std::uint64_t width = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::int32_t type = std::int32_t(readWord(base + p));
        const std::uint32_t length = readWord(base + p + 4);
        const std::uint32_t offset = readWord(base + p + 8);
        p += 12;
        TCRSField& field = (*block)[i];
        field.setFieldType(type);
        field.setDataLength(length);
        field.setDataOff(offset);
        set->fieldBuff_.emplace_back(block, &field);
        set->wireColumns_.push_back({type, offset});
        width = std::uint64_t(offset) + length;
    }
    remaining -= 12 * std::uint64_t(n);
    set->nAllFields_ = int(n);

    std::uint32_t records = 0;
    if (remaining >= 4) {
        records = readWord(base + p);
        p += 4;
        remaining -= 4;
    }
    // The records are taken only when at least one more byte follows them
    // (the text-area length must); otherwise the set has no records.
    if (width == 0) {
        // Records without columns take no bytes: the set's areas start right
        // behind its record count, and nothing of the body is the records'.
        // A count may still claim billions of them in a few bytes: no more
        // are kept than bytes follow.
        records = std::uint32_t(std::min<std::uint64_t>({records, remaining, 0x7fffffffu}));
    } else if (remaining == 0 || records > (remaining - 1) / width || records > 0x7fffffffu) {
        if (records > 0) {
            spilled = true;
            set->whole_ = false;
        }
        records = 0;
    }
    if (records > 0) {
        // A column whose value would reach beyond its record cannot be read
        // from this body: the set is refused.
        for (const auto& column : set->wireColumns_) {
            const std::uint32_t w = ZELTCRS::getDataTypeLength(column.type);
            if (w > 0 && std::uint64_t(column.offset) + w > width) return nullptr;
        }
        set->recordsOffset_ = p;
        set->recordWidth_ = std::size_t(width);
        p += std::size_t(width * records);
        remaining -= width * records;
    }
    set->nAllRecords_ = int(records);
    // A set without columns, or one that counts no records (a count of 0,
    // or none at all), has no cell and no name that an area it lacks could
    // take away: it is whole whatever areas the body ends before. One with
    // records needs its text area (the names its cells are read by), and its
    // extension area only when one of its cells points into it.
    const bool needsAreas = n > 0 && records > 0;

    // An area the body ends before (its length word, or the bytes the word
    // declares) is left out, and the set says it did not come whole when it
    // needs that area.
    if (remaining >= 4) {
        const std::uint32_t textLength = readWord(base + p);
        p += 4;
        remaining -= 4;
        if (textLength <= remaining) {
            parseTextArea(*set, base + p, textLength);
            p += textLength;
            remaining -= textLength;
        } else {
            spilled = true;
            if (needsAreas) set->whole_ = false;
        }
    } else if (needsAreas) {
        set->whole_ = false;
    }
    if (remaining >= 4) {
        const std::uint32_t extLength = readWord(base + p);
        p += 4;
        remaining -= 4;
        if (extLength <= remaining) {
            set->extOffset_ = p;
            set->extLength_ = extLength;
            p += extLength;
            remaining -= extLength;
        } else {
            spilled = true;
            if (needsAreas && pointsIntoExtension(*set, base)) set->whole_ = false;
        }
    } else if (needsAreas && pointsIntoExtension(*set, base)) {
        // A body that ends before the extension length word is read with
        // an empty area: only cells that point into it lose their data.
        set->whole_ = false;
    }
    set->body_ = body;
    set->nCurrRecord_ = 0;
    reLen = std::uint32_t(remaining);
    return set;
}

bool ZELTCRSReader::pointsIntoExtension(const ZELTCRS& set, const std::uint8_t* base) {
    std::vector<std::uint32_t> lengthAt; // in a record: where each reference keeps its length
    for (const auto& column : set.wireColumns_)
        if (column.type == ZELTCRSTypeText || column.type == ZELTCRSTypeBlock ||
            column.type == ZELTCRSTypeWideText)
            lengthAt.push_back(column.offset + 4);
    if (lengthAt.empty()) return false;
    const std::uint8_t* record = base + set.recordsOffset_;
    for (int k = 0; k < set.nAllRecords_; ++k, record += set.recordWidth_)
        for (const std::uint32_t at : lengthAt)
            if (std::int32_t(readWord(record + at)) > 0) return true;
    return false;
}

void ZELTCRSReader::parseTextArea(ZELTCRS& set, const std::uint8_t* area, std::size_t length) {
    const std::size_t columns = set.fieldBuff_.size();
    std::size_t pos = 0;
    long target = -1; // -1: the information text, else a column
    bool description = false;
    while (pos < length) {
        if (target >= long(columns)) break;
        if (target == -1 || description) {
            const std::uint8_t flag = area[pos++];
            const bool wide = !(flag == '0' || flag == 0);
            const std::size_t step = wide ? 2 : 1;
            std::size_t q = pos;
            while (q + 1 < length && !(area[q] == 0 && area[q + 1] == 0))
                q += step;
            const bool ended = q + 1 < length;
            const std::size_t textEnd = ended ? q : length;
            std::size_t textLength = textEnd > pos ? textEnd - pos : 0;
            std::string text;
            if (wide) {
                if (textLength > 126) textLength = 126;
                if (textLength > 0 && textLength % 2 == 0)
                    text = ZELStringEncode::stringWithUnicodeBytes(area + pos, textLength)
                               .value_or(std::string());
            } else {
                if (textLength > 127) textLength = 127;
                text = ZELTCRSByteText(area + pos, textLength);
            }
            if (target == -1) {
                if (text.empty())
                    set.szResInfo_.reset();
                else
                    set.szResInfo_ = std::move(text);
            } else if (!text.empty()) {
                set.fieldBuff_[std::size_t(target)]->setFieldDesc(std::move(text));
            }
            ++target;
            description = false;
            pos = ended ? q + 2 : length;
        } else {
            std::size_t q = pos;
            while (q < length && area[q] != '|' && !(area[q] == 0 && q + 1 < length && area[q + 1] == 0))
                ++q;
            std::size_t nameLength = q - pos;
            if (nameLength > 63) nameLength = 63;
            // An entry of just its end leaves the column unnamed.
            if (nameLength > 0) {
                std::string name = ZELTCRSByteText(area + pos, nameLength);
                if (!name.empty()) set.fieldBuff_[std::size_t(target)]->setFieldName(std::move(name));
            }
            if (q >= length) break;
            if (area[q] == '|') {
                pos = q + 1;
                description = true;
            } else {
                pos = q + 2;
                ++target;
            }
        }
    }
}

std::optional<ZELTCRS::List> ZELTCRS::buildMuTableTCRSWithData(const Bytes& body) {
    return splitBody(body);
}

std::optional<ZELTCRS::List> ZELTCRS::buildMuTableTCRSWithData(std::shared_ptr<const Bytes> body) {
    return splitBody(std::move(body));
}

ZELRecordSets ZELTCRS::splitBody(const Bytes& body) {
    return splitBody(std::make_shared<const Bytes>(body));
}

ZELRecordSets ZELTCRS::splitBody(std::shared_ptr<const Bytes> body) {
    if (!body || body->empty()) return {};
    if (body->size() > 0xffffffffu) return {std::nullopt, false};
    List sets;
    bool whole = true;
    bool spilled = false;
    std::size_t position = 0;
    std::uint32_t remaining = std::uint32_t(body->size());
    while (remaining != 0) {
        const std::uint32_t before = remaining;
        const bool afterSpill = spilled;
        auto set = ZELTCRSReader::read(body, position, remaining, spilled);
        if (!set) {
            // Bytes after the last set that form no set (fewer than four, or
            // too few for the descriptors they count) end the split: the sets
            // before them are the answer. A body of which not even its first
            // set can be read was cut inside that set's header.
            if (sets.empty() && remaining >= 4) whole = false;
            break;
        }
        // Read where one that did not come whole, or whose area reached past
        // the body, left off: from that set's own bytes, not from a set of
        // the body.
        if (afterSpill || (!sets.empty() && !sets.back()->whole_)) set->whole_ = false;
        whole = whole && set->whole_;
        sets.push_back(std::move(set));
        position += before - remaining;
    }
    if (sets.empty()) return {std::nullopt, whole};
    // One allowance for the texts of every set of the body.
    std::size_t textCells = 0;
    for (const auto& set : sets)
        textCells += set->textCells();
    const auto allowance = std::make_shared<ZELTCRSTextAllowance>(body->size(), textCells);
    for (const auto& set : sets)
        set->readTextsOf(allowance);
    return {std::move(sets), whole};
}

std::shared_ptr<ZELTCRS> ZELTCRS::importData(const std::uint8_t* data, std::uint32_t& reLen) {
    if (data == nullptr) return nullptr;
    auto body = std::make_shared<const Bytes>(data, data + reLen);
    bool spilled = false;
    auto set = ZELTCRSReader::read(body, 0, reLen, spilled);
    if (set) set->readTextsOf(std::make_shared<ZELTCRSTextAllowance>(body->size(), set->textCells()));
    return set;
}

bool ZELRecordSets::cameWhole() const {
    return whole_ && (!has_value() || std::all_of((*this)->begin(), (*this)->end(),
                                                  [](const auto& set) { return !set || set->isWhole(); }));
}
