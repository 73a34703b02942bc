#include "quote/ZELAnswerReader.h"

#include "foundation/Text.h"
#include "quote/ZELF10Info.h"
#include "quote/ZELLogonAnswers.h"
#include "quote/ZELNewsErInt.h"
#include "quote/ZELNewsFavInfo.h"
#include "quote/ZELNewsInfo.h"
#include "quote/ZELRecordCells.h"
#include "quote/ZELRequest_Price.h"
#include "quote/ZELRequestsInfo.h"
#include "quote/ZELRequestsQuote.h"
#include "quote/ZELShellBridge.h"
#include "quote/ZELStockNewsInfo.h"
#include "quote/ZELStockReportsContent.h"
#include "quote/ZELStockReportsInfo.h"
#include "quote/ZELStockZhenduanDeFen.h"
#include "quote/ZELStockZhenduanInfo.h"
#include "quote/ZELXXLDInfo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

bool startsWith(const std::string& text, const char* prefix) {
    return text.rfind(prefix, 0) == 0;
}

// The bytes of `text`'s first whole characters that fit in `maxBytes`.
std::size_t wholeCharacters(std::string_view text, std::size_t maxBytes) {
    if (text.size() <= maxBytes) return text.size();
    std::size_t cut = maxBytes;
    while (cut > 0 && (std::uint8_t(text[cut]) & 0xc0) == 0x80)
        --cut;
    return cut;
}

// A bound a text is read to, to tell whether it is longer than `maxBytes`:
// a character more.
std::size_t readingPast(std::size_t maxBytes) {
    return maxBytes < std::string::npos - 4 ? maxBytes + 4 : maxBytes;
}

// `text` as a value that keeps no more than `maxBytes` of it (its start,
// marked cut, when it is longer).
ZELFieldValue keptValue(std::string_view text, std::size_t maxBytes) {
    const std::size_t kept = wholeCharacters(text, maxBytes);
    return kept < text.size() ? ZELFieldValue::cutText(text.substr(0, kept)) : ZELFieldValue(text);
}

// Column `index`'s descriptor, without a count taken (null outside).
const TCRSField* descAt(const ZELTCRS& set, int index) {
    const auto& fields = set.fields();
    return index >= 0 && std::size_t(index) < fields.size() ? fields[std::size_t(index)].get() : nullptr;
}

// The characters of `v` in decimal.
std::size_t decimalLength(std::int32_t v) {
    std::size_t length = v < 0 ? 2 : 1;
    for (std::uint32_t rest = v < 0 ? 0u - std::uint32_t(v) : std::uint32_t(v); rest >= 10; rest /= 10)
        ++length;
    return length;
}

// Whether set `index` has records that hold a cell (a set without columns
// gives no object, however many records it counts).
bool hasRecords(const ZELTCRS::List& sets, std::size_t index) {
    return index < sets.size() && sets[index] && sets[index]->recordsWithCells() > 0;
}

// What a text holds beside its own object (a short one is held inside).
std::size_t heapBytes(const std::string& text) {
    static const std::size_t inside = std::string().capacity();
    return text.capacity() > inside ? text.capacity() + 1 : 0;
}

// What the objects read from one answer may hold, in two parts, each in
// proportion to the answer's bytes (and 4 MiB more):
// - texts: what the texts hold beyond their first kCellText bytes, up to
//   twice the answer's bytes (a byte of an 8-bit text gives up to two of
//   UTF-8, two bytes of a UTF-16 text up to three, and a text read holds
//   at most twice its UTF-16 bytes);
// - objects: what is built for each record and each column (rows, fields,
//   their names and numbers, entries, points, titles), up to the reader's
//   figure per byte of the answer (ZELAnswerCosts): the most that one
//   record and its columns build over the bytes they take on the wire.
// An answer of the record-set format's column types, whatever its rows and
// columns, fits, and so do columns of types it does not know (the rows of a
// list share their fields, see readPrice; the search keeps none of them).
// Texts are kept as far as the part allows, never refused: a text costs
// what is kept of it, the text the record set reads (to its first zero
// byte, whatever its cell declares) and no more than a screen shows
// (ZELFieldValue::kShownBytes, the whole read from the answer when asked);
// titles and ticks share the part among them; quote rows whose texts
// would still need more (columns laid over one another, cells naming long
// texts many times over) keep none: they read their cells from the
// answer's set when asked (rowKeeping, ZELRecordCells). What is built
// beside the texts fits each reader's figure by the figure's making; an
// answer that would still need more is read no further and gives a
// failure (ZELReadAnswer), never the objects read before it.
class ReadAllowance {
public:
    static constexpr std::size_t kFloor = ZELAnswerCosts::kFloor;

    explicit ReadAllowance(std::size_t answerBytes)
        : answerBytes_(answerBytes), textsLeft_(ZELAnswerCosts::kTextsPerByte * answerBytes + kFloor) {}
    // Sets the objects' part by the reader's figure, before it takes any,
    // and `rows` more (what the rows a request asks for may build).
    void objectsPerByte(std::size_t perByte, std::size_t rows = 0) {
        objectsLeft_ = perByte * answerBytes_ + kFloor + rows;
    }
    // Takes `objects` and `texts` bytes; false, now and from then on, once
    // they do not fit.
    bool take(std::size_t objects, std::size_t texts = 0) {
        if (spent_ || objects > objectsLeft_ || texts > textsLeft_) {
            spent_ = true;
            return false;
        }
        objectsLeft_ -= objects;
        textsLeft_ -= texts;
        return true;
    }
    // The most a text read now may hold and still fit, and one byte more:
    // a longer text is read no further than that.
    std::size_t textLimit() const { return spent_ ? 0 : textsLeft_ + ZELAnswerCosts::kCellText + 1; }
    // What texts may still hold beyond their first kCellText bytes.
    std::size_t textsLeft() const { return spent_ ? 0 : textsLeft_; }
    bool spent() const { return spent_; }

private:
    std::size_t answerBytes_;
    std::size_t objectsLeft_ = kFloor;
    std::size_t textsLeft_;
    bool spent_ = false;
};

// Takes what a field's value holds beside the field (a text of more than 15
// bytes): its first kCellText bytes as the cell's, the rest as texts. The
// field itself is counted where the row's list of fields is made, its name
// with its column's.
bool takeValue(const ZELFieldValue& value, ReadAllowance& allowance) {
    const std::size_t held = value.heapBytes();
    const std::size_t cell = std::min(held, ZELAnswerCosts::kCellText);
    return allowance.take(cell, held - cell);
}

