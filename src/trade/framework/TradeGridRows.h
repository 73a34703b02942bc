#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "kit/ZELTCRS.h"
#include "trade/framework/KTRichGridRows.h"
#include "trade/framework/TradeGridRecipe.h"

// A list's rows as its replies came: each reply's record set, read by the
// page's recipe, one row per record. A row's texts, colours and fields are
// read from the set when asked (a drawn row, a column's width, a tapped
// row's values), so the rows cost their reply's bytes and no more.
//
//   auto rows = std::make_shared<TradeGridRows>(sets[0], recipe);
//   grid->fillWithRows(rows->titles(), rows);
//   rows->field(row, "stkcode");   // the tapped row's code
//
// The sets' cursors move as rows are read; a set is not edited once read.
class TradeGridRows : public KTRichGridRows {
public:
    TradeGridRows() = default;
    // The set's records by the recipe: the titles (leading columns, then the
    // descriptions of the fields not hidden, "" for none) and alignments of
    // at most 100 columns (the recipe's first left-aligned, the others
    // right). A set whose records hold no cell gives no rows.
    TradeGridRows(std::shared_ptr<ZELTCRS> set, const TradeGridRecipe& recipe);

    // The rows of `first` and then those of `more` (each keeping the columns
    // it was read with), under the titles of `more`.
    static std::shared_ptr<const TradeGridRows> joined(const TradeGridRows& first, const TradeGridRows& more);

    const std::vector<std::string>& titles() const { return titles_; }
    const std::vector<std::uint8_t>& alignments() const { return alignments_; }

    // ---- KTRichGridRows
    int rowCount() const override { return rows_; }
    int textCount(int row) const override;
    void appendText(int row, int index, std::string& out, std::size_t most) const override;
    // Every row colours its texts: the recipe's colour field by its text,
    // the others white.
    bool hasColors(int row) const override { return true; }
    gfx::Color color(int row, int index) const override;

    // ---- A row's fields, hidden ones included
    // The text of the row's field of that name (of its last field of that
    // name); nothing when the row has no such field or is out of range.
    std::optional<std::string> field(int row, std::string_view name) const;
    // The same whole, whatever the answer's allowance: for one value a
    // request sends (the position the next page is asked from).
    std::optional<std::string> wholeField(int row, std::string_view name) const;
    // The same, empty when there is none.
    std::string value(int row, std::string_view name) const { return field(row, name).value_or(std::string()); }
    // Every field of the row by name (a later field of a name over an
    // earlier one); empty out of range.
    std::map<std::string, std::string> record(int row) const;
    // The rows as a list of such records, for the pages that read them so.
    std::size_t size() const { return std::size_t(rows_); }
    bool empty() const { return rows_ == 0; }
    std::map<std::string, std::string> operator[](std::size_t row) const { return record(int(row)); }

private:
    // How one set's records become rows.
    struct Columns {
        std::vector<std::vector<int>> leading; // each leading column's fields (-1: none)
        std::vector<int> shown;                // the set's fields after them
        int colorField = -1;
        std::function<gfx::Color(const std::string&)> colorOf;
        std::map<std::string, int, std::less<>> lastOfName;
    };
    struct Part {
        std::shared_ptr<ZELTCRS> set;
        std::shared_ptr<const Columns> columns;
        int first = 0;
        int count = 0;
    };
    // The part holding the row, its set's cursor on the row's record.
    const Part* partAt(int row) const;

    std::vector<Part> parts_;
    int rows_ = 0;
    std::vector<std::string> titles_;
    std::vector<std::uint8_t> alignments_;
};
