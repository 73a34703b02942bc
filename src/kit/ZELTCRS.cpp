/*
 * Reads typed cells out of a binary record set, either straight from the reply body or from
 * records already decoded, and moves the cursor that picks the current record. A name is first
 * turned into a column index; the index methods check cursor and index, and the row then decides
 * the source. Decoded cells are used as they are, while a record still in the body goes through
 * wireCell, which finds the bytes from record offset, record width and column offset. Readers of
 * the current record need the cursor placed first: off a record they answer with an empty text, 0,
 * false or nothing.
 */
#include "kit/ZELTCRS.h"

#include "foundation/Text.h"
#include "kit/ZELCoder.h"

#include "foundation/Log.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <limits>

namespace {

// Builds the little-endian word byte by byte, so neither the alignment of p nor the byte order of
// the machine matters: bytes 78 56 34 12 give 0x12345678. Each byte is widened before its shift,
// which keeps a top byte of 0x80 or more out of the sign bit of an int. The caller must have four
// readable bytes at p.
std::uint32_t readWord(const std::uint8_t* p) {
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
           std::uint32_t(p[3]) << 24;
}

std::uint64_t readLong(const std::uint8_t* p) {
    return std::uint64_t(readWord(p)) | std::uint64_t(readWord(p + 4)) << 32;
}

// The integer a cell of an integer type or a packed decimal (its packed
// integer) holds in the reply's bytes at `p`; nothing for other types.
std::optional<std::int64_t> wireInteger(std::int32_t type, const std::uint8_t* p) {
    switch (type) {
    case ZELTCRSTypeInt8:
    case ZELTCRSTypeInt8B:
        return std::int8_t(p[0]);
    case ZELTCRSTypeInt16:
        // The two bytes are joined as an int, narrowed to 16 unsigned bits and only then read as
        // signed: FE FF becomes 65534 and then -2. Without the last step negative values would
        // come out as large positive ones.
        return std::int16_t(std::uint16_t(p[0] | p[1] << 8));
    case ZELTCRSTypeInt32:
    case ZELTCRSTypePacked:
    case ZELTCRSTypePackedB:
        return std::int32_t(readWord(p));
    case ZELTCRSTypeInt64:
        return std::int64_t(readLong(p));
    default:
        return std::nullopt;
    }
}

template <typename T>
std::string integerText(T value) {
    // The longest 64-bit value, with its sign, takes 20 characters, so the result of to_chars
    // needs no check. to_chars writes no closing zero, hence the text is built from the end
    // pointer.
    char buffer[24];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Gives the display text of a decoded cell. %g drops trailing zeros and the point with them, so
// 12.0 reads "12" and 12.5 reads "12.5"; toZELFloatAtIndex depends on this when it looks for a
// point. A byte block has no text and gives an empty one.
std::string cellText(const ZELTCRSCell& cell) {
    struct Visitor {
        std::string operator()(std::int8_t v) const { return integerText(int(v)); }
        std::string operator()(std::int16_t v) const { return integerText(int(v)); }
        std::string operator()(std::int32_t v) const { return integerText(v); }
        std::string operator()(std::int64_t v) const { return integerText(v); }
        std::string operator()(float v) const {
            char buffer[48];
            std::snprintf(buffer, sizeof buffer, "%.7g", double(v));
            return buffer;
        }
        std::string operator()(double v) const {
            char buffer[48];
            std::snprintf(buffer, sizeof buffer, "%.16g", v);
            return buffer;
        }
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(const std::vector<std::uint8_t>&) const { return {}; }
    };
    return std::visit(Visitor{}, cell);
}

// Reduces a cell to 32 bits by two different rules. A 64-bit integer keeps its low 32 bits, so
// 4294967297 gives 1, while float and double go through ZELClampToInt32. The type is needed
// because 8-bit and wide texts are the same std::string once decoded, and only the 8-bit one is
// parsed as a number.
std::int32_t cellInt(const ZELTCRSCell& cell, std::int32_t type) {
    struct Visitor {
        std::int32_t type;
        std::int32_t operator()(std::int8_t v) const { return v; }
        std::int32_t operator()(std::int16_t v) const { return v; }
        std::int32_t operator()(std::int32_t v) const { return v; }
        std::int32_t operator()(std::int64_t v) const {
            return std::int32_t(std::uint32_t(std::uint64_t(v)));
        }
        std::int32_t operator()(float v) const { return ZELClampToInt32(v); }
        std::int32_t operator()(double v) const { return ZELClampToInt32(v); }
        std::int32_t operator()(const std::string& v) const {
            return type == ZELTCRSTypeText ? foundation::text::intValue(v) : 0;
        }
        std::int32_t operator()(const std::vector<std::uint8_t>&) const { return 0; }
    };
    return std::visit(Visitor{type}, cell);
}

// Texts and byte blocks count as 0 here: a text is not parsed, unlike in cellInt.
double cellNumber(const ZELTCRSCell& cell) {
    return std::visit(
        [](const auto& v) -> double {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_arithmetic_v<T>)
                return double(v);
            else
                return 0;
        },
        cell);
}

} // namespace

