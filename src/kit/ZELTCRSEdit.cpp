/*
 * Edits a record set in place and derives new sets from it. Rows start out implicit, as record
 * numbers into the body the set was read from, and become an explicit list the first time an edit
 * needs one; a row without cells of its own is still decoded from the body on demand. Row edits
 * therefore touch only the row list, while column edits first decode every record, since the
 * body's layout no longer fits afterwards. Status results are 0 for success and 1 to 3 for a
 * refusal that changes nothing.
 */
#include "kit/ZELTCRS.h"

#include <algorithm>

namespace {

// The range test relies on the order of the type codes: a text type numbered between Int8 and
// Double would count as a number here.
bool isNumericType(std::int32_t type) {
    return (type >= ZELTCRSTypeInt8 && type <= ZELTCRSTypeDouble) || type == ZELTCRSTypePacked ||
           type == ZELTCRSTypePackedB;
}

} // namespace

// Must run before rows_ is changed. Each row keeps its original number, so it can be moved about
// undecoded; the flag stops a second run from undoing edits.
void ZELTCRS::materializeRows() {
    if (rowsMaterialized_) return;
    rows_.clear();
    rows_.reserve(std::size_t(nAllRecords_));
    for (int i = 0; i < nAllRecords_; ++i)
        rows_.push_back({std::uint32_t(i), nullptr});
    rowsMaterialized_ = true;
}

void ZELTCRS::materializeAllCells() {
    materializeRows();
    for (int i = 0; i < nAllRecords_; ++i)
        if (!rows_[std::size_t(i)].cells) rows_[std::size_t(i)].cells = recordAtIndex(i);
}

// Gives a set with the same columns and body but no rows. The descriptors are shared by pointer,
// so changing one shows in both sets. The caller must fill rows_ and then set nAllRecords_ to
// match.
std::shared_ptr<ZELTCRS> ZELTCRS::emptySibling() const {
    auto set = std::make_shared<ZELTCRS>();
    set->fieldBuff_ = fieldBuff_;
    set->nAllFields_ = nAllFields_;
    set->szResInfo_ = szResInfo_;
    set->whole_ = whole_;
    set->body_ = body_;
    set->recordsOffset_ = recordsOffset_;
    set->recordWidth_ = recordWidth_;
    set->extOffset_ = extOffset_;
    set->extLength_ = extLength_;
    set->wireColumns_ = wireColumns_;
    set->texts_ = texts_;
    // Without this, materializeRows would replace the chosen rows with records 0, 1, 2 and so on
    // of the body.
    set->rowsMaterialized_ = true;
    return set;
}

void ZELTCRS::newEmptyRecord() {
    materializeRows();
    auto record = std::make_shared<ZELTCRSRecord>();
    record->reserve(fieldBuff_.size());
    for (const auto& field : fieldBuff_) {
        if (isNumericType(field->fieldType()))
            record->emplace_back(std::int32_t(0));
        else
            record->emplace_back(std::string());
    }
    // The number 0 is a mere filler for a row that brings its own cells.
    rows_.push_back({0, std::move(record)});
    nAllRecords_ = int(rows_.size());
}

void ZELTCRS::replaceFiledValue(const ZELTCRSCell& value, int fieldIndex, int recordIndex) {
    if (recordIndex < 0 || recordIndex >= nAllRecords_ || fieldIndex < 0) return;
    materializeRows();
    Row& row = rows_[std::size_t(recordIndex)];
    // An undecoded row is as wide as the wire columns, so a bad column index is turned away
    // without decoding it.
    const std::size_t width = row.cells ? row.cells->size() : wireColumns_.size();
    if (std::size_t(fieldIndex) >= width) return;
    if (!row.cells) row.cells = recordAtIndex(recordIndex);
    (*row.cells)[std::size_t(fieldIndex)] = value;
}

void ZELTCRS::replaceFiledValueWithFiledName(const ZELTCRSCell& value, std::string_view fieldName,
                                             int recordIndex) {
    const int index = columnIndex(fieldName);
    if (index >= 0) replaceFiledValue(value, index, recordIndex);
}

// An index that is negative or not below the record count appends. The set keeps the caller's
// record itself, not a copy; a null record changes nothing yet also returns 0.
int ZELTCRS::insertRecord(std::shared_ptr<ZELTCRSRecord> record, int index) {
    if (!record) return 0;
    materializeRows();
    if (index < 0 || index >= nAllRecords_)
        rows_.push_back({0, std::move(record)});
    else
        rows_.insert(rows_.begin() + index, Row{0, std::move(record)});
    nAllRecords_ = int(rows_.size());
    return 0;
}

int ZELTCRS::deleteRecordAtIndex(int index) {
    if (index < 0 || index >= nAllRecords_) return 2;
    materializeRows();
    rows_.erase(rows_.begin() + index);
    nAllRecords_ = int(rows_.size());
    // With 3 records and the cursor on 2, a deletion leaves 2 records, so the cursor goes back to
    // 0.
    if (nCurrRecord_ >= nAllRecords_) nCurrRecord_ = 0;
    return 0;
}

