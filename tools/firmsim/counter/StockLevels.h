#pragma once

#include "firmsim/DemoData.h"
#include "firmsim/RecordSet.h"
#include "firmsim/counter/CounterModel.h"

#include <cstdint>
#include <string>

// The two sets of a stock-information reply (500/4, 500/5) as the order
// forms read them: the information set (market, class, name, prices,
// the quantity the form shows and the usable funds), then the quote set
// with the five bid and ask levels of the demo security's book now, the
// book the stock page shows (bj1..bj5/bl1..bl5, sj1..sj5/sl1..sl5; volumes
// in lots of 100 shares, as the stock page shows its levels).
namespace firmsim::counter {

// The figures of an information set.
struct StockInfo {
    std::int32_t market = 0;
    std::int32_t classid = 0;
    std::string stkname;
    int decimals = 2; // of the prices
    Money price = 0;
    Money prevClose = 0;
    Money limitUp = 0;
    Money limitDown = 0;
    std::int64_t num = 0; // the quantity the form shows
    std::string numDesc;  // its description: 最大可买, 最大可卖, ...
    Money fundavl = 0;
};

// A demo security's figures now.
StockInfo stockInfoOf(const demo::Security& security, std::int64_t num, std::string numDesc, Money fundavl);
// The information set: market, classid, stkname, price, zrsp, zdbz (the
// sign of the change), zdf, zt, dt, num, fundavl and precision.
RecordSet stockInfoSet(const StockInfo& info);

// The quote set of a stock-information reply: the levels, then the code and
// exchange the panel asks its own quote with.
RecordSet levelsSet(const demo::Security& security);
// The level columns appended to a set, with their values appended to row.
void addLevels(RecordSet& set, std::vector<Cell>& row, const demo::Security& security);

} // namespace firmsim::counter
