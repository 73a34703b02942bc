#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/ZELTCRS.h"
#include "trade/framework/RowTexts.h"

// A reply's records as they came: a list, picker or form keeps its reply's
// record set and which of its records it lists, and reads a record's fields
// when it shows or acts on one. It costs the reply's bytes and a few bytes a
// listed record, however many fields the records hold.
//
//   TradeRecords products(set);                   // every record, in order
//   products.field(0, "pdctcode");                // "" when there is none
//   std::vector<std::size_t> mains = ...;         // rows chosen by their fields
//   TradeRecords accounts = products.only(mains);
//
// A record's field of a name is its last field of that name (as a map of
// its fields would hold it). Reading moves the set's cursor; a kept set is
// not edited.
class TradeRecords {
public:
    using Record = std::map<std::string, std::string>;

    TradeRecords() = default;
    // Every record of the set; none when its records hold no cell.
    explicit TradeRecords(std::shared_ptr<ZELTCRS> set);
    // Every record of the reply's set at `index`; none when it has fewer.
    static TradeRecords of(const ZELTCRS::List& sets, std::size_t index);

    // These rows (indices below size()), in the order given.
    TradeRecords only(const std::vector<std::size_t>& rows) const;

    std::size_t size() const { return picked_ ? rows_.size() : count_; }
    bool empty() const { return size() == 0; }

    // The row's field of that name; nothing when it has none or the row is
    // out of range.
    std::optional<std::string> find(std::size_t row, std::string_view name) const;
    // The same, empty when there is none.
    std::string field(std::size_t row, std::string_view name) const { return find(row, name).value_or(std::string()); }
    // Every field of the row by name; empty out of range.
    Record record(std::size_t row) const;
    Record operator[](std::size_t row) const { return record(row); }
    // One field of every row, in order, each read when it is asked for (as
    // shortField reads it: for a list's rows).
    RowTexts column(std::string_view name) const;

    // A field as a list shows it or tells records apart by it: its first
    // kShortTextBytes (whole characters), read no further into the reply
    // (a reply's records may all name one text of megabytes). A text past
    // that is told by its start.
    static constexpr std::size_t kShortTextBytes = std::size_t(16) << 10;
    std::string shortField(std::size_t row, std::string_view name) const;
    static std::string shortText(const ZELTCRS& set, int index) { return set.toStringAtIndex(index, kShortTextBytes); }
    // A text cut as shortText cuts a field.
    static std::string shortOf(std::string_view text);

    // For readers of their own: the set on the row's record (null out of
    // range), and where the records hold a field of that name (-1: nowhere).
    ZELTCRS* at(std::size_t row) const;
    int fieldIndex(std::string_view name) const;

private:
    std::shared_ptr<ZELTCRS> set_;
    std::shared_ptr<const std::map<std::string, int, std::less<>>> lastOfName_;
    std::size_t count_ = 0;
    bool picked_ = false;
    std::vector<std::uint32_t> rows_;
};
