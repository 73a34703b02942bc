// 500/6: a stock order (buy or sell by its order-type key), placed on the
// demo books: it fills against the demo market or stays open. 500/8: the
// day's orders, newest last, paged by "poststr" (the row's position).
#include "firmsim/Server.h"
#include "firmsim/counter/CallFields.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/counter/StockOrders.h"

#include <algorithm>

namespace firmsim::counter {

namespace {

// The full match is tested first, so a completely filled order shows "已成" whatever its cancelled
// count. With quantity 500, matched 200 and cancelled 300 the text is "部撤"; with cancelled 0 it is
// "部成".
std::string statusText(const Order& order) {
    if (order.matched >= order.quantity) return "已成";
    if (order.cancelled > 0) return order.matched > 0 ? "部撤" : "已撤";
    return order.matched > 0 ? "部成" : "已报";
}

// Both the customer and the fund account must resolve, since the order is placed against that
// account.
Reply submit(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    OrderTicket ticket;
    ticket.secuid = value(call, "secuid");
    // A negative market number becomes 0 before the value is narrowed to 32 bits.
    ticket.market = std::int32_t(std::max<std::int64_t>(0, wholeNumber(value(call, "market"))));
    ticket.stkcode = value(call, "stkcode");
    ticket.bsflag = value(call, "bsflag");
    ticket.quantity = wholeNumber(value(call, "qty"));
    // The price is parsed only for limit keys. For the other keys the ticket keeps its default
    // price and whatever the call sent as "price" is ignored.
    if (isLimitKey(ticket.bsflag)) {
        const auto price = parseMoney(value(call, "price"));
        if (!price) return refusal("委托价格不正确");
        ticket.price = *price;
    }
    std::string error;
    // An empty order number is the failure signal; the reason then comes back through error.
    const std::string ordersno = placeOrder(counter, *match.customer, *match.fund, ticket, &error);
    if (ordersno.empty()) return refusal(error);
    return Reply::ok({accepted({{"ordersno", ordersno}})});
}

Reply todaysOrders(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    // This runs before the rows are built, so whatever it changes in the orders already shows in
    // this answer.
    settleOpenOrders(counter, *match.customer);
    const std::int64_t count = std::max<std::int64_t>(1, wholeNumber(value(call, "count")));
    const std::int64_t after = std::max<std::int64_t>(0, wholeNumber(value(call, "poststr")));
    RecordSet set;
    set.column("poststr", FieldType::Unicode, "定位串")
        .column("stkname", FieldType::Unicode, "证券名称")
        .column("stkcode", FieldType::Unicode, "证券代码")
        .column("bsflag", FieldType::Unicode, "买卖标志")
        .column("~bsflag", FieldType::Unicode, "操作")
        .column("orderprice", FieldType::Unicode, "委托价格")
        .column("orderqty", FieldType::Unicode, "委托数量")
        .column("matchqty", FieldType::Unicode, "成交数量")
        .column("~orderstatus", FieldType::Unicode, "状态")
        .column("ordersno", FieldType::Unicode, "委托编号")
        .column("opertime", FieldType::Unicode, "委托时间")
        .column("secuid", FieldType::Unicode, "股东代码")
        .column("market", FieldType::Unicode, "市场");
    const std::string today = demoDate();
    std::int64_t position = 0;
    std::int64_t listed = 0;
    for (const auto& order : match.customer->orders) {
        if (order.orderdate != today) continue;
        // Counts each of today's orders, also those that are not listed, so a row keeps its number
        // from page to page. With five orders, count 2 and poststr 2, rows 3 and 4 are sent; the
        // next call passes 4 and gets row 5.
        ++position;
        if (position <= after || listed >= count) continue;
        set.row({std::to_string(position), order.stkname, order.stkcode, order.bsflag,
                 kindName(order),
                 formatMoney(order.price, priceDecimals(order.stkcode)), std::to_string(order.quantity),
                 std::to_string(order.matched), statusText(order), order.ordersno, order.ordertime,
                 order.secuid, std::to_string(order.market)});
        ++listed;
    }
    return Reply::ok({set});
}

} // namespace

// Each handler holds its own shared pointer, which keeps the counter alive for as long as the
// handler is registered.
void installOrderHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    server.handlers().set("500", "6", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return submit(c, call); });
    });
    server.handlers().set("500", "8", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return todaysOrders(c, call); });
    });
}

} // namespace firmsim::counter
