#pragma once

#include "firmsim/counter/CounterModel.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The demo counter's product book: the firm's branded products (the 澄盈宝
// repurchase offers and the 澄利通 cash-management product) with their rates
// and terms, and each customer's contracts on them. The product function
// groups share one book for the run of the server.
namespace firmsim::counter {

// One offer of the repurchase product, as the buy guide lists it.
struct ProductOffer {
    std::string type;       // "0" buy now, "1" booked buy
    std::string prodcode;
    std::string prodname;
    std::string stkcode;
    std::int32_t days = 0;  // term (gh_days)
    std::string rate;       // agreed annual yield, percent
    std::string begindate;  // booked buys: the first day of the contract
    bool rollOver = false;  // autobuyflag
    std::int32_t market = kMarketShenzhenA;
    std::string info;       // a notice shown before buying
};

// One contract a customer holds (a filled buy).
struct ProductContract {
    std::string ordersno;
    std::string orderdate;
    std::string fundid;
    std::string secuid;
    std::int32_t market = kMarketShenzhenA;
    std::string prodcode;
    std::string prodname;
    std::string stkcode;
    std::int64_t quantity = 0;
    std::int64_t remaining = 0;   // not yet repurchased early
    std::int64_t rollOverQty = 0; // of the remaining, how much rolls over at maturity
    Money amount = 0;
    bool autoflag = false;
    std::string enddate;
    std::string rate;     // agreed annual yield
    std::string callRate; // annual yield of an early repurchase
};

// One booking (500/1520): a booked buy (prebooktype 1) or a large repurchase
// (prebooktype 2) for a later day.
struct ProductBooking {
    std::string serial;
    std::string fundid;
    std::string secuid;
    std::int32_t market = kMarketShenzhenA;
    std::string prodcode;
    std::string prodname;
    std::string prebooktype;
    std::string execdate;
    std::int64_t quantity = 0;
    bool autoflag = false;
    std::string enddate;
    bool cancelled = false;
};

struct ProductBook {
    // Price of one unit of every product.
    static constexpr Money kUnitPrice = 100'000; // 100.00
    std::vector<ProductOffer> offers;
    std::vector<ProductContract> contracts;
    std::vector<ProductBooking> bookings;
    std::string rules; // the business rules ("\n" written as backslash n, as the counter sends it)

    // The demo offers, rules and two contracts of the first demo customer.
    static ProductBook demo();
    ProductContract* contract(const std::string& fundid, const std::string& matchcode);
    const ProductOffer* offer(const std::string& prodcode) const;
};

} // namespace firmsim::counter