std::string ZELTCRSByteText(const std::uint8_t* bytes, std::size_t length) {
    const void* zero = std::memchr(bytes, 0, length);
    // The zero byte is looked for before anything else, so bytes after it can neither reach the
    // text nor push it off the ASCII path below.
    if (zero) length = std::size_t(static_cast<const std::uint8_t*>(zero) - bytes);
    std::size_t ascii = 0;
    while (ascii < length && bytes[ascii] < 0x80)
        ++ascii;
    if (ascii == length) return std::string(reinterpret_cast<const char*>(bytes), length);
    std::string text(reinterpret_cast<const char*>(bytes), ascii);
    // Each byte from the first non-ASCII one on may become two, so this reserve covers the worst
    // case and the loop never reallocates.
    text.reserve(length + (length - ascii));
    for (std::size_t i = ascii; i < length; ++i) {
        const std::uint8_t c = bytes[i];
        if (c < 0x80) {
            text.push_back(char(c));
        } else {
            // Latin-1 codes equal the Unicode code points 0x80 to 0xFF, which take exactly two
            // UTF-8 bytes: 0xE9 gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
            text.push_back(char(0xc0 | (c >> 6)));
            text.push_back(char(0x80 | (c & 0x3f)));
        }
    }
    return text;
}

std::shared_ptr<TCRSField> TCRSField::TCRSFieldWithName(std::string name, std::string desc,
                                                        std::int32_t type) {
    auto field = std::make_shared<TCRSField>();
    field->_fieldName = std::move(name);
    field->setFieldDesc(std::move(desc));
    field->_fieldType = type;
    return field;
}

ZELTCRS::ZELTCRS() = default;

// Makes a set with no reply body behind it. Marking the rows as materialized is what keeps readers
// away from wireCell, which would dereference the null body. Null records are dropped, so the
// record count is taken from the rows kept and not from the list passed in: three records with one
// null give a count of 2.
std::shared_ptr<ZELTCRS> ZELTCRS::initWithFields(FieldList fields, RecordList records,
                                                 std::optional<std::string> information) {
    auto set = std::make_shared<ZELTCRS>();
    set->fieldBuff_ = std::move(fields);
    set->nAllFields_ = int(set->fieldBuff_.size());
    set->rowsMaterialized_ = true;
    set->rows_.reserve(records.size());
    for (auto& record : records)
        if (record) set->rows_.push_back({0, std::move(record)});
    set->nAllRecords_ = int(set->rows_.size());
    set->szResInfo_ = std::move(information);
    set->nCurrRecord_ = 0;
    return set;
}

