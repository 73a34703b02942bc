// The account queries both menus share: 500/2 the funds of the fund account
// per currency (the market value of the login's own kind of shareholder
// accounts: a margin login's are the credit accounts), 500/100 the
// shareholder accounts (leaving out the columns named in "unlist"), 500/126
// the delivery notes of a date range (the credit accounts' with "rzrq" 1,
// else the ordinary ones'), 500/23 the allotment numbers and 500/25 the
// lottery results of the new-share subscriptions. The lists page by
// "poststr", the row's position in the list.
#include "firmsim/Server.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/counter/IpoBook.h"
#include "firmsim/counter/ListPaging.h"
#include "firmsim/counter/StockOrders.h"


namespace firmsim::counter {

namespace {

// Open orders are settled before anything is read, so that fills due by now already show in both
// the positions and the cash. One row is written per currency of the fund account, built from the
// cash record and the summed market value.
Reply funds(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    settleOpenOrders(counter, *match.customer);
    // The login's own kind of account, as its positions list it: a margin
    // login's funds are the credit account's.
    Money stock = 0;
    for (const auto& position : match.customer->positions) {
        // A customer can hold ordinary and credit accounts side by side; positions of the other
        // kind are left out so that they don't inflate this login's total.
        if (match.customer->accountType(position.secuid) != match.secuidType) continue;
        const demo::Security* security = findSecurity(position.stkcode);
        // A code that findSecurity does not know has no market price, so its position counts at
        // cost price instead of dropping out of the total.
        stock += position.quantity * (security ? marketPrice(*security) : position.costPrice);
    }
    RecordSet set;
    set.column("moneytype", FieldType::Unicode, "币种")
        .column("fundbal", FieldType::Unicode, "资金余额")
        .column("fundavl", FieldType::Unicode, "可用资金")
        .column("frozen", FieldType::Unicode, "冻结资金")
        .column("marketvalue", FieldType::Unicode, "证券市值")
        .column("assettotal", FieldType::Unicode, "总资产")
        .column("fundid", FieldType::Unicode, "资金账号");
    for (const auto& [type, cash] : match.fund->cash) {
        // Shares trade in yuan: other currencies hold cash only.
        const Money value = type == "0" ? stock : 0;
        // Frozen cash is not stored but is the balance less the available part. With a balance of
        // 50000, 42000 available and shares worth 30000, the yuan row shows 8000 frozen and 80000
        // in total.
        set.row({currencyName(type), formatMoney(cash.balance), formatMoney(cash.available),
                 formatMoney(cash.balance - cash.available), formatMoney(value), formatMoney(cash.balance + value),
                 match.fund->fundid});
    }
    return Reply::ok({set});
}

// The column table and the cells of each account run in parallel, and the same listed() test
// filters both by index. A new column therefore needs its entry at the same place in both lists,
// or the values slide under the wrong headings.
Reply accounts(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    const std::string unlist = value(call, "unlist");
    // The name is searched for together with its bars, so the list must have a bar on both sides
    // of each name. This keeps "|markettext|" from also hiding the column "market". An empty list
    // hides nothing.
    const auto listed = [&](const std::string& name) { return unlist.find("|" + name + "|") == std::string::npos; };
    struct Column {
        const char* name;
        const char* desc;
    };
    const std::vector<Column> columns = {{"markettext", "交易市场"}, {"secuid", "股东代码"}, {"name", "股东姓名"},
                                         {"secuidtypetext", "账户类别"}, {"fundid", "资金账号"},
                                         {"market", "市场代码"}, {"secuidtype", "账户类型"}};
    RecordSet set;
    for (const auto& column : columns)
        if (listed(column.name)) set.column(column.name, FieldType::Unicode, column.desc);
    const Customer& customer = *match.customer;
    for (const auto& account : customer.accounts) {
        // The shareholder accounts can be listed without a fund account; its number is then left
        // empty.
        const std::vector<std::string> cells = {marketName(account.market), account.secuid, customer.name,
                                                account.secuidType == 1 ? "信用" : "普通",
                                                match.fund ? match.fund->fundid : std::string(),
                                                std::to_string(account.market), std::to_string(account.secuidType)};
        std::vector<Cell> row;
        for (std::size_t i = 0; i < columns.size(); ++i)
            if (listed(columns[i].name)) row.push_back(cells[i]);
        set.row(std::move(row));
    }
    return Reply::ok({set});
}

// Settling first lets an order that has just filled appear among the deals of this same answer.
Reply delivery(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    settleOpenOrders(counter, *match.customer);
    // Any value other than "1" selects the ordinary accounts.
    const std::int32_t wanted = value(call, "rzrq") == "1" ? 1 : 0;
    const DateRange range(call);
    ListPaging paging(call);
    RecordSet set;
    set.column("poststr", FieldType::Unicode, "定位串")
        .column("bizdate", FieldType::Unicode, "交割日期")
        .column("stkname", FieldType::Unicode, "证券名称")
        .column("stkcode", FieldType::Unicode, "证券代码")
        .column("digestname", FieldType::Unicode, "业务摘要")
        .column("matchqty", FieldType::Unicode, "成交数量")
        .column("matchprice", FieldType::Unicode, "成交价格")
        .column("matchamt", FieldType::Unicode, "成交金额")
        .column("fundeffect", FieldType::Unicode, "清算金额")
        .column("matchcode", FieldType::Unicode, "成交编号")
        .column("secuid", FieldType::Unicode, "股东代码");
    for (const auto& deal : match.customer->deals) {
        const ShareholderAccount* account = match.customer->account(deal.secuid);
        // The order of the tests matters: paging.take() comes last, so deals dropped by account
        // kind or date never reach the pager and don't use up positions. A deal whose shareholder
        // account is not found counts as an ordinary one.
        if ((account ? account->secuidType : 0) != wanted || !range.holds(deal.matchdate) || !paging.take()) continue;
        // The price is written with the decimals of its security, the amounts with the usual money
        // format. The settled cash comes from cashEffect and is separate from the traded amount.
        set.row({std::to_string(paging.position), deal.matchdate, deal.stkname, deal.stkcode, digestName(deal),
                 std::to_string(deal.quantity), formatMoney(deal.price, priceDecimals(deal.stkcode)),
                 formatMoney(deal.amount), formatMoney(cashEffect(deal)), deal.matchcode, deal.secuid});
    }
    return Reply::ok({set});
}

// One number per 1000 shares subscribed in Shanghai, per 500 in Shenzhen.
std::int64_t sharesPerNumber(std::int32_t market) {
    return market == kMarketShanghaiA ? 1000 : 500;
}

// Both the first allotment number and the lottery result derive from the order number, so repeated
// queries agree without anything being stored. A negative number is raised to 0.
std::int64_t orderNumberOf(const Order& order) {
    return std::max<std::int64_t>(0, wholeNumber(order.ordersno));
}

// The demo lottery: every third subscription wins one number.
bool wins(const Order& order) {
    // Order 12 wins, as 12 leaves no remainder, while orders 13 and 14 do not.
    return orderNumberOf(order) % 3 == 0;
}

// Serves both new-share lists from the customer's own orders, as a subscription is an order of the
// type IpoBook::kOrderType. The two answers share the first four columns and the last one; the
// flag picks the two between them, and in the lottery list also drops the orders that did not win.
Reply subscriptions(Counter& counter, const Call& call, bool lottery) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    const DateRange range(call);
    ListPaging paging(call);
    RecordSet set;
    set.column("poststr", FieldType::Unicode, "定位串")
        .column("bizdate", FieldType::Unicode, lottery ? "中签日期" : "配号日期")
        .column("stkname", FieldType::Unicode, "证券名称")
        .column("stkcode", FieldType::Unicode, "证券代码");
    if (lottery)
        set.column("matchqty", FieldType::Unicode, "中签数量").column("matchprice", FieldType::Unicode, "发行价格");
    else
        set.column("firstno", FieldType::Unicode, "起始配号").column("numbers", FieldType::Unicode, "配号数量");
    set.column("secuid", FieldType::Unicode, "股东代码");
    for (const auto& order : match.customer->orders) {
        // As in the delivery notes, the filters run ahead of paging.take(), so that positions
        // count just the rows belonging to this list.
        if (order.orderType != IpoBook::kOrderType || !range.holds(order.orderdate)) continue;
        if (lottery && !wins(order)) continue;
        if (!paging.take()) continue;
        const std::int64_t unit = sharesPerNumber(order.market);
        // Order 12 for 5000 Shanghai shares gets 5 numbers starting at 100012000, and in the
        // lottery list it wins one unit of 1000 shares. The step of 1000 between order numbers
        // keeps the ranges of two orders apart as long as neither has more than 1000 numbers.
        const std::string third = lottery ? std::to_string(unit) : std::to_string(100000000 + orderNumberOf(order) * 1000);
        const std::string fourth = lottery ? formatMoney(order.price) : std::to_string(order.quantity / unit);
        set.row({std::to_string(paging.position), order.orderdate, order.stkname, order.stkcode, third, fourth,
                 order.secuid});
    }
    return Reply::ok({set});
}

} // namespace

// Each handler keeps its own shared pointer to the counter, which therefore lives as long as the
// handlers do. The work runs inside with(), so a query sees the books in one consistent state, and
// the settling done by two of the queries doesn't mix with other requests.
void installAccountQueryHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    server.handlers().set("500", "2", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return funds(c, call); });
    });
    server.handlers().set("500", "100", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return accounts(c, call); });
    });
    server.handlers().set("500", "126", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return delivery(c, call); });
    });
    server.handlers().set("500", "23", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return subscriptions(c, call, false); });
    });
    server.handlers().set("500", "25", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return subscriptions(c, call, true); });
    });
}

} // namespace firmsim::counter
