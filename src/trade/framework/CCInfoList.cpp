/*
 * Looks up the four wanted columns once, in the first record's set, and builds each CCInfo from
 * its record only when asked, so the column numbers found there serve every row.
 */
#include "trade/framework/CCInfoList.h"

CCInfoList::CCInfoList(TradeRecords records, const std::array<std::string, 4>& fields)
    : records_(std::move(records)) {
    if (ZELTCRS* set = records_.at(0))
        for (std::size_t i = 0; i < fields.size(); ++i) fields_[i] = set->fieldsIndexWithName(fields[i]);
}

CCInfo CCInfoList::read(std::size_t row, std::size_t most) const {
    CCInfo info;
    ZELTCRS* set = records_.at(row);
    if (!set) return info;
    // Must stay in the order of the constructor's field names: account, code, name, quantity.
    std::string* texts[] = {&info.secuid, &info.stkcode, &info.stkname, &info.stkqty};
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (fields_[i] >= 0)
            *texts[i] = most == std::string::npos ? set->toStringAtIndex(fields_[i]) : set->toStringAtIndex(fields_[i], most);
    return info;
}