int ZELTCRS::recordsWithCells() const {
    if (nAllFields_ <= 0) return 0;
    // The width says something only about records still in the body; once rows are materialized,
    // or in a set made without a body, the cells live elsewhere and the record count stands.
    if (body_ && !rowsMaterialized_ && recordWidth_ == 0) return 0;
    return nAllRecords_;
}

// ---- cursor ----

bool ZELTCRS::fetchFirst() {
    if (nAllRecords_ <= 0) return false;
    nCurrRecord_ = 0;
    return true;
}

bool ZELTCRS::fetchFirstWithCells() {
    return recordsWithCells() > 0 && fetchFirst();
}

bool ZELTCRS::fetchLast() {
    if (nAllRecords_ <= 0) return false;
    nCurrRecord_ = nAllRecords_ - 1;
    return true;
}

// The cursor ranges from -1 (before the first record) to nAllRecords_ (after the last). Stepping
// from the last record still moves it, onto the end position, and returns false; from -1 the step
// lands on record 0 and returns true. At the end a further call changes nothing.
bool ZELTCRS::fetchNext() {
    if (isEOF()) return false;
    ++nCurrRecord_;
    return nCurrRecord_ >= 0 && nCurrRecord_ < nAllRecords_;
}

bool ZELTCRS::fetchPrev() {
    if (isBOF()) return false;
    --nCurrRecord_;
    return nCurrRecord_ >= 0 && nCurrRecord_ < nAllRecords_;
}

// Tests for equality with the end position, which relies on the cursor never passing nAllRecords_.
// An empty set is at both ends at once, wherever its cursor stands.
bool ZELTCRS::isEOF() const {
    return nAllRecords_ <= 0 || nCurrRecord_ == nAllRecords_;
}

bool ZELTCRS::isBOF() const {
    return nAllRecords_ <= 0 || nCurrRecord_ == -1;
}

bool ZELTCRS::moveToIndex(int index) {
    if (index < 0 || index >= nAllRecords_) return false;
    nCurrRecord_ = index;
    return true;
}

// Moves by count and stops at the end positions instead of refusing. With 5 records and the cursor
// on 3, +4 leaves it on 5 and -4 leaves it on -1, both returning false, whereas moveToIndex would
// leave the cursor alone. A count of 0 only tells whether the cursor is on a record.
bool ZELTCRS::skipOff(int count) {
    if (nAllRecords_ <= 0) {
        nCurrRecord_ = -1;
        return false;
    }
    // Added in 64 bits because a large count could overflow an int before the range is checked.
    const std::int64_t moved = std::int64_t(nCurrRecord_) + count;
    if (count > 0) {
        if (moved < nAllRecords_) {
            nCurrRecord_ = int(moved);
            return true;
        }
        nCurrRecord_ = nAllRecords_;
        return false;
    }
    if (count < 0) {
        if (moved >= 0) {
            nCurrRecord_ = int(moved);
            return true;
        }
        nCurrRecord_ = -1;
        return false;
    }
    return onRecord();
}

// ---- cells ----

ZELTCRS::Row ZELTCRS::rowAt(int index) const {
    if (rowsMaterialized_) return rows_[std::size_t(index)];
    return Row{std::uint32_t(index), nullptr};
}

