#pragma once

// Answers whose records' text cells all name one long text of the extension
// area, for the readers that keep what they read (the readers' table test and
// their benchmarks): a cell is a reference {offset, length} into that area,
// and nothing keeps two cells from naming the same bytes.
#include "quote/RecordSetBuilder.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace answershapes {

using B = RecordSetBuilder;
using Bytes = B::Bytes;

struct Column {
    std::string name;
    B::Type type;
};

// The number of an integer column of a record (its record and column).
using Numbers = std::function<std::int64_t(std::uint32_t record, std::size_t column)>;

// A set of `records` records of `columns`, every text cell naming the one
// text of `textBytes` bytes (letters, see RecordSetBuilder::lettersText);
// the integer cells as `numbers` says (0 without it).
inline Bytes namingOneText(const std::vector<Column>& columns, std::uint32_t records, std::size_t textBytes,
                           const Numbers& numbers = {}) {
    std::vector<B::Placed> placed;
    std::uint32_t offset = 0;
    for (const Column& c : columns) {
        placed.push_back({c.name, c.type, offset});
        offset += c.type == B::Int32 || c.type == B::Packed ? 4 : 8;
    }
    std::vector<std::vector<B::RecordCell>> cells(records);
    for (std::uint32_t r = 0; r < records; ++r)
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const B::Type type = columns[c].type;
            if (type == B::Text || type == B::WText || type == B::Block)
                cells[r].push_back(B::Reference{0, std::int32_t(textBytes)});
            else
                cells[r].push_back(numbers ? numbers(r, c) : std::int64_t{0});
        }
    return B::referring(placed, cells, B::lettersText(textBytes));
}

// A set of one record of short texts, one a column.
inline Bytes oneRecord(const std::vector<std::pair<std::string, std::string>> cells) {
    B set;
    std::vector<B::Cell> row;
    for (const auto& [name, text] : cells) {
        set.column(name, B::Text);
        row.push_back(text);
    }
    set.row(row);
    return set.bytes();
}

// Sets back to back, as one body.
inline Bytes body(std::initializer_list<Bytes> sets) {
    Bytes out;
    for (const Bytes& set : sets)
        out.insert(out.end(), set.begin(), set.end());
    return out;
}

// The text every cell names.
inline std::string text(std::size_t bytes) {
    const Bytes letters = B::lettersText(bytes);
    return std::string(letters.begin(), letters.end());
}

// Whether `shown` is the text whole, or its start marked cut.
inline bool showsTheText(const std::string& shown, const std::string& text) {
    if (shown == text) return true;
    static const std::string mark = "\xE2\x80\xA6";
    return shown.size() > mark.size() && shown.compare(shown.size() - mark.size(), mark.size(), mark) == 0 &&
           text.compare(0, shown.size() - mark.size(), shown, 0, shown.size() - mark.size()) == 0;
}

} // namespace answershapes
