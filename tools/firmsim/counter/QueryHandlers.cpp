// 500/125: the orders of a date range; 500/9: the day's deals; 500/10: the
// deals of a date range; 500/54: the capital-flow statement of a date range
// (one line per deal or other cash movement, with the balance it left).
// Lists page by "poststr", the row's position in the list.
#include "firmsim/Server.h"
#include "firmsim/counter/CallFields.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/counter/ListPaging.h"
#include "firmsim/counter/StockOrders.h"

#include <algorithm>

namespace firmsim::counter {

namespace {

// Builds the order, deal and statement lists from the customer's own records. Each function
// resolves the session, filters rows by date, lets ListPaging choose the page and formats what is
// left. The deal and statement functions first settle open orders, so that deals booked by that
// step are part of the same reply. The statement merges deals with cash movements and works out
// the balance after each line before it filters, so a balance doesn't depend on the range or page
// asked for.
Reply historyOrders(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    const DateRange range(call);
    ListPaging paging(call);
    RecordSet set;
    set.column("poststr", FieldType::Unicode, "定位串")
        .column("orderdate", FieldType::Unicode, "委托日期")
        .column("opertime", FieldType::Unicode, "委托时间")
        .column("stkname", FieldType::Unicode, "证券名称")
        .column("stkcode", FieldType::Unicode, "证券代码")
        .column("bsflag", FieldType::Unicode, "买卖标志")
        .column("~bsflag", FieldType::Unicode, "操作")
        .column("orderprice", FieldType::Unicode, "委托价格")
        .column("orderqty", FieldType::Unicode, "委托数量")
        .column("matchqty", FieldType::Unicode, "成交数量")
        .column("cancelqty", FieldType::Unicode, "撤单数量")
        .column("ordersno", FieldType::Unicode, "委托编号")
        .column("secuid", FieldType::Unicode, "股东代码");
    for (const auto& order : match.customer->orders) {
        // The order of the two tests matters: take() is asked just about rows inside the range, so
        // rows outside it don't count towards the position sent as "poststr".
        if (!range.holds(order.orderdate) || !paging.take()) continue;
        set.row({std::to_string(paging.position), order.orderdate, order.ordertime, order.stkname,
                 order.stkcode, order.bsflag, kindName(order),
                 formatMoney(order.price, priceDecimals(order.stkcode)), std::to_string(order.quantity),
                 std::to_string(order.matched), std::to_string(order.cancelled), order.ordersno,
                 order.secuid});
    }
    return Reply::ok({set});
}

// Serves both deal calls. The history flag picks the date filter and the name of the date column,
// "bizdate" or "trddate"; the other columns are the same.
Reply deals(Counter& counter, const Call& call, bool history) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    // Has to run before the loop below reads the customer's deals, or deals it books would be
    // missing until the next query.
    settleOpenOrders(counter, *match.customer);
    const DateRange range(call);
    const std::string today = demoDate();
    ListPaging paging(call);
    RecordSet set;
    set.column("poststr", FieldType::Unicode, "定位串")
        .column(history ? "bizdate" : "trddate", FieldType::Unicode, "成交日期")
        .column("matchtime", FieldType::Unicode, "成交时间")
        .column("stkname", FieldType::Unicode, "证券名称")
        .column("stkcode", FieldType::Unicode, "证券代码")
        .column("~bsflag", FieldType::Unicode, "操作")
        .column("matchprice", FieldType::Unicode, "成交价格")
        .column("matchqty", FieldType::Unicode, "成交数量")
        .column("matchamt", FieldType::Unicode, "成交金额")
        .column("matchcode", FieldType::Unicode, "成交编号")
        .column("ordersno", FieldType::Unicode, "委托编号")
        .column("secuid", FieldType::Unicode, "股东代码");
    for (const auto& deal : match.customer->deals) {
        // The day's list compares with today and ignores the range in the request; the history
        // list uses the range.
        const bool inside = history ? range.holds(deal.matchdate) : deal.matchdate == today;
        if (!inside || !paging.take()) continue;
        set.row({std::to_string(paging.position), deal.matchdate, deal.matchtime, deal.stkname, deal.stkcode,
                 kindName(deal),
                 formatMoney(deal.price, priceDecimals(deal.stkcode)), std::to_string(deal.quantity),
                 formatMoney(deal.amount, 2), deal.matchcode, deal.ordersno, deal.secuid});
    }
    return Reply::ok({set});
}

// One line of a fund account's statement: a deal or another cash movement.
struct StatementLine {
    // One of deal and movement is set and the other is null; readers test movement first. Both
    // point into the customer's own lists, so the lines are valid just while those lists stay
    // unchanged.
    const Deal* deal = nullptr;
    const CashMovement* movement = nullptr;
    Money after = 0; // the balance it left
};

// The account's deals and yuan movements in the order they were booked,
// each with the balance it left. Balances walk back from today's; a
// movement carries the balance recorded when it happened.
std::vector<StatementLine> statementLines(const Customer& customer, const FundAccount& fund) {
    std::vector<StatementLine> lines;
    const auto& moves = customer.cashMovements;
    std::size_t next = 0;
    // Adds the movements that happened before the deal with the given index. dealsBefore counts
    // the deals of the whole customer, so a movement with 1 goes after deal 0 and before deal 1.
    // The position in next carries over between calls, which needs movements stored in rising
    // dealsBefore order. Those of other accounts or currencies are passed over but still consumed.
    auto movesBefore = [&](std::size_t deals) {
        for (; next < moves.size() && moves[next].dealsBefore <= deals; ++next)
            if (moves[next].fundid == fund.fundid && moves[next].moneytype == "0")
                lines.push_back({nullptr, &moves[next]});
    };
    for (std::size_t i = 0; i < customer.deals.size(); ++i) {
        movesBefore(i);
        if (customer.deals[i].fundid == fund.fundid) lines.push_back({&customer.deals[i], nullptr});
    }
    // Picks up the movements made after the last deal, or all of them when there are no deals.
    movesBefore(customer.deals.size());
    const auto cash = fund.cash.find("0");
    // An account without a yuan entry starts from 0; find is used because the fund is const and
    // must not gain an entry.
    Money balance = cash == fund.cash.end() ? 0 : cash->second.balance;
    // Goes from the newest line to the oldest. With 1000 today and a last deal of -200, that deal
    // left 1000 and the line before it left 1200.
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        if (line->movement) {
            // The recorded balance replaces the running one, and the walk continues from it: a
            // movement of -300 that left 1200 gives 1500 for the line before.
            line->after = line->movement->balanceAfter;
            balance = line->after - line->movement->amount;
        } else {
            line->after = balance;
            balance -= cashEffect(*line->deal);
        }
    }
    return lines;
}

