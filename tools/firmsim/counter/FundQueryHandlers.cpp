// Open-end fund lists on the demo fund book: 500/43 the customer's accounts
// at the fund companies, 500/45 today's fund orders, 500/50 the funds'
// quotes (or one fund's, by "ofcode") and 500/42 confirmed fund deals in a
// date range (the last two paged by "poststr", the row's position); 500/55
// the orders still open and 500/37 their cancel.
#include "firmsim/Server.h"
#include "firmsim/counter/CallFields.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/counter/FundBook.h"
#include "firmsim/counter/ListPaging.h"
#include "firmsim/counter/StockOrders.h"

#include <algorithm>

namespace firmsim::counter {

namespace {

// The book has no list of companies, so the name is taken from the first fund that carries the
// code. With no such fund the code itself is returned, and the column is not left blank.
std::string taName(const FundBook& book, const std::string& tacode) {
    for (const auto& p : book.products)
        if (p.tacode == tacode) return p.taname;
    return tacode;
}

// Cancelled is tested first and so wins over confirmed; an order with neither flag is still
// waiting and reads as reported.
std::string statusText(const FundOrder& order) {
    if (order.cancelled) return "已撤单";
    return order.confirmed ? "已确认" : "已报";
}

Reply accounts(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    FundBook& book = FundBook::of(counter);
    RecordSet set;
    set.column("taname", FieldType::Unicode, "基金公司")
        .column("tacode", FieldType::Unicode, "TA代码")
        .column("ofacct", FieldType::Unicode, "基金账号")
        .column("opendate", FieldType::Unicode, "开户日期")
        .column("~status", FieldType::Unicode, "账户状态");
    for (const auto& a : book.of(*match.customer).taAccounts)
        set.row({taName(book, a.tacode), a.tacode, a.ofacct, a.opendate, std::string("正常")});
    return Reply::ok({set});
}

// Shared by todaysOrders and deals. With the three leading columns from fundListSet this makes
// eleven, and orderRow must supply its values in the same order, so change the two together.
RecordSet orderColumns() {
    RecordSet set = fundListSet();
    set.column("~business", FieldType::Unicode, "业务名称")
        .column("orderamt", FieldType::Unicode, "委托金额")
        .column("orderqty", FieldType::Unicode, "委托份额")
        .column("~status", FieldType::Unicode, "委托状态")
        .column("sno", FieldType::Unicode, "委托序号")
        .column("orderdate", FieldType::Unicode, "委托日期")
        .column("ordertime", FieldType::Unicode, "委托时间")
        .column("tacode", FieldType::Unicode, "TA代码");
    return set;
}

// Appends one order in the layout of orderColumns. The position is passed in because the caller's
// paging decides it.
void orderRow(RecordSet& set, const FundBook& book, const FundOrder& order, std::int64_t position) {
    const FundProduct* fund = book.product(order.ofcode);
    set.row({std::to_string(position), fund ? fund->ofname : order.ofcode, order.ofcode, order.business,
             formatMoney(order.amount), formatMoney(order.units), statusText(order), order.sno, order.orderdate,
             order.ordertime, order.tacode});
}

// Picks orders by their order date alone, so cancelled and confirmed ones appear too, as do the
// dividend settings that placed stored as orders.
Reply todaysOrders(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    FundBook& book = FundBook::of(counter);
    RecordSet set = orderColumns();
    ListPaging page(call);
    const std::string today = demoDate();
    // take() stands last so that an order from another day never reaches the paging and uses up no
    // position.
    for (const auto& order : book.of(*match.customer).orders)
        if (order.orderdate == today && page.take()) orderRow(set, book, order, page.position);
    return Reply::ok({set});
}

// A deal is a customer order with its confirmed flag set; there is no separate deal list. The
// range is tested against the order date, the one date an order keeps.
Reply deals(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    const std::string from = value(call, "strdate"), to = value(call, "enddate");
    // The dates are compared as text, which follows the calendar for yyyyMMdd. Both ends count:
    // from 20240105 to 20240105 asks for that single day.
    if (from.size() != 8 || to.size() != 8 || from > to) return refusal("查询日期不正确");
    FundBook& book = FundBook::of(counter);
    RecordSet set = orderColumns();
    ListPaging page(call);
    for (const auto& order : book.of(*match.customer).orders)
        if (order.confirmed && order.orderdate >= from && order.orderdate <= to && page.take())
            orderRow(set, book, order, page.position);
    return Reply::ok({set});
}

Reply quotes(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    const FundBook& book = FundBook::of(counter);
    RecordSet set = fundListSet();
    set.column("nav", FieldType::Unicode, "基金净值")
        .column("taname", FieldType::Unicode, "基金公司")
        .column("~status", FieldType::Unicode, "基金状态")
        .column("~shareclass", FieldType::Unicode, "收费方式")
        .column("tacode", FieldType::Unicode, "TA代码");
    ListPaging page(call);
    const std::string only = value(call, "ofcode");
    // An empty "ofcode" lets each fund through; otherwise just the named one reaches take(). The
    // order of the two tests keeps unmatched funds out of the paging.
    for (const auto& fund : book.products)
        if ((only.empty() || only == fund.ofcode) && page.take())
            set.row({std::to_string(page.position), fund.ofname, fund.ofcode, formatMoney(fund.nav, 3), fund.taname,
                     std::string(fund.inOffer ? "认购期" : "正常开放"), fund.shareclass, fund.tacode});
    // Nothing listed is an error just when a fund was named. A request for the whole list gets an
    // empty set instead.
    if (!only.empty() && page.listed == 0) return refusal("基金代码不存在");
    return Reply::ok({set});
}

// 500/55: the orders still open (not confirmed, not cancelled), with the
// order date although the client's "unlist" names it: the cancel sends it
// back.
Reply cancellable(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    FundBook& book = FundBook::of(counter);
    RecordSet set = fundListSet();
    set.column("orderdate", FieldType::Unicode, "委托日期")
        .column("opertime", FieldType::Unicode, "委托时间")
        .column("~trdid", FieldType::Unicode, "业务名称")
        .column("orderamt", FieldType::Unicode, "委托金额")
        .column("orderqty", FieldType::Unicode, "委托份额")
        .column("sno3", FieldType::Unicode, "委托序号");
    ListPaging page(call);
    for (const auto& order : book.of(*match.customer).orders) {
        // The first three tests are the ones cancelOrder refuses on, so keep both places in step.
        // A dividend setting holds neither money nor units, so there is nothing to release. take()
        // comes last, leaving skipped orders out of the paging.
        if (order.confirmed || order.cancelled || order.business == "分红设置" || !page.take()) continue;
        const FundProduct* fund = book.product(order.ofcode);
        set.row({std::to_string(page.position), fund ? fund->ofname : order.ofcode, order.ofcode, order.orderdate,
                 order.ordertime, order.business, formatMoney(order.amount), formatMoney(order.units), order.sno});
    }
    return Reply::ok({set});
}

// 500/37: cancels an open order; its money or units are usable again.
Reply cancelOrder(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    // The fund account is required as well as the customer, because frozen money goes back to that
    // account's cash.
    if (!match.customer || !match.fund) return refusal(match.error);
    FundBook& book = FundBook::of(counter);
    CustomerFunds& mine = book.of(*match.customer);
    const std::string sno = value(call, "sno");
    for (auto& order : mine.orders) {
        // Number, fund code and order date must all match the same order; if one differs, the
        // search goes on and may end in the refusal below the loop.
        if (order.sno != sno || order.ofcode != value(call, "ofcode") || order.orderdate != value(call, "orderdate"))
            continue;
        // Refusing an order already cancelled is what keeps its money or units from being released
        // twice.
        if (order.confirmed || order.cancelled || order.business == "分红设置") return refusal("该委托不能撤单");
        // The order stays in the list with its flag set, so todaysOrders can still show it as
        // cancelled.
        order.cancelled = true;
        // Reverses what buy did, in the same "0" cash entry: an order of 500.00 moves 500000 from
        // frozen back to available. Redemptions and conversions have amount 0 and skip this.
        if (order.amount > 0) {
            Cash& cash = match.fund->cash["0"];
            cash.available += order.amount;
            cash.frozen -= order.amount;
        }
        // Redemptions and conversions lowered just the available units, so the holding's total is
        // not touched here. For a conversion, order.ofcode is the fund converted out of, which is
        // where the units were taken from.
        if (FundHolding* holding = mine.holding(order.ofcode); holding && order.units > 0)
            holding->available += order.units;
        // The answer carries a new serial number for the cancel, not that of the cancelled order.
        return Reply::ok({accepted({{"sno", book.nextSno()}})});
    }
    return refusal("委托不存在");
}

} // namespace

void installFundQueryHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    answerWith(server, counter, "500", "43", accounts);
    answerWith(server, counter, "500", "45", todaysOrders);
    answerWith(server, counter, "500", "50", quotes);
    answerWith(server, counter, "500", "42", deals);
    answerWith(server, counter, "500", "55", cancellable);
    answerWith(server, counter, "500", "37", cancelOrder);
}

} // namespace firmsim::counter