int ZELTCRS::insertField(std::shared_ptr<TCRSField> field, const std::optional<ZELTCRSCell>& value,
                         int index) {
    if (!field || !value) return 3;
    materializeAllCells();
    // With 3 columns, an index of -1, 3 or 5 gives 3, the end; 1 stays 1.
    const std::size_t at = index < 0 || index >= nAllFields_ ? fieldBuff_.size() : std::size_t(index);
    fieldBuff_.insert(fieldBuff_.begin() + std::ptrdiff_t(at), std::move(field));
    nAllFields_ = int(fieldBuff_.size());
    for (auto& row : rows_) {
        auto& cells = *row.cells;
        // A record shorter than the insert position gets the value at its end.
        cells.insert(cells.begin() + std::ptrdiff_t(std::min(at, cells.size())), *value);
    }
    wireColumns_.clear();
    invalidateIndex();
    return 0;
}

int ZELTCRS::deleteFieldAtIndex(int index) {
    if (index < 0 || index >= nAllFields_) return 3;
    materializeAllCells();
    fieldBuff_.erase(fieldBuff_.begin() + index);
    nAllFields_ = int(fieldBuff_.size());
    for (auto& row : rows_) {
        auto& cells = *row.cells;
        if (std::size_t(index) < cells.size()) cells.erase(cells.begin() + index);
    }
    // The cells now live in the rows, and these offsets describe the old columns.
    wireColumns_.clear();
    invalidateIndex();
    return 0;
}

int ZELTCRS::deleteFieldWithName(std::string_view name) {
    const int index = columnIndex(name);
    return index < 0 ? 3 : deleteFieldAtIndex(index);
}

int ZELTCRS::insertTCRS(ZELTCRS& other) {
    // Both sets need an information text, and the texts and column counts must agree.
    if (!szResInfo_ || !other.szResInfo_ || *szResInfo_ != *other.szResInfo_ ||
        nAllFields_ != other.nAllFields_)
        return 1;
    materializeRows();
    if (other.fetchFirst()) {
        do {
            auto record = other.recordAtIndex(other.nCurrRecord_);
            // Copies the record, so later edits in one set don't reach the other. The walk moves
            // the other set's cursor.
            rows_.push_back({0, std::make_shared<ZELTCRSRecord>(*record)});
        } while (other.fetchNext());
    }
    nAllRecords_ = int(rows_.size());
    return 0;
}

bool ZELTCRS::reverseRS() {
    materializeRows();
    // Undecoded rows move with their numbers and still find their bytes. The cursor keeps its
    // position, not its record.
    std::reverse(rows_.begin(), rows_.end());
    return true;
}

void ZELTCRS::removeAll() {
    fieldBuff_.clear();
    rows_.clear();
    rowsMaterialized_ = true;
    wireColumns_.clear();
    nAllFields_ = 0;
    nAllRecords_ = 0;
    nCurrRecord_ = 0;
    invalidateIndex();
}

std::shared_ptr<ZELTCRS> ZELTCRS::subTCRSWithRange(int first, int count) {
    // Subtracting avoids overflow in first + count. With 5 records, first 3 and count 3 fail as 3
    // > 2; first 5 and count 0 give an empty set.
    if (first < 0 || count < 0 || first > nAllRecords_ || count > nAllRecords_ - first) return nullptr;
    auto set = emptySibling();
    set->rows_.reserve(std::size_t(count));
    for (int i = first; i < first + count; ++i)
        set->rows_.push_back(rowAt(i));
    set->nAllRecords_ = count;
    return set;
}

// Works in two passes: the target picks records to drop, then every record equal in value to a
// dropped one is left out, duplicates included. A null target keeps all rows.
std::shared_ptr<ZELTCRS> ZELTCRS::fliterWithTarget(ZELTCRSFilterTarget* target) {
    std::vector<ZELTCRSRecord> dropped;
    if (target) {
        for (int i = 0; i < nAllRecords_; ++i) {
            auto answer = target->tcrs(*this, i);
            if (!answer) break; // not implemented: nothing is filtered
            if (*answer) dropped.push_back(*recordAtIndex(i));
        }
    }
    auto set = emptySibling();
    for (int i = 0; i < nAllRecords_; ++i) {
        if (!dropped.empty()) {
            const auto record = recordAtIndex(i);
            if (std::find(dropped.begin(), dropped.end(), *record) != dropped.end()) continue;
        }
        set->rows_.push_back(rowAt(i));
    }
    set->nAllRecords_ = int(set->rows_.size());
    return set;
}

// A record matches only if its first cell equal to the value is at fieldIndex: {5, 5} doesn't
// match 5 in column 1. The result 0 means either record 0 or no match.
int ZELTCRS::recordIndexWithFieldIndex(int fieldIndex, const ZELTCRSCell& value) {
    for (int i = 0; i < nAllRecords_; ++i) {
        const auto record = recordAtIndex(i);
        const auto it = std::find(record->begin(), record->end(), value);
        if (it != record->end() && it - record->begin() == fieldIndex) return i;
    }
    return 0;
}

int ZELTCRS::recordIndexWithFieldName(std::string_view name, const ZELTCRSCell& value) {
    const int index = columnIndex(name);
    return index < 0 ? 0 : recordIndexWithFieldIndex(index, value);
}
