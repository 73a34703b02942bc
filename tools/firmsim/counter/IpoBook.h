#pragma once

#include "firmsim/counter/Counter.h"
#include "firmsim/counter/StockOrders.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The demo counter's new shares open for subscription today, and per
// customer the subscription quota of each market and what was subscribed.
// A subscription holds no cash (it is paid only when it wins the lottery)
// but uses the market's quota; one subscription per new share and customer.
namespace firmsim::counter {

struct NewShare {
    std::string code;            // the subscription code
    std::string name;
    std::int32_t market = kMarketShanghaiA;
    Money price = 0;             // issue price
    std::int64_t upperLimit = 0; // most shares one customer may subscribe
    std::int64_t unit = 500;     // quantities are whole multiples of it
    std::string peRatio;         // issue price-earnings ratio
};

struct Subscription {
    std::string code;
    std::string secuid;
    std::int32_t market = kMarketShanghaiA;
    std::int64_t quantity = 0;
    std::string ordersno;
};

struct IpoBook {
    std::vector<NewShare> shares;
    // Quota (shares) by custid and market; customers not listed get the default.
    std::map<std::string, std::map<std::int32_t, std::int64_t>> quotas;
    std::map<std::string, std::vector<Subscription>> subscriptions; // by custid

    const NewShare* share(const std::string& code) const;
    std::int64_t quota(const Customer& customer, std::int32_t market) const;
    // The quota less what the customer subscribed on that market.
    std::int64_t quotaLeft(const Customer& customer, std::int32_t market) const;
    const Subscription* subscription(const Customer& customer, const std::string& code) const;
    // What the customer may still subscribe of a new share (0 once subscribed).
    std::int64_t maxQuantity(const Customer& customer, const NewShare& share) const;

    // The subscription's order number, or an empty text with the refusal in error.
    std::string subscribe(Counter& counter, Customer& customer, FundAccount& fund, const OrderTicket& ticket,
                          std::string* error);

    // The order-type key the counter gives subscription orders (never cancellable).
    static constexpr const char* kOrderType = "0B";
    // The notice that comes with the list.
    static const char* notice();

    // The counter's book (made with the demo new shares on first use; call it
    // inside Counter::with).
    static IpoBook& of(Counter& counter);
};

} // namespace firmsim::counter