// Calls `each` once per record of the set, the cursor on that record, while
// `each` answers true (it answers false when the allowance is spent or the
// records it wants are read). Records that hold no cell give nothing.
template <class F>
void forEachRecord(ZELTCRS& set, F each) {
    if (!set.fetchFirstWithCells()) return;
    do {
        if (!each(set)) return;
    } while (set.fetchNext());
}

std::string infoText(const ZELTCRS& set) {
    return set.RecordsetInfo().value_or("");
}

std::string decimalText(const ZELTCRS& set, const char* column) {
    auto value = set.toZELFloatWithFieldName(column);
    return value ? value->toString() : std::string();
}

float singleOf(const std::string& text) {
    return std::strtof(text.c_str(), nullptr);
}

std::int64_t scaled(float single, std::int32_t magnification) {
    const float v = single * static_cast<float>(magnification);
    if (!std::isfinite(v)) return 0;
    return ZELClampToInt64(v);
}

std::int64_t scaled(const std::string& text, std::int32_t magnification) {
    return scaled(singleOf(text), magnification);
}

bool isInteger(std::int32_t type) {
    return type >= ZELTCRSTypeInt8 && type <= ZELTCRSTypeInt64;
}

// The integer of an integer cell (of types 1 to 5), if the cell is one.
std::optional<std::int64_t> integerOf(const ZELTCRSCell& cell) {
    if (auto* v = std::get_if<std::int8_t>(&cell)) return *v;
    if (auto* v = std::get_if<std::int16_t>(&cell)) return *v;
    if (auto* v = std::get_if<std::int32_t>(&cell)) return *v;
    if (auto* v = std::get_if<std::int64_t>(&cell)) return *v;
    return std::nullopt;
}

// Column `column` (of type `type`) of the current record, the text read as
// a single-precision float. An integer's decimal text reads as the integer
// rounded to a float, which it gives at once.
float singleAt(const ZELTCRS& set, int column, std::int32_t type) {
    if (isInteger(type)) {
        const auto cell = set.fieldValueAtIndex(column);
        if (!cell) return 0;
        if (auto v = integerOf(*cell)) return float(*v);
    }
    return singleOf(ZELColumnText(set, column));
}

// singleAt for an integer or packed cell read straight from its record
// (raw: the cell's integer, a packed decimal's packed integer), with no
// text made: an integer as it is; a packed decimal's text read as a float
// is the float nearest the decimal, its digits over the power of ten
// (both exact floats, one rounding) while the digits fit a float's 24 bits.
std::optional<float> singleOfRaw(std::int32_t raw, std::int32_t type) {
    if (type >= ZELTCRSTypeInt8 && type <= ZELTCRSTypeInt32) return float(raw);
    if (type != ZELTCRSTypePacked) return std::nullopt;
    const auto decimal = ZELFloat::floatWithLong(raw);
    if (!decimal) return 0.0f; // the server's missing mark: no decimal, the empty text
    static constexpr float kPowers[] = {1e0f, 1e1f, 1e2f, 1e3f};
    if (decimal->value() > -(1 << 24) && decimal->value() < (1 << 24))
        return float(decimal->value()) / kPowers[decimal->unit()];
    return std::nullopt;
}

// The columns of a set as the fields of the rows read from it share them:
// each column's name, one copy for all its fields, and its type.
struct RowColumn {
    // The type of a column without a descriptor.
    static constexpr std::int32_t kNoDescriptor = std::numeric_limits<std::int32_t>::min();
    ZELFieldName name;
    std::int32_t type = kNoDescriptor;
    int index = 0; // the set's column
    // A column of a type the format does not know: the empty text in every
    // record.
    bool blank() const { return type != kNoDescriptor && ZELTCRS::getDataTypeLength(type) == 0; }
};

// Which of a set's columns the rows read from it keep.
enum class KeptColumns {
    All,
    // Only columns of the format's types: a column of a type it does not
    // know reads as the empty text in every record, and a row that keeps
    // none of them holds nothing for them, however many a reply carries.
    KnownTypes,
};

// The set's columns, when they fit the allowance (each column's name once,
// whatever the rows); nothing when they do not.
std::optional<std::vector<RowColumn>> rowColumns(const ZELTCRS& set, ReadAllowance& allowance,
                                                 KeptColumns kept = KeptColumns::All) {
    const std::size_t count = std::size_t(std::max(set.fieldCount(), 0));
    auto keeps = [&](const TCRSField* desc) {
        return kept == KeptColumns::All || (desc && ZELTCRS::getDataTypeLength(desc->fieldType()) > 0);
    };
    std::size_t keptCount = count;
    if (kept != KeptColumns::All) {
        keptCount = 0;
        for (std::size_t i = 0; i < count; ++i)
            keptCount += keeps(descAt(set, int(i))) ? 1 : 0;
    }
    if (!allowance.take(keptCount * sizeof(RowColumn))) return std::nullopt;
    std::vector<RowColumn> columns;
    columns.reserve(keptCount);
    for (std::size_t i = 0; i < count; ++i) {
        const TCRSField* desc = descAt(set, int(i));
        if (!keeps(desc)) continue;
        RowColumn& column = columns.emplace_back();
        column.index = int(i);
        if (!desc) continue;
        column.type = desc->fieldType();
        if (desc->fieldName().empty()) continue;
        if (!allowance.take(ZELFieldName::kSharedBytes + heapBytes(desc->fieldName()))) return std::nullopt;
        column.name = ZELFieldName(desc->fieldName());
    }
    return columns;
}

// The rows a list asked for: a page its count of rows, the watch list its
// stocks. A server that sends more gets no more read (nor shown).
int wantedRows(std::int32_t count) {
    return count > 0 ? count : std::numeric_limits<int>::max();
}

// The objects' part of quote rows: a cell of each byte, and the rows a
// request asks for (`count`; for none, a row of each byte).
void allowRows(ReadAllowance& allowance, std::int32_t count, const ZELTCRS& set) {
    if (count > 0)
        allowance.objectsPerByte(ZELAnswerCosts::kCellsPerByte,
                                 std::size_t(std::min(count, set.recordsWithCells())) * ZELAnswerCosts::kRow);
    else
        allowance.objectsPerByte(ZELAnswerCosts::kQuoteRowsPerByte);
}

// How the rows read from one set are made: the shape they share (each
// position's column, its name and sort data) and the set's column each of a
// row's own cells reads (an index into the columns).
struct RowShape {
    std::shared_ptr<ZELFields::Shared> shared = std::make_shared<ZELFields::Shared>();
    std::vector<std::uint32_t> read;

