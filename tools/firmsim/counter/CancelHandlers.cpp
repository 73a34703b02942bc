// 500/121: the day's orders that can still be cancelled; 500/7: cancel one
// order; 500/180: cancel several ("snos" joined by commas). A cancel gives
// back what the order held: the frozen cash of a buy, the shares of a sell,
// the credit line that a financing buy or a short sale held (nothing was
// borrowed for what did not fill). New-share subscriptions cannot be
// cancelled.
#include "firmsim/Server.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/counter/IpoBook.h"
#include "firmsim/counter/StockOrders.h"

#include <sstream>

namespace firmsim::counter {

namespace {

std::string value(const Call& call, const char* name) {
    return call.envelope.value(name).value_or("");
}

// Searches this customer's orders alone, so another customer's number is simply not found. The
// pointer leads into the customer's own list, which lets the caller change the order in place; it
// must not be kept once that list changes.
Order* findOrder(Customer& customer, const std::string& ordersno) {
    for (auto& order : customer.orders)
        if (order.ordersno == ordersno) return &order;
    return nullptr;
}

// The one test behind both the list and the cancels, so an order refused here is not offered by
// 500/121 either.
bool canCancel(const Order& order) {
    return order.isOpen() && order.orderType != IpoBook::kOrderType;
}

// Cancels what is left of an open order; false when nothing is left.
bool cancel(Customer& customer, Order& order) {
    // Tested before cancelRest, so that nothing is given back for an order that is closed or is a
    // subscription.
    if (!canCancel(order)) return false;
    cancelRest(customer, order);
    return true;
}

Reply cancellable(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    // Has to run before the rows are built, so that they show the orders in the state it leaves
    // them in.
    settleOpenOrders(counter, *match.customer);
    RecordSet set;
    set.column("poststr", FieldType::Unicode, "定位串")
        .column("stkname", FieldType::Unicode, "证券名称")
        .column("stkcode", FieldType::Unicode, "证券代码")
        .column("bsflag", FieldType::Unicode, "买卖标志")
        .column("~bsflag", FieldType::Unicode, "操作")
        .column("orderprice", FieldType::Unicode, "委托价格")
        .column("orderqty", FieldType::Unicode, "委托数量")
        .column("matchqty", FieldType::Unicode, "成交数量")
        .column("ordersno", FieldType::Unicode, "委托编号")
        .column("opertime", FieldType::Unicode, "委托时间")
        .column("secuid", FieldType::Unicode, "股东代码")
        .column("market", FieldType::Unicode, "市场")
        .column("orderstatus", FieldType::Unicode, "状态")
        .column("cancelflag", FieldType::Unicode, "撤单标志");
    const std::string today = demoDate();
    std::int64_t row = 0;
    for (const auto& order : match.customer->orders) {
        // Open orders of earlier days are left out of the list, which covers the demo clock's day
        // alone.
        if (order.orderdate != today || !canCancel(order)) continue;
        // The status depends on the fills: "7" once something has matched, "2" before that. An
        // order for 500 with 200 matched is listed as "7", with both quantities shown.
        set.row({std::to_string(++row), order.stkname, order.stkcode, order.bsflag,
                 kindName(order),
                 formatMoney(order.price, priceDecimals(order.stkcode)), std::to_string(order.quantity),
                 std::to_string(order.matched), order.ordersno, order.ordertime, order.secuid,
                 std::to_string(order.market), order.matched > 0 ? "7" : "2", "F"});
    }
    return Reply::ok({set});
}

Reply cancelOne(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    Order* order = findOrder(*match.customer, value(call, "ordersno"));
    // The order must also belong to the account named in the call. A wrong account gets the same
    // refusal as an unknown number.
    if (!order || order->secuid != value(call, "secuid")) return refusal("委托不存在");
    // Reached for an order that exists but fails canCancel, hence a refusal of its own.
    if (!cancel(*match.customer, *order)) return refusal("该委托已不能撤单");
    return Reply::ok({accepted({{"ordersno", order->ordersno}})});
}

// Handles each number by itself: a failure is counted and the loop goes on, so earlier cancels
// stand. The reply is ok even if none succeeded, and the caller has to read the two counts.
Reply cancelMany(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    std::int64_t success = 0, failed = 0;
    std::stringstream numbers(value(call, "snos"));
    // Splits at commas without trimming blanks. "12,,15" gives three items, the middle one empty;
    // a comma at the end adds none, and an empty list answers 0 and 0.
    for (std::string ordersno; std::getline(numbers, ordersno, ',');) {
        Order* order = findOrder(*match.customer, ordersno);
        if (order && cancel(*match.customer, *order))
            ++success;
        else
            ++failed;
    }
    return Reply::ok({textRow({{"success", std::to_string(success)}, {"failed", std::to_string(failed)}})});
}

} // namespace

// Each reply is built completely inside with(), so the order pointers and references used on the
// way do not outlive that call.
void installCancelHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    server.handlers().set("500", "121", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return cancellable(c, call); });
    });
    server.handlers().set("500", "7", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return cancelOne(c, call); });
    });
    server.handlers().set("500", "180", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return cancelMany(c, call); });
    });
}

} // namespace firmsim::counter
