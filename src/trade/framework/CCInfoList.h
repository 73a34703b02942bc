#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "trade/framework/CCInfo.h"
#include "trade/framework/TradeRecords.h"

// Rows of stocks as a reply lists them (the positions an order form picks
// from): the reply's records, each read as a CCInfo when asked.
class CCInfoList {
public:
    CCInfoList() = default;
    // The records and the fields they give the account, code, name and
    // quantity from (the first field of each name; "" or a field the set
    // lacks: the empty text).
    CCInfoList(TradeRecords records, const std::array<std::string, 4>& fields);

    std::size_t size() const { return records_.size(); }
    bool empty() const { return records_.empty(); }
    // The row; empty out of range.
    CCInfo operator[](std::size_t row) const { return read(row, std::string::npos); }
    // The row as a chooser lists it: each field's short text
    // (TradeRecords::shortText).
    CCInfo shortAt(std::size_t row) const { return read(row, TradeRecords::kShortTextBytes); }

private:
    CCInfo read(std::size_t row, std::size_t most) const;

    TradeRecords records_;
    std::array<int, 4> fields_{-1, -1, -1, -1};
};