    // What a shape of `positions` positions and `cells` cells holds, beside
    // its names (counted with their columns).
    static std::size_t bytes(std::size_t positions, std::size_t cells) {
        return positions * (sizeof(ZELField) + 4 * sizeof(std::uint32_t) + sizeof(ZELFields::Shared::Named)) +
               cells * sizeof(std::uint32_t);
    }
    // Room for `positions` positions and their fields (fewer where runs
    // share one: done() lets the rest go).
    void reserve(std::size_t positions) {
        shared->fields.reserve(positions);
        shared->fieldAt.reserve(positions);
        shared->cells.reserve(positions);
        read.reserve(positions);
    }
    // A position whose field is the empty text in every row, named and
    // sorted as given: a run of positions with the same field holds it once.
    void blank(const ZELFieldName& name, bool bsort, std::int32_t sortId) {
        add(Last::Blank, ZELField{name, ZELFieldValue(std::string_view()), bsort, sortId});
        shared->cells.push_back(ZELFields::Shared::kShared);
    }
    // A position of the row's own cell of column `column`, named and sorted
    // as `field` says (its value is the row's): a run of cells named and
    // sorted alike (unnamed columns, as a rule) shares one field.
    void cell(std::uint32_t column, ZELField field) {
        add(Last::Cell, std::move(field));
        shared->cells.push_back(std::uint32_t(read.size()));
        read.push_back(column);
    }
    std::shared_ptr<const ZELFields::Shared> done() {
        shared->cellCount = std::uint32_t(read.size());
        shared->fields.shrink_to_fit();
        shared->index();
        return shared;
    }

private:
    // Of which kind of position the last field is.
    enum class Last : std::uint8_t { None, Blank, Cell };

    void add(Last kind, ZELField field) {
        auto& fields = shared->fields;
        if (last != kind || !(fields.back().textId == field.textId) || fields.back().bsort != field.bsort ||
            fields.back().sortId != field.sortId)
            fields.push_back(std::move(field));
        last = kind;
        shared->fieldAt.push_back(std::uint32_t(fields.size() - 1));
    }

    Last last = Last::None;
};

// A shape of every column of `columns`, in order, with no sort data; none
// when it does not fit the allowance.
std::optional<RowShape> plainShape(const std::vector<RowColumn>& columns, ReadAllowance& allowance) {
    if (!allowance.take(RowShape::bytes(columns.size(), columns.size()))) return std::nullopt;
    RowShape shape;
    shape.reserve(columns.size());
    for (std::uint32_t i = 0; i < columns.size(); ++i)
        shape.cell(i, ZELField{columns[i].name, std::nullopt});
    return shape;
}

// How the rows of `shape` read from `set` (up to `wanted`) are kept: each
// row keeps its cells' texts, or the rows read their cells from the set
// when asked (readFromSet). They read the set when their texts would hold
// more than the answer's bytes allow: when the cells they read lie over one
// another in the record (a cell of its own bytes builds less than a byte's
// share; laid over one another, any number of cells build on the same
// bytes), or when the texts they would keep pass what texts may hold (cells
// naming long texts many times over). A text costs what a row keeps of it:
// the text the record set reads (up to its first zero byte, whatever length
// its cell declares), no more than a screen shows (ZELFieldValue::kShownBytes).
struct RowKeeping {
    bool fromSet = false;
    // What a value of a row keeps of a text at the most. Rows that read
    // their set decode each long text once, as far as this: the texts'
    // part of the allowance shared among the long texts their cells name
    // (never less than a long text's first kLongText bytes).
    std::size_t shownBytes = ZELFieldValue::kShownBytes;
};

RowKeeping rowKeeping(ZELTCRS& set, const std::vector<RowColumn>& columns, const std::vector<std::uint32_t>* read,
                      int wanted, const ReadAllowance& allowance) {
    struct Span {
        std::uint32_t begin, end;
    };
    std::vector<Span> spans;
    std::vector<int> texts;
    const std::size_t cells = read ? read->size() : columns.size();
    spans.reserve(cells);
    for (std::size_t at = 0; at < cells; ++at) {
        const RowColumn& column = columns[read ? (*read)[at] : at];
        const TCRSField* desc = descAt(set, column.index);
        const std::uint32_t width = ZELTCRS::getDataTypeLength(column.type);
        if (!desc || width == 0) continue;
        spans.push_back({desc->_dataOff(), desc->_dataOff() + width});
        if (column.type == ZELTCRSTypeText || column.type == ZELTCRSTypeWideText) texts.push_back(column.index);
    }
    // Columns come in the order of their places, as a rule.
    auto before = [](const Span& a, const Span& b) { return a.begin < b.begin; };
    if (!std::is_sorted(spans.begin(), spans.end(), before)) std::sort(spans.begin(), spans.end(), before);
    bool overlaid = false;
    for (std::size_t i = 1; i < spans.size() && !overlaid; ++i)
        overlaid = spans[i].begin < spans[i - 1].end;
    if (texts.empty()) return {overlaid};
    const std::size_t textsLeft = allowance.textsLeft();
    const int records = std::min(set.recordsWithCells(), wanted);
    // What the rows would keep of their texts beyond each cell's first
    // kCellText bytes, counted until it passes what is left. Each text is
    // read no further than it is kept, so that the count reads no more
    // than twice what it counts (a UTF-16 text's unit gives a byte or
    // more), and a byte for each empty text.
    bool fits = !overlaid;
    std::size_t kept = 0;
    for (int r = 0; fits && r < records && set.moveToIndex(r); ++r)
        for (int column : texts) {
            const std::size_t length = set.textLengthAtIndex(column, ZELFieldValue::kShownBytes).value_or(0);
            kept += length - std::min(length, ZELAnswerCosts::kCellText);
            if (kept > textsLeft) {
                fits = false;
                break;
            }
        }
    if (fits) return {};
    // The long texts named (each decoded once when the rows read their
    // set): their column's type and reference.
    struct Named {
        std::int32_t type;
        std::uint32_t offset;
        std::int32_t length;
        auto operator<=>(const Named&) const = default;
    };
    std::vector<Named> longTexts;
    for (int r = 0; r < records && set.moveToIndex(r); ++r)
        for (int column : texts) {
            const auto reference = set.wireReferenceAtIndex(column);
            if (reference && reference->length > ZELRecordCells::kLongText)
                longTexts.push_back({descAt(set, column)->fieldType(), reference->offset, reference->length});
        }
    std::sort(longTexts.begin(), longTexts.end());
    const std::size_t distinct =
        std::size_t(std::unique(longTexts.begin(), longTexts.end()) - longTexts.begin());
    if (distinct == 0) return {true};
    const std::size_t share = ZELAnswerCosts::kCellText + textsLeft / distinct;
    return {true, std::clamp(share, std::size_t(ZELRecordCells::kLongText), ZELFieldValue::kShownBytes)};
}

