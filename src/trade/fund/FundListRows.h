#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "trade/framework/KTRichGridRows.h"
#include "trade/framework/TradeRecords.h"
#include "trade/fund/FundRecord.h"

// The fund list's rows: the records of its replies as they came (a reply per
// page), all of them or one fund company's, each read by field name as the
// latest reply names the shown fields: the fund's name and code (the locked
// column), then those fields. The grid reads a row's texts when it draws or
// sizes it; the form reads a tapped row's record.
class FundListRows : public KTRichGridRows {
public:
    FundListRows() = default;
    // `pages`: the replies' records; `names`: the shown fields after the name
    // and code; `tacode`: the company whose funds to list ("all": every one).
    FundListRows(std::vector<TradeRecords> pages, std::vector<std::string> names, const std::string& tacode);

    // ---- KTRichGridRows
    int rowCount() const override { return int(size()); }
    int textCount(int) const override { return int(names_.size()) + 2; }
    void appendText(int row, int index, std::string& out, std::size_t most) const override;

    // ---- The rows as fund records
    std::size_t size() const;
    bool empty() const { return size() == 0; }
    // The row's field; empty when it has none or the row is out of range.
    std::string field(std::size_t row, const std::string& name) const;
    FundRecord operator[](std::size_t row) const;
    FundRecord at(std::size_t row) const; // throws std::out_of_range as a vector's at

private:
    struct Page {
        TradeRecords records;
        std::vector<int> fields; // ofname, ofcode, then names_ (-1: none)
        std::size_t first = 0;   // the page's first record in the list
    };
    // The page holding the list's record, its set on the record.
    const Page* pageAt(std::size_t record, ZELTCRS*& set) const;
    // The list's record of a row.
    std::size_t recordOf(std::size_t row) const { return all_ ? row : picked_[row]; }

    std::vector<Page> pages_;
    std::vector<std::string> names_;
    std::size_t records_ = 0;
    bool all_ = true;
    std::vector<std::uint32_t> picked_;
};
