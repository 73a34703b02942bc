/*
 * Makes a link from its record each time a row is asked for: the row picks a record number, the
 * shared set's cursor moves there, and the eight fields are read by column.
 */
#include "trade/framework/FundTransferList.h"

#include "kit/ZELTCRS.h"

FundTransferInfo FundTransferList::operator[](std::size_t row) const {
    // A list without records has size 0, so this test also keeps the null set_ and records_ from
    // being used.
    if (row >= size()) return {};
    return linkOf(*set_, columns_, (*records_)[row]);
}

FundTransferInfo FundTransferList::linkOf(ZELTCRS& set, const Columns& columns, std::uint32_t record) {
    FundTransferInfo entry;
    // A record the set cannot move to gives an empty link, not the fields of whichever record the
    // cursor was on.
    if (!set.moveToIndex(int(record))) return entry;
    entry.bankcode = set.toStringAtIndex(columns.bankcode);
    entry.bankname = set.toStringAtIndex(columns.bankname);
    entry.moneytype = set.toStringAtIndex(columns.moneytype);
    entry.banktrantype = set.toStringAtIndex(columns.banktrantype);
    entry.fundpwdflag = set.toStringAtIndex(columns.fundpwdflag);
    entry.bankpwdflag = set.toStringAtIndex(columns.bankpwdflag);
    entry.fundid = set.toStringAtIndex(columns.fundid);
    entry.fundseq = set.toStringAtIndex(columns.fundseq);
    return entry;
}