// Makes the rows of `shape` read their cells from `set` when asked (see
// ZELRecordCells), keeping of a text no more than `shownBytes`, rather than
// keep their texts; or, for rows that keep them (`fromSet` false), read
// from it the whole texts of the cells they keep cut. False when that does
// not fit the allowance.
bool readFromSet(const std::shared_ptr<ZELTCRS>& set, const std::vector<RowColumn>& columns, RowShape& shape,
                 bool fromSet, std::size_t shownBytes, ReadAllowance& allowance) {
    std::vector<ZELRecordCells::Cell> cells;
    if (!allowance.take(sizeof(ZELRecordCells) + shape.read.size() * sizeof(ZELRecordCells::Cell))) return false;
    cells.reserve(shape.read.size());
    for (std::uint32_t k : shape.read)
        cells.push_back({columns[k].index, columns[k].type});
    shape.shared->records = std::make_shared<ZELRecordCells>(set, std::move(cells), shownBytes);
    shape.shared->readsRecords = fromSet;
    return true;
}

// Readies `shape`'s rows to be kept as `keeping` says; false when they
// cannot be kept within the allowance (the answer then gives a failure).
bool keepRows(const RowKeeping& keeping, const std::shared_ptr<ZELTCRS>& set, const std::vector<RowColumn>& columns,
              RowShape& shape, ReadAllowance& allowance) {
    return !keeping.fromSet || readFromSet(set, columns, shape, true, keeping.shownBytes, allowance);
}

// Reads the current record into a row of `shape` (its descriptors too with
// `descriptors`): the texts of the cells the shape reads, back to back, each
// no more than a screen shows (`cut` is set when one is cut), or for a shape
// whose rows read their set when asked, the record's number. False when the
// allowance is spent before the row is whole.
bool readRow(ZELTCRS& set, ZELStock& stock, const std::vector<RowColumn>& columns, const RowShape& shape,
             const std::shared_ptr<const ZELFields::Shared>& shared, bool descriptors, ReadAllowance& allowance,
             bool& cut) {
    // The row (made shared), its place in its list, the end of each cell
    // and the list of descriptors, made at their full size at once.
    const std::size_t count = columns.size();
    const std::size_t reading = shared->readsRecords ? 0 : shape.read.size();
    if (!allowance.take(ZELAnswerCosts::kRow + reading * sizeof(std::uint32_t) +
                        (descriptors ? count * sizeof(std::shared_ptr<TCRSField>) : 0)))
        return false;
    if (descriptors) {
        stock.fieldDes.emplace().reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            stock.fieldDes->push_back(set.fields()[std::size_t(columns[i].index)]);
    }
    const auto record = std::uint32_t(set.currentRecord());
    if (shared->readsRecords) {
        stock.fields.emplace(shared, record);
        return true;
    }
    ZELFields::Cells cells;
    cells.ends.reserve(reading);
    cells.texts.reserve(reading);
    for (std::size_t k = 0; k < reading; ++k) {
        const RowColumn& column = columns[shape.read[k]];
        const std::size_t before = cells.texts.size();
        const bool cellCut =
            ZELAppendCellText(set, column.index, column.type, ZELFieldValue::kShownBytes, cells.texts);
        // A text's first kCellText bytes count as its cell's, the rest as
        // texts (the reserve grows by doubling: its slack is let go below).
        const std::size_t length = cells.texts.size() - before;
        const std::size_t first = std::min(length, ZELAnswerCosts::kCellText);
        if (!allowance.take(first, length - first) || cells.texts.size() >= ZELFields::Cells::kCut) return false;
        cells.ends.push_back(std::uint32_t(cells.texts.size()) | (cellCut ? ZELFields::Cells::kCut : 0));
        cut = cut || cellCut;
    }
    if (cells.texts.capacity() - cells.texts.size() > cells.texts.size() / 4 + 64) cells.texts.shrink_to_fit();
    stock.fields.emplace(shared, std::move(cells), record);
    return true;
}

// Reads the current record into a row of its own fields, each column's
// (a blank for a column of a type the format does not know), and its
// descriptors. False when a text is cut (the row would not read it whole
// again) or the allowance is spent (see ReadAllowance::spent).
bool readOwnRow(const ZELTCRS& set, ZELStock& stock, const std::vector<RowColumn>& columns,
                ReadAllowance& allowance) {
    const std::size_t count = columns.size();
    if (!allowance.take(ZELAnswerCosts::kRow + count * (sizeof(ZELField) + sizeof(std::shared_ptr<TCRSField>))))
        return false;
    std::vector<ZELField> fields;
    fields.reserve(count);
    for (const RowColumn& column : columns) {
        ZELFieldValue value = column.blank()
                                  ? ZELFieldValue(std::string_view())
                                  : ZELCellValue(set, column.index, column.type, ZELFieldValue::kShownBytes);
        if (value.cut()) return false;
        fields.push_back({column.name, std::move(value)});
    }
    // The texts taken once the row is whole (a row read again its other
    // way takes them then).
    for (const ZELField& field : fields)
        if (!takeValue(field.value, allowance)) return false;
    stock.fieldDes.emplace().reserve(count);
    for (const RowColumn& column : columns)
        stock.fieldDes->push_back(set.fields()[std::size_t(column.index)]);
    stock.fields.emplace(std::move(fields));
    return true;
}

// After the rows of `shape` kept their texts: the whole texts of the cells
// they keep cut are read from `set` when asked.
bool readWholeTexts(bool cut, const std::shared_ptr<ZELTCRS>& set, const std::vector<RowColumn>& columns,
                    RowShape& shape, ReadAllowance& allowance) {
    return !cut || shape.shared->readsRecords ||
           readFromSet(set, columns, shape, false, ZELFieldValue::kShownBytes, allowance);
}