// Decodes one cell from the body without checking row or column, so callers must pass valid ones
// and a set that has a body. Fixed-width types lie in the record itself; texts and blocks hold an
// 8-byte reference there, offset then length, into the extension area. An unknown type reads as an
// empty text.
ZELTCRSCell ZELTCRS::wireCell(std::uint32_t wireRow, int column, ZELTextRead how, std::size_t bound) const {
    const WireColumn& wc = wireColumns_[std::size_t(column)];
    const std::uint8_t* p = body_->data() + recordsOffset_ + std::size_t(wireRow) * recordWidth_ + wc.offset;
    const std::uint8_t* ext = body_->data() + extOffset_;
    switch (wc.type) {
    case ZELTCRSTypeInt8:
    case ZELTCRSTypeInt8B:
        return std::int8_t(p[0]);
    case ZELTCRSTypeInt16:
        return std::int16_t(std::uint16_t(p[0] | p[1] << 8));
    case ZELTCRSTypeInt32:
    case ZELTCRSTypePacked:
    case ZELTCRSTypePackedB:
        return std::int32_t(readWord(p));
    case ZELTCRSTypeInt64:
        return std::int64_t(readLong(p));
    case ZELTCRSTypeFloat:
        return std::bit_cast<float>(readWord(p));
    case ZELTCRSTypeDouble:
        return std::bit_cast<double>(readLong(p));
    case ZELTCRSTypeText:
    case ZELTCRSTypeBlock:
    case ZELTCRSTypeWideText: {
        const std::uint32_t offset = readWord(p);
        const std::int32_t length = std::int32_t(readWord(p + 4));
        // The order of these tests matters: extLength_ - offset is unsigned and would wrap if
        // offset were larger, and a negative length would turn huge as a size_t. With an area of
        // 100 bytes, offset 90 and length 20 fail because 20 > 10, and the cell reads as empty.
        const bool inside = length > 0 && offset <= extLength_ && std::size_t(length) <= extLength_ - offset;
        if (wc.type == ZELTCRSTypeBlock) {
            if (!inside) return std::vector<std::uint8_t>();
            return std::vector<std::uint8_t>(ext + offset, ext + offset + length);
        }
        if (!inside) return std::string();
        if (!texts_) return ZELTCRSTexts::decode(wc.type, ext + offset, std::size_t(length), bound);
        return texts_->read(ext + offset, std::size_t(length), wc.type, wireRow, column, how, bound);
    }
    default:
        return std::string();
    }
}

// Numbers the text columns without gaps so that other columns take no slot: types 4, 9, 14, 101
// give -1, 0, -1, 1. Columns and record count must be set before this call, as both are read here.
// Until it has run, texts_ is null and wireCell decodes texts directly.
void ZELTCRS::readTextsOf(std::shared_ptr<ZELTCRSTextAllowance> allowance) {
    std::vector<int> slots;
    slots.reserve(wireColumns_.size());
    int next = 0;
    for (const WireColumn& column : wireColumns_)
        slots.push_back(column.type == ZELTCRSTypeText || column.type == ZELTCRSTypeWideText ? next++ : -1);
    texts_ = std::make_shared<ZELTCRSTexts>(std::move(allowance), std::move(slots),
                                            std::uint32_t(std::max(nAllRecords_, 0)));
}

std::size_t ZELTCRS::textCells() const {
    if (recordWidth_ == 0) return 0; // records that take no bytes hold no cell
    const auto columns = std::size_t(std::count_if(wireColumns_.begin(), wireColumns_.end(), [](const WireColumn& c) {
        return c.type == ZELTCRSTypeText || c.type == ZELTCRSTypeWideText;
    }));
    return columns * std::size_t(std::max(nAllRecords_, 0));
}

// Does not use or move the cursor. For a decoded record the pointer returned is the set's own, so
// a change made through it shows in the set; for a record in the body it is a new object, built
// again on each call.
std::shared_ptr<ZELTCRSRecord> ZELTCRS::recordAtIndex(int index) const {
    if (index < 0 || index >= nAllRecords_) return nullptr;
    Row row = rowAt(index);
    if (row.cells) return row.cells;
    auto record = std::make_shared<ZELTCRSRecord>();
    record->reserve(wireColumns_.size());
    for (std::size_t c = 0; c < wireColumns_.size(); ++c)
        record->push_back(wireCell(row.wire, int(c)));
    return record;
}