Reply statement(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    settleOpenOrders(counter, *match.customer);
    const DateRange range(call);
    ListPaging paging(call);
    RecordSet set;
    set.column("bizdate", FieldType::Unicode, "发生日期")
        .column("digestname", FieldType::Unicode, "业务摘要")
        .column("stkname", FieldType::Unicode, "证券名称")
        .column("stkcode", FieldType::Unicode, "证券代码")
        .column("matchqty", FieldType::Unicode, "成交数量")
        .column("matchprice", FieldType::Unicode, "成交价格")
        .column("fundeffect", FieldType::Unicode, "发生金额")
        .column("fundbal", FieldType::Unicode, "资金余额")
        .column("poststr", FieldType::Unicode, "定位串");
    // Takes the complete list of lines, since the backward walk needs each later line even if the
    // range excludes it.
    for (const StatementLine& line : statementLines(*match.customer, *match.fund)) {
        if (const CashMovement* move = line.movement) {
            if (!range.holds(move->date) || !paging.take()) continue;
            // A movement concerns no security, so name, code, quantity and price are blank, but it
            // takes a position in the paging like a deal.
            set.row({move->date, move->business, "", "", "", "", formatMoney(move->amount, 2),
                     formatMoney(line.after, 2), std::to_string(paging.position)});
            continue;
        }
        const Deal& deal = *line.deal;
        if (!range.holds(deal.matchdate) || !paging.take()) continue;
        set.row({deal.matchdate, digestName(deal), deal.stkname, deal.stkcode, std::to_string(deal.quantity),
                 formatMoney(deal.price, priceDecimals(deal.stkcode)), formatMoney(cashEffect(deal), 2),
                 formatMoney(line.after, 2), std::to_string(paging.position)});
    }
    return Reply::ok({set});
}

} // namespace

void installQueryHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    answerWith(server, counter, "500", "125", historyOrders);
    // These two numbers share one function; the lambdas fix the flag, false for today's deals and
    // true for a date range.
    answerWith(server, counter, "500", "9", [](Counter& c, const Call& call) { return deals(c, call, false); });
    answerWith(server, counter, "500", "10", [](Counter& c, const Call& call) { return deals(c, call, true); });
    answerWith(server, counter, "500", "54", statement);
}

} // namespace firmsim::counter