std::shared_ptr<ZELBaseResponse> readSearch(ZELBaseRequest& request, const ZELTCRS::List& sets,
                                            ReadAllowance& allowance) {
    auto result = ZELResponse_Price::make();
    if (!hasRecords(sets, 0)) return result;
    auto* search = dynamic_cast<ZELRequest_Search*>(&request);
    allowRows(allowance, search ? search->count : 0, *sets[0]);
    const int wanted = wantedRows(search ? search->count : 0);
    // A search row is read by its names (code, name, market): a column of a
    // type the format does not know would only give it an empty text.
    const auto columns = rowColumns(*sets[0], allowance, KeptColumns::KnownTypes);
    if (!columns) return result;
    auto shape = plainShape(*columns, allowance);
    if (!shape) return result;
    if (!keepRows(rowKeeping(*sets[0], *columns, &shape->read, wanted, allowance), sets[0], *columns, *shape,
                  allowance))
        return result;
    const auto shared = shape->done();
    result->stockArray.emplace();
    bool cut = false;
    forEachRecord(*sets[0], [&](ZELTCRS& set) {
        auto stock = std::make_shared<ZELStock>();
        if (!readRow(set, *stock, *columns, *shape, shared, false, allowance, cut)) return false;
        result->stockArray->push_back(stock);
        return int(result->stockArray->size()) < wanted;
    });
    readWholeTexts(cut, sets[0], *columns, *shape, allowance);
    return result;
}

std::shared_ptr<ZELBaseResponse> readPrice(ZELBaseRequest& request, const ZELTCRS::List& sets,
                                           ReadAllowance& allowance) {
    auto result = ZELResponse_Price::make();
    if (!hasRecords(sets, 0)) return result;
    auto* price = dynamic_cast<ZELRequest_Price*>(&request);
    allowRows(allowance, price ? price->count : 0, *sets[0]);
    const std::vector<std::string> hidden = price ? price->hiddenColumns() : std::vector<std::string>{};
    const int wanted = wantedRows(price ? price->count : 0);
    const auto columns = rowColumns(*sets[0], allowance);
    if (!columns) return result;
    // The rows share their shape: each kept column's name and sort data,
    // and the fields of the kept columns of a type the format does not
    // know, which read as the empty text in every record. A row holds only
    // its other cells' texts, however many columns an answer has.
    if (!allowance.take(RowShape::bytes(columns->size(), columns->size()))) return result;
    RowShape shape;
    shape.reserve(columns->size());
    // A column's field goes where its name says: kept in place, set aside to
    // the row's end (a hidden exchid or classid, each the last of its
    // columns, never shared) or dropped (any other hidden column).
    enum class Place : std::uint8_t { Kept, Exchid, Classid, Dropped };
    std::optional<std::uint32_t> exchid, classid;
    auto field = [&](std::uint32_t i, ZELFieldValue value) {
        return ZELField{(*columns)[i].name, std::move(value), price ? price->sortWithIndex(int(i)) : false,
                        price ? price->fieldWithIndex(int(i)) : 0};
    };
    Place place = Place::Kept;
    for (std::uint32_t i = 0; i < columns->size(); ++i) {
        const RowColumn& column = (*columns)[i];
        // A column named as the one before it goes where that one went.
        if (i == 0 || !(column.name == (*columns)[i - 1].name)) {
            place = Place::Kept;
            if (std::find(hidden.begin(), hidden.end(), column.name.str()) != hidden.end())
                place = column.name == "exchid"    ? Place::Exchid
                        : column.name == "classid" ? Place::Classid
                                                   : Place::Dropped;
        }
        if (place == Place::Exchid) exchid = i;
        if (place == Place::Classid) classid = i;
        if (place != Place::Kept) continue;
        if (column.blank())
            shape.blank(column.name, price ? price->sortWithIndex(int(i)) : false,
                        price ? price->fieldWithIndex(int(i)) : 0);
        else
            shape.cell(i, field(i, std::nullopt));
    }
    if (exchid) shape.cell(*exchid, field(*exchid, std::nullopt));
    if (classid) shape.cell(*classid, field(*classid, std::nullopt));
    if (!keepRows(rowKeeping(*sets[0], *columns, &shape.read, wanted, allowance), sets[0], *columns, shape, allowance))
        return result;
    const auto shared = shape.done();
    result->stockArray.emplace();
    bool cut = false;
    forEachRecord(*sets[0], [&](ZELTCRS& set) {
        auto stock = std::make_shared<ZELStock>();
        if (!readRow(set, *stock, *columns, shape, shared, result->stockArray->empty(), allowance, cut))
            return false;
        result->stockArray->push_back(stock);
        return int(result->stockArray->size()) < wanted;
    });
    readWholeTexts(cut, sets[0], *columns, shape, allowance);
    return result;
}

