// The cash-management product (澄利通) on its demo book. It shares function
// numbers with the repurchase product; its calls are told apart by their
// pairs (it never sends market "0", a prodcode or a prebooktype), and every
// other call goes on to the handler installed before:
// 500/150 products, 500/111 a buy (bsflag "1K"), 500/151 contracts by
// qrytype, 500/152 early repurchase (action "0") or roll-over stop ("1"),
// 500/1520 a booked repurchase (action "A") or its cancel ("D"), 500/218
// the booking log; and its own 500/154..157 orders and deals (today or a
// range, paged by poststr), 500/158 collateral (paged by posstr), 500/169
// notices, 500/171 qualifications, 500/2001 the calculator's address.
#include "firmsim/Server.h"
#include "firmsim/counter/CashManagementBook.h"
#include "firmsim/counter/CallFields.h"
#include "firmsim/counter/CashMovements.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/counter/StockOrders.h"
#include "firmsim/web/WebDocuments.h"

#include <algorithm>

namespace firmsim::counter {

namespace {

// Asks only whether the envelope yields a value for the name, whatever its text. Several of the
// routing tests below turn on a field being sent at all, so its content plays no part there.
bool has(const Call& call, const char* name) {
    return call.envelope.value(name).has_value();
}

// Drops trailing blanks only, so a date padded on the right still meets the eight-character checks
// made on it. An all-blank text becomes empty, and leading blanks stay.
std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

// Rows [from, from + count) of a list whose position texts are row numbers.
std::size_t pageStart(const Call& call, const char* cursor) {
    // The cursor is the position of the last row the client already has, which is also the
    // zero-based index of the next one: "20" skips twenty rows and begins with the twenty-first.
    const std::int64_t after = wholeNumber(value(call, cursor));
    return after < 0 ? 0 : std::size_t(after);
}

std::size_t pageCount(const Call& call) {
    const std::int64_t count = wholeNumber(value(call, "count"));
    // A count of zero or less stands for "no limit asked for" and becomes a page of 9999 rows.
    return count <= 0 ? 9999 : std::size_t(count);
}

// Cells are given in the order in which the columns were declared, so a new column needs its cell
// at the same place. autobuyflag mirrors rollOver, which buy tests again before it accepts
// autoflag.
RecordSet productSet(const CashManagementBook& book) {
    RecordSet set;
    set.column("pdctname", FieldType::Unicode, "产品名称").column("pdctcode", FieldType::Text, "产品代码")
        .column("minqty", FieldType::Text, "最小买入数量").column("gh_days", FieldType::Text, "期限(天)")
        .column("lastrate", FieldType::Text, "到期年收益率(%)").column("contmaxdays", FieldType::Text, "最长续做天数")
        .column("market", FieldType::Text).column("buyflag", FieldType::Text)
        .column("autobuyflag", FieldType::Text);
    for (const auto& p : book.products)
        set.row({p.pdctname, p.pdctcode, std::to_string(p.minqty), std::to_string(p.days), p.rate,
                 std::to_string(p.contmaxdays), std::to_string(p.market), "1", p.rollOver ? "1" : "0"});
    return set;
}

// All refusals come before the first change, so a refused purchase moves no money and leaves no
// contract. After that the cash is debited, the contract opened and an order line added. The
// session is matched here because the installer passes this function only the locked counter.
Reply buy(Counter& counter, CashManagementBook& book, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    const CashManagementProduct* product = book.product(value(call, "stkcode"));
    if (!product) return refusal("产品代码不存在");
    const std::int64_t quantity = wholeNumber(value(call, "qty"));
    if (quantity <= 0) return refusal("委托数量有误");
    if (quantity < product->minqty) return refusal("委托数量低于最小买入数量");
    const std::string secuid = value(call, "secuid");
    // A missing secuid is accepted and stored empty; one that is sent must be an account of this
    // customer.
    if (!secuid.empty() && !match.customer->account(secuid)) return refusal("股东代码不存在");
    const bool autoflag = value(call, "autoflag") == "1";
    if (autoflag && !product->rollOver) return refusal("该产品不能自动续做");
    const std::string enddate = trimmed(value(call, "enddate"));
    // The end date matters only when rolling over. Dates are eight-character texts, so comparing
    // them as strings gives calendar order. Today itself is refused: if today were "20250110", the
    // earliest end date accepted would be "20250111".
    if (autoflag && (enddate.size() != 8 || enddate <= demoDate())) return refusal("续做终止日期有误");
    Cash& cash = match.fund->cash["0"];
    // This one figure is debited, kept in the contract and written to the order line, so an early
    // repurchase in act pays back exactly what was taken.
    const Money amount = quantity * CashManagementBook::kUnitPrice;
    if (amount > cash.available) return refusal("可用资金不足");
    // Both figures fall together because the purchase is final at once; there is no pending order
    // for which money would only be held back.
    cash.available -= amount;
    cash.balance -= amount;
    recordCashMovement(*match.customer, *match.fund, "0", product->pdctname + "买入", -amount);
    CashManagementContract contract;
    contract.fundid = match.fund->fundid;
    contract.secuid = secuid;
    contract.orderdate = demoDate();
    // The client gets this code back through contractSet as matchcode, and act and bookings look
    // the contract up by it, together with the fund account and a matchdate.
    contract.matchcode = book.nextContractCode();
    contract.pdctcode = product->pdctcode;
    contract.pdctname = product->pdctname;
    contract.quantity = quantity;
    contract.amount = amount;
    contract.rate = product->rate;
    contract.autoflag = autoflag;
    // An end date sent without autoflag is dropped, so that a bought contract has an end date only
    // while it rolls over. act keeps the same pairing by clearing both.
    contract.enddate = autoflag ? enddate : "";
    book.contracts.push_back(contract);
    const std::string ordersno = counter.nextOrderNumber();
    // The line is entered as already finished: orderList shows it with the status 已成 and serves
    // the deal lists from the same entries.
    book.orders.push_back({contract.fundid, ordersno, demoDate(), demoTime(), product->pdctcode, product->pdctname,
                           "买入", quantity, amount});
    return Reply::ok({textRow({{"ordersno", ordersno}})});
}

// qrytype: "1" repurchasable now, "2" rolling over, "3" bookable, "4" booked,
// anything else every running contract.
bool qualifies(const CashManagementContract& c, const std::string& qrytype) {
    // An empty execdate is the sole mark of a contract without a booked repurchase, so "1" and "3"
    // select the same rows. Booking a date in bookings moves the contract from these lists to "4".
    if (qrytype == "1" || qrytype == "3") return c.execdate.empty();
    if (qrytype == "2") return c.autoflag;
    if (qrytype == "4") return !c.execdate.empty();
    return true;
}

// A repurchased contract stays in the book with open set to false, which is why open is tested
// here before qrytype is looked at. Contracts of other fund accounts are skipped.
RecordSet contractSet(const CashManagementBook& book, const std::string& fundid, const std::string& qrytype) {
    RecordSet set;
    set.column("pdctname", FieldType::Unicode, "产品名称").column("pdctcode", FieldType::Text, "产品代码")
        .column("orderdate", FieldType::Text, "委托日期").column("matchcode", FieldType::Text, "成交编号")
        .column("matchqty", FieldType::Text, "成交数量").column("matchamt", FieldType::Text, "成交金额")
        .column("lastrate", FieldType::Text, "到期年收益率").column("enddate", FieldType::Text, "续做终止日期")
        .column("execdate", FieldType::Text, "预约购回日期").column("autoflag", FieldType::Text)
        .column("brkcontflag", FieldType::Text);
    for (const auto& c : book.contracts)
        if (c.open && c.fundid == fundid && qualifies(c, qrytype))
            set.row({c.pdctname, c.pdctcode, c.orderdate, c.matchcode, std::to_string(c.quantity),
                     formatMoney(c.amount), c.rate, c.enddate, c.execdate, c.autoflag ? "1" : "0", "1"});
    return set;
}

// Carries out an early repurchase or stops a roll-over, then logs either one as an order line.
// Refusals return before the order number is drawn, so a refused call neither uses a number nor
// adds a line.
Reply act(Counter& counter, CashManagementBook& book, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    // The fund account comes from the session and not from a field of the call, so a client cannot
    // name another account's contract by sending a different fundid.
    CashManagementContract* c = book.contract(match.fund->fundid, value(call, "matchcode"), value(call, "matchdate"));
    if (!c) return refusal("合约不存在");
    const std::string action = value(call, "action");
    std::string business;
    if (action == "0") {
        // The contract is closed by its flag and not erased. The amount paid at purchase returns
        // to both available and balance before the movement is recorded, since the movement copies
        // the balance it finds.
        c->open = false;
        Cash& cash = match.fund->cash["0"];
        cash.available += c->amount;
        cash.balance += c->amount;
        business = "提前购回";
        recordCashMovement(*match.customer, *match.fund, "0", c->pdctname + business, c->amount);
    } else if (action == "1") {
        if (!c->autoflag) return refusal("该合约没有续做");
        // Only the roll-over ends: the contract stays open, leaves the qrytype "2" list and can
        // still be repurchased or booked.
        c->autoflag = false;
        c->enddate.clear();
        business = "终止续做";
    } else {
        return refusal("操作类别有误");
    }
    const std::string sno = counter.nextOrderNumber();
    // Stopping a roll-over moves no cash, so its line carries the amount 0 but still the full
    // quantity.
    book.orders.push_back({c->fundid, sno, demoDate(), demoTime(), c->pdctcode, c->pdctname, business, c->quantity,
                           action == "0" ? c->amount : 0});
    return Reply::ok({textRow({{"sno", sno}})});
}

// A contract holds at most one booked repurchase, kept in execdate: "A" needs it empty and fills
// it, "D" needs it filled and empties it. Neither moves cash or closes the contract; each success
// adds its own line to the log.
Reply bookings(Counter& counter, CashManagementBook& book, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    CashManagementContract* c = book.contract(match.fund->fundid, value(call, "matchcode"), value(call, "matchdate"));
    if (!c) return refusal("合约不存在");
    const std::string action = value(call, "action");
    // Business name and execution date start empty and are filled by the branch taken. The line
    // reaches the log only after a branch has succeeded.
    CashManagementBooking line{c->fundid, counter.nextOrderNumber(), demoDate(), c->pdctcode, c->pdctname, "",
                               "", c->matchcode, c->quantity};
    if (action == "A") {
        if (!c->execdate.empty()) return refusal("该合约已有提前购回预约");
        const std::string execdate = trimmed(value(call, "execdate"));
        // The date must have eight characters, read as a number and lie after today, so the next
        // calendar day is the earliest accepted.
        if (execdate.size() != 8 || wholeNumber(execdate) < 0 || execdate <= demoDate())
            return refusal("预约执行日期须晚于当前交易日");
        c->execdate = execdate;
        line.business = "预约提前购回";
    } else if (action == "D") {
        if (c->execdate.empty()) return refusal("该合约没有提前购回预约");
        line.business = "取消预约";
        // The date is copied before it is cleared; the other way round, the log could not show
        // which booking was cancelled.
        line.execdate = c->execdate;
        c->execdate.clear();
    } else {
        return refusal("操作类别有误");
    }
    // After "A" the line has no date yet and takes the new one from the contract. After "D" it
    // already holds the cancelled date, and the test keeps the contract's now empty one from
    // replacing it.
    if (line.execdate.empty()) line.execdate = c->execdate;
    book.bookings.push_back(line);
    return Reply::ok({textRow({{"sno", line.sno}})});
}

// 500/154 (today) or 500/155 (strdate..enddate): orders; 500/156, 500/157 deals.
RecordSet orderList(const CashManagementBook& book, const std::string& fundid, const Call& call, bool deals,
                    bool range) {
    // Without a range both bounds are today. With one they are used as sent and are inclusive: an
    // empty strdate sets no lower limit, while an empty enddate matches nothing, as every date
    // sorts after it.
    const std::string from = range ? value(call, "strdate") : demoDate();
    const std::string to = range ? value(call, "enddate") : demoDate();
    RecordSet set;
    set.column("pdctname", FieldType::Unicode, "产品名称").column("pdctcode", FieldType::Text, "产品代码");
    // Both layouts label the same eight leading cells in the same order, so only the headings
    // differ, apart from the status column that orders have in addition.
    if (deals)
        set.column(range ? "bizdate" : "trddate", FieldType::Text, "成交日期")
            .column("matchtime", FieldType::Text, "成交时间").column("matchcode", FieldType::Text, "成交编号")
            .column("bizname", FieldType::Unicode, "业务类别").column("matchqty", FieldType::Text, "成交数量")
            .column("matchamt", FieldType::Text, "成交金额");
    else
        set.column("orderdate", FieldType::Text, "委托日期").column("opertime", FieldType::Text, "委托时间")
            .column("ordersno", FieldType::Text, "委托编号").column("bizname", FieldType::Unicode, "业务类别")
            .column("orderqty", FieldType::Text, "委托数量").column("orderamt", FieldType::Text, "委托金额")
            .column("statusname", FieldType::Unicode, "委托状态");
    set.column("poststr", FieldType::Text);
    const std::size_t start = pageStart(call, "poststr"), count = pageCount(call);
    // Counts the rows that pass the filter, not places in the book, so a cursor fits only the same
    // account and dates. With a start of 20 and a count of 10, positions 1 to 20 are skipped, 21
    // to 30 are sent and 31 ends the loop.
    std::size_t position = 0;
    for (const auto& o : book.orders) {
        if (o.fundid != fundid || o.date < from || o.date > to) continue;
        ++position;
        if (position <= start) continue;
        if (position > start + count) break;
        std::vector<Cell> row = {o.pdctname, o.pdctcode, o.date, o.time, o.sno, o.business,
                                 std::to_string(o.quantity), formatMoney(o.amount)};
        // The status has to go in before the position, because poststr is the last column in both
        // layouts.
        if (!deals) row.emplace_back(std::string("已成"));
        row.emplace_back(std::to_string(position));
        set.row(std::move(row));
    }
    return set;
}

// Filters by the day on which the booking or cancel was made, not by execdate. Both bounds are
// inclusive and used as sent, so an empty enddate yields no rows.
RecordSet bookingLog(const CashManagementBook& book, const std::string& fundid, const Call& call) {
    const std::string from = value(call, "begindate"), to = value(call, "enddate");
    RecordSet set;
    set.column("stkname", FieldType::Unicode, "产品名称").column("stkcode", FieldType::Text, "产品代码")
        .column("occurdate", FieldType::Text, "发生日期").column("sno", FieldType::Text, "流水号")
        .column("bizname", FieldType::Unicode, "业务类别").column("execdate", FieldType::Text, "预约执行日期")
        .column("matchcode", FieldType::Text, "成交编号").column("matchqty", FieldType::Text, "数量");
    for (const auto& b : book.bookings)
        if (b.fundid == fundid && b.date >= from && b.date <= to)
            set.row({b.pdctname, b.pdctcode, b.date, b.sno, b.business, b.execdate, b.matchcode,
                     std::to_string(b.quantity)});
    return set;
}

// 500/158: the bonds pledged behind the product, fifty-five lines.
RecordSet collateral(const Call& call) {
    RecordSet set;
    set.column("stkname", FieldType::Unicode, "证券名称").column("stkcode", FieldType::Text, "证券代码")
        .column("pledgeqty", FieldType::Text, "质押数量").column("rate", FieldType::Text, "折算率")
        .column("market", FieldType::Text).column("qylb", FieldType::Text).column("posstr", FieldType::Text);
    const std::size_t start = pageStart(call, "poststr"), count = pageCount(call);
    // Lines are computed from their index, so a page needs no stored list. Index 0 gives 019601
    // with 10000 pledged at 0.98, index 1 gives 019602 with 10500 at 0.95. A start of 55 or more
    // returns the columns without rows.
    for (std::size_t i = start; i < 55 && i < start + count; ++i) {
        char code[16], name[32];
        std::snprintf(code, sizeof code, "0196%02zu", i + 1);
        std::snprintf(name, sizeof name, "国债%02zu", i + 1);
        set.row({std::string(name), std::string(code), std::to_string(10000 + 500 * i),
                 i % 3 == 0 ? std::string("0.98") : std::string("0.95"), "1", "0", std::to_string(i + 1)});
    }
    return set;
}

RecordSet notices() {
    RecordSet set;
    set.column("info", FieldType::Unicode, "提示");
    set.row({std::string("澄利通为本公司推出的现金管理产品，每份100元。")});
    set.row({std::string("提前购回按提前购回年收益率计息，须在交易时间内办理。")});
    set.row({std::string("预约提前购回须至少提前一个交易日。")});
    return set;
}

RecordSet qualifications() {
    RecordSet set;
    set.column("applydate", FieldType::Text, "申请日期").column("qualname", FieldType::Unicode, "资质类型")
        .column("statusname", FieldType::Unicode, "审核状态").column("checkdate", FieldType::Text, "审核日期");
    // Both dates are offsets from the demo day, so the approval always lies in the past, one day
    // after the application.
    set.row({demoDay(-40), std::string("澄利通业务资质"), std::string("已通过"), demoDay(-39)});
    return set;
}

// Is this one of the cash-management product's calls (else the repurchase product's)?
bool ours150(const Call& call) { return value(call, "market") != "0"; }
// A call without a market field counts as ours, since only the text "0" marks the other product.
// The presence of stkcode alone also sends the call on.
bool ours151(const Call& call) { return value(call, "market") != "0" && !has(call, "stkcode"); }
bool ours152(const Call& call) { return has(call, "action") && !has(call, "brkqty"); }
bool ours1520(const Call& call) { return !has(call, "prebooktype"); }
// Both conditions are needed: 500/111 carries other kinds of order too, and those must reach the
// handler installed before.
bool ours111(const Call& call) { return value(call, "bsflag") == "1K" && !has(call, "prodcode"); }
bool ours218(const Call& call) { return !has(call, "prebooktype"); }

} // namespace

// Has to run after the handlers whose numbers it shares have been installed: each is looked up
// once, here, and kept as the fallback. One installed later under the same number would replace
// the routing.
void installCashManagementHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    // All handlers below hold this one book through the shared pointer, so a purchase by 500/111
    // shows up in 500/151 and 500/154, and the book lives as long as they do.
    auto book = std::make_shared<CashManagementBook>(CashManagementBook::demo());
    // One of our functions, under the counter's lock, for a signed-in fund account.
    auto withFund = [counter, book](auto make) {
        // The handler runs long after this function has returned, so it owns copies of make and of
        // both shared pointers.
        return [counter, book, make](const Call& call) {
            return counter->with([&](Counter& c) {
                SessionMatch match = c.session(call.envelope);
                if (!match.customer || !match.fund) return refusal(match.error);
                return Reply::ok({make(*book, match.fund->fundid, call)});
            });
        };
    };
    // Puts a router in front of the existing handler: calls that pass the test go to ours, the
    // rest to the earlier one. With no earlier handler, ours answers them all.
    auto share = [&server](const char* sfunc, bool (*ours)(const Call&), Handler mine) {
        std::optional<Handler> before = server.handlers().find("500", sfunc);
        server.handlers().set("500", sfunc, [ours, mine, before](const Call& call) {
            if (ours(call) || !before) return mine(call);
            return (*before)(call);
        });
    };
    // The product list needs only a signed-in customer, not a fund account, so it does without
    // withFund.
    share("150", ours150, [counter, book](const Call& call) {
        return counter->with([&](Counter& c) {
            SessionMatch match = c.session(call.envelope);
            if (!match.customer) return refusal(match.error);
            return Reply::ok({productSet(*book)});
        });
    });
    share("151", ours151, withFund([](CashManagementBook& b, const std::string& f, const Call& call) {
        return contractSet(b, f, value(call, "qrytype"));
    }));
    share("152", ours152, [counter, book](const Call& call) {
        return counter->with([&](Counter& c) { return act(c, *book, call); });
    });
    share("1520", ours1520, [counter, book](const Call& call) {
        return counter->with([&](Counter& c) { return bookings(c, *book, call); });
    });
    share("111", ours111, [counter, book](const Call& call) {
        return counter->with([&](Counter& c) { return buy(c, *book, call); });
    });
    share("218", ours218, withFund([](CashManagementBook& b, const std::string& f, const Call& call) {
        return bookingLog(b, f, call);
    }));
    const struct {
        const char* sfunc;
        bool deals, range;
    } lists[] = {{"154", false, false}, {"155", false, true}, {"156", true, false}, {"157", true, true}};
    // The flags are copied into the inner function because l refers to an entry of a local table
    // that is gone when a call arrives.
    for (const auto& l : lists)
        server.handlers().set("500", l.sfunc,
                              withFund([deals = l.deals, range = l.range](CashManagementBook& b, const std::string& f,
                                                                           const Call& call) {
                                  return orderList(b, f, call, deals, range);
                              }));
    // The lines do not depend on the account, but going through withFund still refuses a call
    // without a session.
    server.handlers().set("500", "158", withFund([](CashManagementBook&, const std::string&, const Call& call) {
        return collateral(call);
    }));
    server.handlers().set("500", "169", withFund([](CashManagementBook&, const std::string&, const Call&) {
        return notices();
    }));
    server.handlers().set("500", "171", withFund([](CashManagementBook&, const std::string&, const Call&) {
        return qualifications();
    }));
    // The address is built from the server that received the call, and only for the one page type
    // accepted.
    server.handlers().set("500", "2001", [counter](const Call& call) {
        return counter->with([&](Counter& c) {
            SessionMatch match = c.session(call.envelope);
            if (!match.customer) return refusal(match.error);
            if (value(call, "type") != "dlqjsq") return refusal("页面类型有误");
            return Reply::ok({textRow({{"webaddr", webDocumentAddress(call.server, kCalculatorDocument)}})});
        });
    });
}

} // namespace firmsim::counter
