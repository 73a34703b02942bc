#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "trade/framework/FundTransferInfo.h"

class ZELTCRS;

// Bank links kept as the records of the bank-link reply they came in: each
// entry is made from its record when it is asked for. A copy shares the
// records and the list, so a page may take one per tap at no cost.
//
//   FundTransferList banks = store.getShowBankArrayByMoneyType("0");
//   banks.size();
//   banks[0].fundid;   // made now; an empty entry past the end
class FundTransferList {
public:
    // Where the records hold each field of a link; -1: nowhere (read as "").
    struct Columns {
        int bankcode = -1, bankname = -1, moneytype = -1, banktrantype = -1;
        int fundpwdflag = -1, bankpwdflag = -1, fundid = -1, fundseq = -1;
    };
    using Records = std::shared_ptr<const std::vector<std::uint32_t>>;

    FundTransferList() = default;
    FundTransferList(std::shared_ptr<ZELTCRS> set, const Columns& columns, Records records)
        : set_(std::move(set)), columns_(columns), records_(std::move(records)) {}

    std::size_t size() const { return records_ ? records_->size() : 0; }
    bool empty() const { return size() == 0; }
    FundTransferInfo operator[](std::size_t row) const;

    // The link of one record (it moves the set's cursor).
    static FundTransferInfo linkOf(ZELTCRS& set, const Columns& columns, std::uint32_t record);

private:
    std::shared_ptr<ZELTCRS> set_;
    Columns columns_;
    Records records_;
};