std::shared_ptr<ZELBaseResponse> readSimplekmins(const ZELTCRS::List& sets, ReadAllowance& allowance) {
    auto result = ZELResponse_Simplekmins::make();
    if (!hasRecords(sets, 0)) return result;
    allowance.objectsPerByte(ZELAnswerCosts::kCellsPerByte, ZELAnswerCosts::kRow); // a head, a point a record
    ZELTCRS& head = *sets[0];
    head.fetchFirst();
    auto stock = std::make_shared<ZELStock>();
    std::int32_t magnification = 1;
    std::optional<std::string> close;
    const auto columns = rowColumns(head, allowance);
    if (!columns) return result;
    const RowKeeping keeping = rowKeeping(head, *columns, nullptr, 1, allowance);
    head.fetchFirst();
    // The head is one row: it keeps its fields itself (what the rows of a
    // list share pays off only over many), unless a text of it is cut or
    // its texts would hold more than the answer's bytes: then it reads its
    // set as a list's rows do.
    if (keeping.fromSet || !readOwnRow(head, *stock, *columns, allowance)) {
        if (allowance.spent()) return result;
        *stock = ZELStock();
        auto shape = plainShape(*columns, allowance);
        if (!shape || !keepRows(keeping, sets[0], *columns, *shape, allowance)) return result;
        head.fetchFirst();
        bool cut = false;
        if (!readRow(head, *stock, *columns, *shape, shape->done(), true, allowance, cut) ||
            !readWholeTexts(cut, sets[0], *columns, *shape, allowance))
            return result;
    }
    stock->fields->forEachNamed({"precision", "zrsp"}, [&](const ZELField& f) {
        if (f.textId == "precision") {
            // 10 to the power precision + 1; a precision outside 0..8 keeps the default.
            const std::int32_t precision = foundation::text::intValue(f.value.value_or(""));
            if (precision >= 0 && precision <= 8)
                for (std::int32_t k = 0; k <= precision; ++k)
                    magnification *= 10;
        } else if (f.textId == "zrsp") {
            close = f.value.value_or(""); // packed decimals as decimals, not as their packed integer
        }
    });
    if (magnification == 1) magnification = 10000;
    const std::int64_t closeValue = close ? scaled(*close, magnification) : 0;
    result->stock = stock;
    if (!hasRecords(sets, 1)) return result;
    const std::size_t points = std::size_t(sets[1]->recordsWithCells());
    if (!allowance.take(points * ZELSimplekmins::kPointBytes)) return result;
    ZELSimplekmins& list = stock->simplekmins.emplace();
    list.reserve(points);
    list.setScale(magnification, closeValue);
    const int time = sets[1]->fieldsIndexWithName("hqtm");
    const int price = sets[1]->fieldsIndexWithName("zjcj");
    const auto priceColumn = sets[1]->fieldDescAtIndex(price);
    const std::int32_t priceType = priceColumn ? priceColumn->fieldType() : 0;
    // A point a record: integer cells straight from the records where the
    // columns allow it.
    const auto times = sets[1]->wireInts(time);
    const auto prices = sets[1]->wireInts(price);
    if ((prices || price < 0) && (times || time < 0)) {
        // A price of one byte scaled once for each of its values.
        std::vector<std::int64_t> scaledBytes;
        if (prices && (priceType == ZELTCRSTypeInt8 || priceType == ZELTCRSTypeInt8B)) {
            scaledBytes.reserve(256);
            for (int raw = -128; raw < 128; ++raw)
                scaledBytes.push_back(scaled(float(raw), magnification));
        }
        auto priceAt = [&](int record) -> std::int64_t {
            if (!scaledBytes.empty()) return scaledBytes[std::size_t(prices->at(record) + 128)];
            if (!prices) return 0;
            std::optional<float> single = singleOfRaw(prices->at(record), priceType);
            if (!single && sets[1]->moveToIndex(record)) single = singleAt(*sets[1], price, priceType);
            return scaled(single.value_or(0), magnification);
        };
        if (times)
            times->forEach([&](int record, std::int32_t t) { list.append(t, priceAt(record)); });
        else
            list.appendUntimed(points, [&](std::size_t record) { return priceAt(int(record)); });
        return result;
    }
    forEachRecord(*sets[1], [&](ZELTCRS& set) {
        const int record = set.currentRecord();
        std::int64_t value = 0;
        if (price >= 0) {
            std::optional<float> single;
            if (prices) single = singleOfRaw(prices->at(record), priceType);
            value = scaled(single ? *single : singleAt(set, price, priceType), magnification);
        }
        list.append(times ? times->at(record) : time < 0 ? 0 : set.toIntAtIndex(time), value);
        return true;
    });
    return result;
}

std::shared_ptr<ZELBaseResponse> readKline(const ZELTCRS::List& sets) {
    auto result = ZELResponse_kline::make();
    auto contains = [](const ZELTCRS& set, const char* word) {
        return !set.RecordsetInfo() || set.RecordsetInfo()->find(word) != std::string::npos;
    };
    for (const char* word : {"hq.kxbase", "hq.zx"}) {
        for (const auto& set : sets) {
            if (set && contains(*set, word)) {
                result->zelSet.push_back(set);
                break;
            }
        }
    }
    for (const auto& set : sets) {
        if (!set || !set->RecordsetInfo()) continue;
        const std::string& info = *set->RecordsetInfo();
        if (info.find("hq.kxbase") == std::string::npos && info.find("hq.zx") == std::string::npos)
            result->zelSet.push_back(set);
    }
    return result;
}

// The entries of set 0, one per record, up to `wanted`: the list keeps the
// set and reads an entry's keys from its record when asked (ZELInfoRows), so
// that it holds nothing per record beyond the answer's own bytes. Records
// that hold no cell give none.
ZELInfoList entriesOf(const ZELTCRS::List& sets, ZELInfoLayout layout, int wanted = wantedRows(0)) {
    if (sets.empty() || !sets[0]) return {};
    const std::size_t records = std::size_t(std::max(sets[0]->recordsWithCells(), 0));
    const std::size_t count = std::min(records, std::size_t(wanted));
    if (count == 0) return {};
    return ZELInfoList(std::make_shared<ZELInfoRows>(sets[0], std::move(layout), count));
}

// A result whose `infolistArray` holds one entry per record of set 0.
template <class Result, class Record>
std::shared_ptr<Result> readInfoList(const ZELTCRS::List& sets, int wanted = wantedRows(0)) {
    auto result = Result::make();
    result->infolistArray = entriesOf(sets, Record::layout(), wanted);
    return result;
}

template <class Result>
std::shared_ptr<Result> readErInt(const ZELTCRS::List& sets, const char* key) {
    auto result = Result::make();
    result->infolistArray = entriesOf(sets, ZELNewsErInt::layout(key));
    return result;
}

std::shared_ptr<ZELBaseResponse> readUpLoad(const ZELTCRS::List& sets) {
    auto result = ZELResponse_UpLoad::make();
    result->bsucess = false;
    if (hasRecords(sets, 0)) {
        sets[0]->fetchFirst();
        result->bsucess = sets[0]->toStringWithFieldName("ER_String") == "OK";
    }
    return result;
}

std::shared_ptr<ZELBaseResponse> readDownLoad(const ZELTCRS::List& sets) {
    auto result = ZELResponse_DownLoad::make();
    if (!hasRecords(sets, 0)) return result;
    sets[0]->fetchFirst();
    std::string text = sets[0]->toStringWithFieldName("ER_String");
    if (text.empty()) {
        result->bsucess = false;
        return result;
    }
    if (auto eq = text.find('='); eq != std::string::npos) text = text.substr(eq + 1);
    std::vector<stockSelf> stocks;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('|', start);
        if (end == std::string::npos) end = text.size();
        const std::string piece = text.substr(start, end - start);
        // A piece without "." names no market and is skipped.
        if (auto dot = piece.find('.'); !piece.empty() && dot != std::string::npos)
            stocks.emplace_back(piece.substr(0, dot), foundation::text::intValue(piece.substr(dot + 1)), 0);
        start = end + 1;
    }
    if (auto& replace = ZELShellBridge::shared().replaceWatchList) replace(stocks);
    return result;
}

