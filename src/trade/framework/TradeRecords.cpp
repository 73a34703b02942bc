/*
 * Reads a reply's fields on demand from one shared record set instead of copying them. The
 * constructor maps field names to indices once; only() and column() pass on that map and the set,
 * so what they return moves the same cursor as the original. Every read goes through at(), which
 * sets the cursor first.
 */
#include "trade/framework/TradeRecords.h"

#include <algorithm>

TradeRecords::TradeRecords(std::shared_ptr<ZELTCRS> set) {
    if (!set) return;
    auto names = std::make_shared<std::map<std::string, int, std::less<>>>();
    // A later field overwrites an earlier one of its name: for a, b, a the map holds a at 2.
    for (int i = 0; i < set->fieldCount(); ++i) (*names)[set->getFieldNameAtIndex(i)] = i;
    lastOfName_ = std::move(names);
    // Clamped before the cast, as a negative count would become a huge size.
    count_ = std::size_t(std::max(set->recordsWithCells(), 0));
    set_ = std::move(set);
}

TradeRecords TradeRecords::of(const ZELTCRS::List& sets, std::size_t index) {
    return index < sets.size() ? TradeRecords(sets[index]) : TradeRecords();
}

TradeRecords TradeRecords::only(const std::vector<std::size_t>& rows) const {
    TradeRecords out;
    out.set_ = set_;
    out.lastOfName_ = lastOfName_;
    out.picked_ = true;
    out.rows_.reserve(rows.size());
    // Rows are translated back to the set's own: on a list of records 4 and 7, only({1}) holds 7.
    // Rows out of range are left out.
    for (std::size_t row : rows)
        if (row < size()) out.rows_.push_back(picked_ ? rows_[row] : std::uint32_t(row));
    return out;
}

ZELTCRS* TradeRecords::at(std::size_t row) const {
    if (row >= size()) return nullptr;
    // The returned pointer is the shared set itself, so the next read moves it to another record.
    set_->moveToIndex(int(picked_ ? rows_[row] : row));
    return set_.get();
}

int TradeRecords::fieldIndex(std::string_view name) const {
    if (!lastOfName_) return -1;
    auto it = lastOfName_->find(name);
    return it == lastOfName_->end() ? -1 : it->second;
}

std::optional<std::string> TradeRecords::find(std::size_t row, std::string_view name) const {
    const int index = fieldIndex(name);
    if (index < 0) return std::nullopt;
    ZELTCRS* set = at(row);
    if (!set) return std::nullopt;
    return set->toStringAtIndex(index);
}

TradeRecords::Record TradeRecords::record(std::size_t row) const {
    Record fields;
    ZELTCRS* set = at(row);
    if (!set) return fields;
    for (const auto& [name, index] : *lastOfName_) fields.emplace(name, set->toStringAtIndex(index));
    return fields;
}

std::string TradeRecords::shortOf(std::string_view text) {
    if (text.size() <= kShortTextBytes) return std::string(text);
    // Steps back over UTF-8 continuation bytes: a character begun at byte 16383 and running past
    // the limit is left out whole.
    std::size_t cut = kShortTextBytes;
    while (cut > 0 && (std::uint8_t(text[cut]) & 0xc0) == 0x80) --cut;
    return std::string(text.substr(0, cut));
}

std::string TradeRecords::shortField(std::size_t row, std::string_view name) const {
    const int index = fieldIndex(name);
    ZELTCRS* set = index >= 0 ? at(row) : nullptr;
    return set ? shortText(*set, index) : std::string();
}

RowTexts TradeRecords::column(std::string_view name) const {
    const int index = fieldIndex(name);
    // An unknown name still gives size() rows, all empty.
    if (index < 0) return RowTexts(size(), [](std::size_t) { return std::string(); });
    return RowTexts(size(), [records = std::make_shared<const TradeRecords>(*this), index](std::size_t row) {
        ZELTCRS* set = records->at(row);
        return set ? shortText(*set, index) : std::string();
    });
}
