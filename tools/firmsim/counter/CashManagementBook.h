#pragma once

#include "firmsim/counter/CounterModel.h"

#include <cstdint>
#include <string>
#include <vector>

// The demo counter's book of the cash-management product (澄利通): the
// products on offer, each customer's contracts, their orders and deals, the
// booking log, the qualification applications and the pledged collateral.
namespace firmsim::counter {

struct CashManagementProduct {
    std::string pdctcode;
    std::string pdctname;
    std::int64_t minqty = 1;
    std::int32_t days = 0;       // term (gh_days)
    std::string rate;            // annual yield at maturity, percent
    bool rollOver = false;       // autobuyflag
    std::int32_t contmaxdays = 0; // days from today to the default roll-over end
    std::int32_t market = kMarketShanghaiA;
};

struct CashManagementContract {
    std::string fundid;
    std::string secuid;
    std::string orderdate;
    std::string matchcode;
    std::string pdctcode;
    std::string pdctname;
    std::int64_t quantity = 0;
    Money amount = 0;
    std::string rate;
    bool autoflag = false;
    std::string enddate;  // roll-over end
    std::string execdate; // booked early repurchase day; empty when none
    bool open = true;     // not yet repurchased
};

// One order of the product; it fills at once, so it is its deal too.
struct CashManagementOrder {
    std::string fundid;
    std::string sno;
    std::string date;
    std::string time;
    std::string pdctcode;
    std::string pdctname;
    std::string business; // 买入, 提前购回, 终止续做
    std::int64_t quantity = 0;
    Money amount = 0;
};

// A line of the booking log.
struct CashManagementBooking {
    std::string fundid;
    std::string sno;
    std::string date;
    std::string pdctcode;
    std::string pdctname;
    std::string business; // 预约提前购回, 取消预约
    std::string execdate;
    std::string matchcode;
    std::int64_t quantity = 0;
};

struct CashManagementBook {
    static constexpr Money kUnitPrice = 100'000; // 100.00 a unit
    std::vector<CashManagementProduct> products;
    std::vector<CashManagementContract> contracts;
    std::vector<CashManagementOrder> orders;
    std::vector<CashManagementBooking> bookings;

    // Three products; for the first demo customer two running contracts and
    // some sixty orders over the last month, so that history pages.
    static CashManagementBook demo();
    const CashManagementProduct* product(const std::string& pdctcode) const;
    CashManagementContract* contract(const std::string& fundid, const std::string& matchcode,
                                     const std::string& orderdate);
    // The number of the next contract: "L" and five digits, after every
    // contract number the book knows (a contract's number is not its
    // order's).
    std::string nextContractCode() const;
};

// "yyyyMMdd" of the demo clock's day moved by that many days (GMT+8).
std::string demoDay(int offsetDays);

} // namespace firmsim::counter