std::shared_ptr<ZELBaseResponse> readList(const ZELTCRS::List& sets, ReadAllowance& allowance) {
    auto result = ZELResponse_List::make();
    if (!hasRecords(sets, 0)) return result;
    allowance.objectsPerByte(ZELAnswerCosts::kTitlesPerByte);
    const std::size_t records = std::size_t(sets[0]->recordsWithCells());
    if (!allowance.take(records * sizeof(std::uint32_t))) return result;
    result->mainTitles.emplace();
    const int column = sets[0]->fieldsIndexWithName("F_SNAME");
    const auto desc = sets[0]->fieldDescAtIndex(column);
    const std::int32_t type = desc ? desc->fieldType() : 0;
    // A title keeps no more than a screen shows, and the titles share what
    // texts may hold beyond their first bytes.
    const std::size_t shown =
        std::min(ZELFieldValue::kShownBytes, ZELAnswerCosts::kCellText + allowance.textsLeft() / records);
    // An integer's text (a packed decimal's packed integer, as the set
    // writes it) written straight from the records, each within its cell's
    // share.
    if (const auto ints = sets[0]->wireInts(column)) {
        // The block measured first, then written.
        std::vector<std::uint32_t> ends(records);
        std::size_t texts = 0;
        ints->forEach([&](int r, std::int32_t v) { ends[std::size_t(r)] = std::uint32_t(texts += decimalLength(v)); });
        std::string bytes(texts, '\0');
        ints->forEach([&](int r, std::int32_t v) {
            std::to_chars(bytes.data() + (r == 0 ? 0 : ends[std::size_t(r) - 1]), bytes.data() + ends[std::size_t(r)], v);
        });
        allowance.take(texts);
        result->mainTitles->assign(std::move(bytes), std::move(ends));
        return result;
    }
    result->mainTitles->reserve(records);
    forEachRecord(*sets[0], [&](ZELTCRS& set) {
        // An integer's text written at once, as the set writes it.
        char digits[24];
        std::string text;
        std::string_view title;
        if (const auto v = isInteger(type) ? set.wireIntegerAtIndex(column) : std::nullopt)
            title = std::string_view(digits, std::size_t(std::to_chars(digits, digits + sizeof digits, *v).ptr - digits));
        else
            title = text = set.toStringAtIndex(column, shown);
        const std::size_t cell = std::min(title.size(), ZELAnswerCosts::kCellText);
        if (!allowance.take(cell, title.size() - cell)) return false;
        result->mainTitles->push_back(title);
        return true;
    });
    result->mainTitles->shrink_to_fit();
    return result;
}

std::shared_ptr<ZELBaseResponse> readF10(const ZELTCRS::List& sets) {
    if (!sets.empty() && sets[0] && infoText(*sets[0]) == "get xxld")
        return readInfoList<ZELResponse_XXLD, ZELXXLDInfo>(sets);
    auto result = ZELResponse_F10::make();
    result->infoContent = entriesOf(sets, ZELF10Info::layout());
    return result;
}

std::shared_ptr<ZELBaseResponse> readReports(const ZELTCRS::List& sets) {
    if (!sets.empty() && sets[0] && infoText(*sets[0]) == "get GongSiYanJiuSuLan")
        return readInfoList<ZELResponse_StockReports, ZELStockReportsInfo>(sets);
    return readInfoList<ZELResponse_StockReportsNews, ZELStockReportsContent>(sets);
}

// Null for a diagnosis answer of another kind.
std::shared_ptr<ZELBaseResponse> readZhenduan(const ZELTCRS::List& sets) {
    const std::string info = !sets.empty() && sets[0] ? infoText(*sets[0]) : std::string();
    if (info == "get GeGuZhenDuanDeFen")
        return readInfoList<ZELResponse_StockZhenduan, ZELStockZhenduanDeFen>(sets);
    if (info == "get GeGuZhenDuan")
        return readInfoList<ZELResponse_StockZhenduanDetailed, ZELStockZhenduanInfo>(sets);
    return nullptr;
}

std::shared_ptr<ZELBaseResponse> readCJMX(ZELBaseRequest& request, const ZELTCRS::List& sets,
                                          ReadAllowance& allowance) {
    auto result = ZELResponse_StockCJMX::make();
    auto* ticks = dynamic_cast<ZELRequest_StockCJMX*>(&request);
    const std::int32_t count = ticks ? ticks->count : 0;
    const int wanted = wantedRows(count);
    // The ticks asked for, or a tick of each byte for a request without a
    // count.
    if (count > 0) {
        const int records = sets.size() > 1 && sets[1] ? sets[1]->recordsWithCells() : 0;
        allowance.objectsPerByte(0, std::size_t(std::min(count, records)) * ZELAnswerCosts::kTick);
    } else {
        allowance.objectsPerByte(ZELAnswerCosts::kTicksPerByte);
    }
    // A tick's volume keeps no more than a screen shows, and the ticks
    // share what texts may hold beyond their first bytes.
    const int tickRecords = sets.size() > 1 && sets[1] ? sets[1]->recordsWithCells() : 0;
    const std::size_t ticksRead = std::size_t(std::max(1, std::min(wanted, tickRecords)));
    const std::size_t shown =
        std::min(ZELFieldValue::kShownBytes, ZELAnswerCosts::kCellText + allowance.textsLeft() / ticksRead);
    std::vector<std::shared_ptr<ZELStock>> stocks;
    std::optional<ZELField> close;
    for (std::size_t index = 0; index < sets.size(); ++index) {
        const auto& set = sets[index];
        if (!set) continue;
        set->fetchFirst();
        if (index == 1) {
            if (!close) break;
            // The names every tick's fields share.
            const ZELFieldName fbtm("fbtm"), zjcj("zjcj"), cjsl("cjsl"), direct("direct"), tcount("tcount");
            const int cjslColumn = set->fieldsIndexWithName("cjsl");
            forEachRecord(*set, [&](ZELTCRS& s) {
                auto stock = std::make_shared<ZELStock>();
                stock->fields.emplace().reserve(6);
                const std::int32_t t = s.toIntWithFieldName("fbtm");
                char time[32];
                std::snprintf(time, sizeof time, "%02i:%02i", t / 100, t % 100);
                stock->fields->push_back({fbtm, std::string(time)});
                stock->fields->push_back({zjcj, decimalText(s, "zjcj")});
                stock->fields->push_back({cjsl, keptValue(s.toStringAtIndex(cjslColumn, readingPast(shown)), shown)});
                stock->fields->push_back({direct, std::to_string(s.toIntWithFieldName("direct"))});
                stock->fields->push_back({tcount, std::to_string(s.toIntWithFieldName("tcount"))});
                stock->fields->push_back({close->textId, close->value});
                if (!allowance.take(ZELAnswerCosts::kRow + stock->fields->capacity() * sizeof(ZELField)))
                    return false;
                for (const auto& f : *stock->fields)
                    if (!takeValue(f.value, allowance)) return false;
                stocks.push_back(stock);
                return int(stocks.size()) < wanted;
            });
            continue;
        }
        if (index == 0 && hasRecords(sets, 0)) {
            if (auto zrsp = set->toZELFloatWithFieldName("zrsp")) close = ZELField{"zrsp", zrsp->toString()};
        }
        result->zelArray.push_back(set);
    }
    if (close) result->fieldArray = std::move(stocks);
    return result;
}

} // namespace