std::optional<ZELTCRSCell> ZELTCRS::fieldValueAtIndex(int index) const {
    if (!onRecord() || index < 0) return std::nullopt;
    Row row = rowAt(nCurrRecord_);
    if (row.cells) {
        // A decoded record is checked against its own size, which need not match the number of
        // descriptors.
        if (std::size_t(index) >= row.cells->size()) return std::nullopt;
        return (*row.cells)[std::size_t(index)];
    }
    if (std::size_t(index) >= wireColumns_.size()) return std::nullopt;
    return wireCell(row.wire, index);
}

std::optional<ZELTCRSCell> ZELTCRS::fieldValueWithName(std::string_view name) const {
    return fieldValueAtIndex(columnIndex(name));
}

std::int32_t ZELTCRS::fieldType(int index) const {
    if (index < 0 || index >= int(fieldBuff_.size())) return 0;
    return fieldBuff_[std::size_t(index)]->fieldType();
}

// Finds a column by name through a map built on first use, and answers -1 for an empty or unknown
// name. The index readers reject -1, so their callers by name pass it on unchecked. The map is
// filled even from const readers.
int ZELTCRS::columnIndex(std::string_view name) const {
    if (name.empty()) return -1;
    if (nameIndex_.empty() && !fieldBuff_.empty()) {
        // Runs from the last column to the first so that the lowest index overwrites the others:
        // if columns 2 and 5 share a name, the map ends up with 2, the same answer as the plain
        // search below.
        for (std::size_t i = fieldBuff_.size(); i-- > 0;)
            if (!fieldBuff_[i]->fieldName().empty()) nameIndex_[fieldBuff_[i]->fieldName()] = int(i);
    }
    auto it = nameIndex_.find(name);
    // Descriptors are shared and can be renamed: trust a hit only while it
    // still names the column, else search again.
    if (it != nameIndex_.end() && it->second < int(fieldBuff_.size()) &&
        fieldBuff_[std::size_t(it->second)]->fieldName() == name) {
        return it->second;
    }
    for (std::size_t i = 0; i < fieldBuff_.size(); ++i)
        if (fieldBuff_[i]->fieldName() == name) {
            // Finding the name here means the map was out of date. Clearing it makes the next
            // lookup rebuild it from the present names.
            nameIndex_.clear();
            return int(i);
        }
    return -1;
}

// ---- reading ----

bool ZELTCRS::isError() const {
    return szResInfo_ && *szResInfo_ == "error";
}

// Reads column 0 of the current record, so the answer depends on where the cursor stands.
std::string ZELTCRS::getError() const {
    return toStringAtIndex(0);
}

std::shared_ptr<TCRSField> ZELTCRS::fieldDescAtIndex(int index) const {
    if (index < 0 || index >= int(fieldBuff_.size())) return nullptr;
    return fieldBuff_[std::size_t(index)];
}

std::shared_ptr<TCRSField> ZELTCRS::fieldDescWithName(std::string_view name) const {
    return fieldDescAtIndex(columnIndex(name));
}

int ZELTCRS::fieldsIndexWithName(std::string_view name) const {
    return columnIndex(name);
}

std::string ZELTCRS::getFieldNameAtIndex(int index) const {
    auto field = fieldDescAtIndex(index);
    return field ? field->fieldName() : std::string();
}

std::string ZELTCRS::getFieldDescAtIndex(int index) const {
    auto field = fieldDescAtIndex(index);
    return field ? field->fieldDesc() : std::string();
}

std::string ZELTCRS::toStringAtIndex(int index) const {
    auto cell = fieldValueAtIndex(index);
    if (!cell) return std::string();
    // The cell is a local copy, so its text can be moved out instead of copied again.
    if (auto* text = std::get_if<std::string>(&*cell)) return std::move(*text);
    return cellText(*cell);
}

