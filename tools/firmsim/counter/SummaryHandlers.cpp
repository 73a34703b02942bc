// 500/228: today's orders summed per stock and side; 500/227: today's deals
// likewise; 500/229: the deals of a date range likewise.
#include "firmsim/Server.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/counter/StockOrders.h"

#include <map>

namespace firmsim::counter {

namespace {

std::string value(const Call& call, const char* name) {
    // A field that is absent from the request reads the same as an empty one.
    return call.envelope.value(name).value_or("");
}

// Keys that are neither buy nor sell, such as those of subscriptions or bond businesses, are not
// market keys, so orderSums counts them at their own price.
bool isMarketKey(const std::string& key) {
    return (isBuyKey(key) || isSellKey(key)) && !isLimitKey(key);
}

// quantity and priced are kept apart because a market-price order adds all its shares to the first
// but only its filled ones to the second.
struct Sum {
    std::string stkname;
    std::int64_t quantity = 0;
    std::int64_t matched = 0;
    Money amount = 0;
    std::int64_t priced = 0; // the quantity that amount is the worth of (the average's divisor)
    std::int64_t count = 0;
};

using Sums = std::map<std::pair<std::string, std::string>, Sum>; // (code, kind)

// Serves orders and deals with one layout. The matched column exists for orders only, so the cell
// is added under the same condition and at the same place as the column. Rows come out sorted by
// code and then by kind, the order of the map's key.
RecordSet summarySet(const Sums& sums, bool orders) {
    RecordSet set;
    set.column("stkname", FieldType::Unicode, "证券名称")
        .column("stkcode", FieldType::Unicode, "证券代码")
        .column("~bsflag", FieldType::Unicode, "操作")
        .column("count", FieldType::Unicode, orders ? "委托笔数" : "成交笔数")
        .column("qty", FieldType::Unicode, orders ? "委托数量" : "成交数量");
    if (orders) set.column("matchqty", FieldType::Unicode, "成交数量");
    set.column("amount", FieldType::Unicode, orders ? "委托金额" : "成交金额")
        .column("avgprice", FieldType::Unicode, orders ? "委托均价" : "成交均价");
    for (const auto& [key, sum] : sums) {
        const Money average = averagePrice(sum.amount, sum.priced);
        std::vector<Cell> row{sum.stkname, key.first, key.second, std::to_string(sum.count),
                              std::to_string(sum.quantity)};
        if (orders) row.push_back(std::to_string(sum.matched));
        row.push_back(formatMoney(sum.amount, 2));
        row.push_back(formatMoney(average, 3));
        set.row(std::move(row));
    }
    return set;
}

Reply orderSums(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    // Settled before anything is summed, so that fills which became due since the last request are
    // in both the orders and the deals.
    settleOpenOrders(counter, *match.customer);
    // A market-price order has no price of its own: it counts at what its
    // deals filled for, and only its filled shares join the average price.
    std::map<std::string, Money> filledFor; // by order number
    for (const auto& deal : match.customer->deals)
        filledFor[deal.ordersno] += deal.amount;
    Sums sums;
    for (const auto& order : match.customer->orders) {
        if (order.orderdate != demoDate()) continue;
        // The kind's text is part of the key, so limit and market-price buys of one stock share a
        // row. The entry starts at zero when first met.
        Sum& sum = sums[{order.stkcode, kindName(order)}];
        sum.stkname = order.stkname;
        sum.quantity += order.quantity;
        sum.matched += order.matched;
        // For example, a market-price order for 500 with 300 filled at 10000 adds 3000000 and 300
        // priced shares. A limit order for 200 at 10500 adds 2100000 and 200, so the average is
        // 5100000 / 500 = 10200 while the quantity shows 700.
        if (isMarketKey(order.orderType)) {
            const auto filled = filledFor.find(order.ordersno);
            sum.amount += filled == filledFor.end() ? 0 : filled->second;
            sum.priced += order.matched;
        } else {
            // A limit order counts at its full quantity and its own price, whether or not it has
            // filled.
            sum.amount += order.price * order.quantity;
            sum.priced += order.quantity;
        }
        ++sum.count;
    }
    return Reply::ok({summarySet(sums, true)});
}

Reply dealSums(Counter& counter, const Call& call, bool history) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    settleOpenOrders(counter, *match.customer);
    const std::string from = value(call, "strdate"), to = value(call, "enddate"), today = demoDate();
    Sums sums;
    for (const auto& deal : match.customer->deals) {
        // Dates are yyyyMMdd texts, so comparing them as text gives date order, and both ends are
        // included. An empty start sets no lower bound, while an empty end lets no dated deal
        // through.
        const bool inside = history ? deal.matchdate >= from && deal.matchdate <= to : deal.matchdate == today;
        if (!inside) continue;
        Sum& sum = sums[{deal.stkcode, kindName(deal)}];
        sum.stkname = deal.stkname;
        sum.quantity += deal.quantity;
        sum.priced += deal.quantity;
        sum.amount += deal.amount;
        ++sum.count;
    }
    return Reply::ok({summarySet(sums, false)});
}

} // namespace

void installSummaryHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    // The handlers hold the shared pointer by value, which keeps the counter alive as long as they
    // are installed.
    server.handlers().set("500", "228", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return orderSums(c, call); });
    });
    server.handlers().set("500", "227", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return dealSums(c, call, false); });
    });
    server.handlers().set("500", "229", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return dealSums(c, call, true); });
    });
}

} // namespace firmsim::counter