std::size_t ZELAnswerCosts::entryObjects() {
    return 0; // a list keeps its answer's record set and reads an entry's cells when asked
}

bool ZELAppendCellText(const ZELTCRS& set, int column, std::int32_t type, std::size_t maxBytes,
                       std::string& texts) {
    auto append = [&](std::string_view text) {
        const std::size_t kept = wholeCharacters(text, maxBytes);
        texts.append(text.data(), kept);
        return kept < text.size();
    };
    if (isInteger(type)) {
        auto decimal = [&](std::int64_t v) {
            char text[24];
            const auto end = std::to_chars(text, text + sizeof text, v).ptr;
            return append(std::string_view(text, std::size_t(end - text)));
        };
        // Straight from the record while it is on the wire.
        if (const auto v = set.wireIntegerAtIndex(column)) return decimal(*v);
        const auto cell = set.fieldValueAtIndex(column);
        if (!cell) return false;
        if (auto v = integerOf(*cell)) return decimal(*v);
    }
    return append(ZELColumnText(set, column, readingPast(maxBytes)));
}

ZELFieldValue ZELCellValue(const ZELTCRS& set, int column, std::int32_t type, std::size_t maxBytes) {
    // An integer straight from the record, its text made in place.
    if (const auto v = isInteger(type) ? set.wireIntegerAtIndex(column) : std::nullopt) {
        char digits[24];
        const char* end = std::to_chars(digits, digits + sizeof digits, *v).ptr;
        return keptValue(std::string_view(digits, std::size_t(end - digits)), maxBytes);
    }
    std::string text;
    const bool cut = ZELAppendCellText(set, column, type, maxBytes, text);
    return cut ? ZELFieldValue::cutText(text) : ZELFieldValue(std::string_view(text));
}

std::string ZELColumnText(const ZELTCRS& set, int column, std::size_t maxBytes) {
    const TCRSField* desc = descAt(set, column);
    if (desc && desc->fieldType() == ZELTCRSTypePacked) {
        auto value = set.toZELFloatAtIndex(column);
        return value ? value->toString() : std::string();
    }
    return set.toStringAtIndex(column, maxBytes);
}

namespace {

std::shared_ptr<ZELBaseResponse> readWithin(ZELBaseRequest& request, const ZELTCRS::List& sets,
                                            const std::vector<std::uint8_t>& body, ReadAllowance& allowance) {
    const std::string& key = request.idkey;
    if (startsWith(key, "ZELRequestRegister")) return ZELReadRegisterAnswer(sets);
    if (startsWith(key, "ZELRequestRegBackground")) return ZELReadRegBackgroundAnswer(sets);
    if (startsWith(key, "ZELRequestLogonServer")) return ZELReadLogonAnswer(sets, request.askedCountingSleep);
    if (startsWith(key, "ZELRequestLogonMenu")) return ZELReadMenuAnswer(body);
    if (startsWith(key, "ZELRequestSearch")) return readSearch(request, sets, allowance);
    if (startsWith(key, "ZELRequestPrice") || startsWith(key, "ZELRequestCyjj"))
        return readPrice(request, sets, allowance);
    if (startsWith(key, "ZELRequestSimplekmins")) return readSimplekmins(sets, allowance);
    if (startsWith(key, "ZELRequestkline")) return readKline(sets);
    if (startsWith(key, "ZELRequestNewsFavorited"))
        return readInfoList<ZELResponse_News_Favorited, ZELNewsFavInfo>(sets,
                                                                        ZELRequest_News_Favorited::kSize);
    if (startsWith(key, "ZELRequestNewsAddFavorited"))
        return readErInt<ZELResponse_News_AddFavorited>(sets, "fkey");
    if (startsWith(key, "ZELRequestNewsDelFavorited"))
        return readErInt<ZELResponse_News_DelFavorited>(sets, "dkey");
    if (startsWith(key, "ZELRequestNewsScore")) return readErInt<ZELResponse_News_Score>(sets, "skey");
    if (startsWith(key, "ZELRequestUpLoad")) return readUpLoad(sets);
    if (startsWith(key, "ZELRequestDownLoad")) return readDownLoad(sets);
    if (startsWith(key, "ZELRequestList")) return readList(sets, allowance);
    if (startsWith(key, "ZELRequestNews")) {
        // A page of the column: the entries it asked for.
        auto* news = dynamic_cast<ZELRequest_News*>(&request);
        return readInfoList<ZELResponse_News, ZELNewsInfo>(sets, wantedRows(news ? news->size : 0));
    }
    if (startsWith(key, "ZELRequestF10")) return readF10(sets);
    if (startsWith(key, "ZELRequestStockNews"))
        return readInfoList<ZELResponse_StockNews, ZELStockNewsInfo>(sets);
    if (startsWith(key, "ZELRequestStockReports")) return readReports(sets);
    if (startsWith(key, "ZELRequestStockCurData")) {
        auto result = ZELResponse_StockCurData::make();
        if (!sets.empty()) result->zelResult = sets[0];
        return result;
    }
    if (startsWith(key, "ZELRequestStockFschart")) {
        auto result = ZELResponse_StockFschart::make();
        result->zelSet = sets;
        return result;
    }
    if (startsWith(key, "ZELRequestStockCJMX")) return readCJMX(request, sets, allowance);
    if (startsWith(key, "ZELRequestStockZhenduan")) return readZhenduan(sets);
    return nullptr;
}

} // namespace

std::shared_ptr<ZELBaseResponse> ZELReadAnswer(ZELBaseRequest& request, const ZELTCRS::List& sets,
                                               const std::vector<std::uint8_t>& body) {
    if (!sets.empty() && sets[0] && sets[0]->isError()) {
        sets[0]->fetchFirst();
        return ZELBaseResponse::failure(sets[0]->getError());
    }
    std::size_t answerBytes = body.size();
    for (const auto& set : sets)
        if (set) answerBytes = std::max(answerBytes, set->bodyLength());
    ReadAllowance allowance(answerBytes);
    auto result = readWithin(request, sets, body, allowance);
    // An answer whose objects would not fit was not read whole: it is no
    // answer, and nothing read of it is kept.
    if (allowance.spent()) return ZELBaseResponse::failure(ZELErrorTextIllegalData);
    return result;
}