std::string ZELTCRS::toStringAtIndex(int index, std::size_t maxBytes) const {
    if (maxBytes == std::string::npos) return toStringAtIndex(index);
    std::string text;
    const bool onWire =
        onRecord() && index >= 0 && std::size_t(index) < wireColumns_.size() && !rowAt(nCurrRecord_).cells;
    // Type 0 stands for a cell that is not in the body, or an index out of range, and sends both
    // down the plain path.
    const std::int32_t type = onWire ? wireColumns_[std::size_t(index)].type : 0;
    if (type == ZELTCRSTypeText || type == ZELTCRSTypeWideText)
        text = std::get<std::string>(wireCell(rowAt(nCurrRecord_).wire, index, ZELTextRead::Bounded, maxBytes));
    else
        text = toStringAtIndex(index);
    // The bounded read limits the work, but this check is what keeps the result within maxBytes,
    // also for numbers and decoded cells.
    if (text.size() <= maxBytes) return text;
    std::size_t cut = maxBytes;
    // Steps back while the first byte to be dropped is a UTF-8 continuation byte, so no character
    // is split. For the bytes 61 C3 A9 and a limit of 2 the cut moves from 2 to 1, leaving "a".
    while (cut > 0 && (std::uint8_t(text[cut]) & 0xc0) == 0x80)
        --cut;
    text.resize(cut);
    return text;
}

void ZELTCRS::appendStringAtIndex(int index, std::string& out, std::size_t maxBytes) const {
    // Packed decimals take this path too and are written as their packed integer, the same digits
    // toStringAtIndex gives. Columns of other types, and edited records, fall through to the
    // ordinary text.
    if (const std::uint8_t* p = wireBytesAtIndex(index))
        if (const auto v = wireInteger(wireColumns_[std::size_t(index)].type, p)) {
            char buffer[24];
            const auto written = std::to_chars(buffer, buffer + sizeof buffer, *v);
            out.append(buffer, std::size_t(written.ptr - buffer));
            return;
        }
    out += maxBytes == std::string::npos ? toStringAtIndex(index) : toStringAtIndex(index, maxBytes);
}

std::string ZELTCRS::toStringWithFieldName(std::string_view name) const {
    return toStringAtIndex(columnIndex(name));
}

std::string ZELTCRS::wholeStringAtIndex(int index) const {
    const bool onWire =
        onRecord() && index >= 0 && std::size_t(index) < wireColumns_.size() && !rowAt(nCurrRecord_).cells;
    const std::int32_t type = onWire ? wireColumns_[std::size_t(index)].type : 0;
    if (type == ZELTCRSTypeText || type == ZELTCRSTypeWideText)
        return std::get<std::string>(wireCell(rowAt(nCurrRecord_).wire, index, ZELTextRead::Whole));
    return toStringAtIndex(index);
}

std::string ZELTCRS::wholeStringWithFieldName(std::string_view name) const {
    return wholeStringAtIndex(columnIndex(name));
}

// For a record in the body the type comes from wireColumns_, the one its bytes were laid out with;
// for a decoded record it comes from the descriptor.
std::int32_t ZELTCRS::toIntAtIndex(int index) const {
    if (!onRecord() || index < 0) return 0;
    const Row row = rowAt(nCurrRecord_);
    if (!row.cells && std::size_t(index) < wireColumns_.size()) {
        // Straight from the record; texts other than 8-bit ones give 0
        // without being decoded.
        const std::int32_t type = wireColumns_[std::size_t(index)].type;
        if (type == ZELTCRSTypeBlock || type == ZELTCRSTypeWideText) return 0;
        return cellInt(wireCell(row.wire, index), type);
    }
    auto cell = fieldValueAtIndex(index);
    return cell ? cellInt(*cell, fieldType(index)) : 0;
}

// Works out the same address as wireCell but reads the stored row in place, sparing the shared
// pointer copy that rowAt makes. A null result covers a cursor off the records, a bad column and a
// decoded record alike.
const std::uint8_t* ZELTCRS::wireBytesAtIndex(int index) const {
    if (!onRecord() || index < 0 || std::size_t(index) >= wireColumns_.size()) return nullptr;
    if (rowsMaterialized_ && rows_[std::size_t(nCurrRecord_)].cells) return nullptr;
    const std::uint32_t wire = rowsMaterialized_ ? rows_[std::size_t(nCurrRecord_)].wire : std::uint32_t(nCurrRecord_);
    return body_->data() + recordsOffset_ + std::size_t(wire) * recordWidth_ + wireColumns_[std::size_t(index)].offset;
}

// Compares raw bytes, so equal texts lying at different offsets end the run. Values 7, 7, 7, 9
// give 3 from record 0 and 1 from record 3. A type of width 0 compares no bytes, and its run
// reaches the last record.
int ZELTCRS::sameWireCellsFrom(int index, int record) const {
    if (rowsMaterialized_ || !body_ || record < 0 || record >= nAllRecords_ || index < 0 ||
        std::size_t(index) >= wireColumns_.size())
        return 0;
    const WireColumn& wc = wireColumns_[std::size_t(index)];
    const std::size_t width = getDataTypeLength(wc.type);
    const std::uint8_t* first = body_->data() + recordsOffset_ + std::size_t(record) * recordWidth_ + wc.offset;
    const std::uint8_t* p = first;
    int r = record + 1;
    for (p += recordWidth_; r < nAllRecords_ && std::memcmp(p, first, width) == 0; ++r, p += recordWidth_) {
    }
    return r - record;
}

bool ZELTCRS::mayHoldBlockAtIndex(int index) const {
    if (!onRecord() || index < 0) return false;
    if (rowAt(nCurrRecord_).cells) return true;
    return std::size_t(index) < wireColumns_.size() && wireColumns_[std::size_t(index)].type == ZELTCRSTypeBlock;
}

std::optional<std::int64_t> ZELTCRS::wireIntegerAtIndex(int index) const {
    const std::uint8_t* p = wireBytesAtIndex(index);
    if (!p) return std::nullopt;
    const std::int32_t type = wireColumns_[std::size_t(index)].type;
    // wireInteger would return the packed form for these types, which is not the number the cell
    // stands for, so they are held back.
    if (type == ZELTCRSTypePacked || type == ZELTCRSTypePackedB) return std::nullopt;
    return wireInteger(type, p);
}

std::optional<ZELTCRS::WireReference> ZELTCRS::wireReferenceAtIndex(int index) const {
    const std::uint8_t* p = wireBytesAtIndex(index);
    if (!p) return std::nullopt;
    const std::int32_t type = wireColumns_[std::size_t(index)].type;
    if (type != ZELTCRSTypeText && type != ZELTCRSTypeBlock && type != ZELTCRSTypeWideText) return std::nullopt;
    return WireReference{readWord(p), std::int32_t(readWord(p + 4))};
}

std::optional<std::size_t> ZELTCRS::textLengthAtIndex(int index, std::size_t most) const {
    const std::uint8_t* p = wireBytesAtIndex(index);
    if (!p) return std::nullopt;
    const std::int32_t type = wireColumns_[std::size_t(index)].type;
    if (type != ZELTCRSTypeText && type != ZELTCRSTypeWideText) return std::nullopt;
    // As wireCell reads the cell.
    const std::uint32_t offset = readWord(p);
    const std::int32_t length = std::int32_t(readWord(p + 4));
    // A reference that does not fit the area counts as an empty text and answers 0, which differs
    // from nothing, the answer for a cell that cannot be measured here.
    if (length <= 0 || offset > extLength_ || std::size_t(length) > extLength_ - offset) return 0;
    const std::uint8_t* text = body_->data() + extOffset_ + offset;
    if (!texts_) return ZELTCRSTexts::textLength(type, text, std::size_t(length), most);
    return texts_->lengthAsRead(text, std::size_t(length), type, rowAt(nCurrRecord_).wire, index, most);
}

// Sets up a reader that steps through one column by record width. It holds a bare pointer into the
// body and owns nothing. 64-bit integers are refused because the reader returns 32 bits.
std::optional<ZELTCRS::WireInts> ZELTCRS::wireInts(int index) const {
    if (rowsMaterialized_ || !body_ || index < 0 || std::size_t(index) >= wireColumns_.size()) return std::nullopt;
    WireInts column;
    switch (wireColumns_[std::size_t(index)].type) {
    case ZELTCRSTypeInt8:
    case ZELTCRSTypeInt8B:
        column.bytes_ = 1;
        break;
    case ZELTCRSTypeInt16:
        column.bytes_ = 2;
        break;
    case ZELTCRSTypeInt32:
    case ZELTCRSTypePacked:
    case ZELTCRSTypePackedB:
        column.bytes_ = 4;
        break;
    default:
        return std::nullopt;
    }
    column.first_ = body_->data() + recordsOffset_ + wireColumns_[std::size_t(index)].offset;
    column.width_ = recordWidth_;
    column.records_ = std::max(nAllRecords_, 0);
    return column;
}

std::int32_t ZELTCRS::toIntWithFieldName(std::string_view name) const {
    return toIntAtIndex(columnIndex(name));
}

// The cell is decoded by its wire type, but the conversion is chosen by the descriptor's type,
// which can be changed separately. That is why the first branch also asks what the cell really
// holds.
std::optional<ZELFloat> ZELTCRS::toZELFloatAtIndex(int index) const {
    if (index < 0 || index >= int(fieldBuff_.size())) return std::nullopt;
    auto cell = fieldValueAtIndex(index);
    if (!cell) return std::nullopt;
    const std::int32_t type = fieldType(index);
    // This range test depends on the type numbers 1 to 4 being the integers up to 32 bits.
    if ((type >= ZELTCRSTypeInt8 && type <= ZELTCRSTypeInt32) || type == ZELTCRSTypeFloat) {
        // An integer's decimal text has no point: the value as it is, with
        // no text made for it (a chart reads one per point).
        if (std::holds_alternative<std::int8_t>(*cell) || std::holds_alternative<std::int16_t>(*cell) ||
            std::holds_alternative<std::int32_t>(*cell) || std::holds_alternative<std::int64_t>(*cell))
            return ZELFloat(cellInt(*cell, type), 0);
        const std::string text = cellText(*cell);
        QV_LOG_DEBUG("fieldName = " + getFieldNameAtIndex(index) + " ; real4 data = " + text);
        const auto point = text.find('.');
        if (point == std::string::npos) return ZELFloat(cellInt(*cell, type), 0);
        const float number = float(cellNumber(*cell));
        // The digits after the point choose the scale: "12.345" has three and gives 12345 with 3,
        // while "12.5" has one and gives 1250 with 2. A float printed without a point has already
        // left above as a whole number.
        if (text.size() - point - 1 == 3) return ZELFloat(ZELClampToInt32(number * 1000.0f), 3);
        return ZELFloat(ZELClampToInt32(number * 100.0f), 2);
    }
    if (type == ZELTCRSTypeInt64 || type == ZELTCRSTypeDouble)
        return ZELFloat::floatWithInt8(ZELClampToInt64(cellNumber(*cell)));
    // The packed integer is handed on exactly as read, with no scaling here.
    if (type == ZELTCRSTypePacked || type == ZELTCRSTypePackedB)
        return ZELFloat::floatWithLong(cellInt(*cell, type));
    return std::nullopt;
}

std::optional<ZELFloat> ZELTCRS::toZELFloatWithFieldName(std::string_view name) const {
    return toZELFloatAtIndex(columnIndex(name));
}

void ZELTCRS::ZELLogField() const {
    for (const auto& field : fieldBuff_)
        QV_LOG_DEBUG("field name : " + field->fieldName() +
                     " , type : " + std::to_string(field->fieldType()));
}
