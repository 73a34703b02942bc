// The repurchase product (澄盈宝) on the demo product book: 100/97 the
// business rules, 500/150 the offers, 500/159 the usable funds and the
// largest quantity they buy, 500/111 a buy (bsflag "1K") that books a
// contract and takes the cash at once, 500/1520 a booked buy or a booked
// large repurchase, 500/151 the unexpired contracts, 500/152 an early
// repurchase, 500/260 a roll-over adjustment, 500/153 the orders, 500/218
// the bookings, 500/264 the pledges, 500/265 the discount rates.
#include "firmsim/Server.h"
#include "firmsim/counter/CallFields.h"
#include "firmsim/counter/CashMovements.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/counter/ProductBook.h"
#include "firmsim/counter/StockOrders.h"

#include <algorithm>

namespace firmsim::counter {

namespace {

// Answers the repurchase product's calls from one ProductBook that the installer creates and the
// handler lambdas share. A call first resolves its session to a customer, and mostly to a fund
// account too; the set builders then turn book rows into a reply, while the writing functions
// check the request completely before they touch cash or book. A buy appends a contract whose
// order number later comes back as "matchcode", and with it repurchase, adjustRollOver and
// bookRepurchase find the contract again. Booked buys and booked repurchases go to the bookings
// list instead. Book access happens inside counter->with, which serializes it with the counter's
// other work.
RecordSet offerSet(const ProductBook& book) {
    RecordSet set;
    set.column("prodname", FieldType::Unicode, "产品名称")
        .column("prodcode", FieldType::Text, "产品代码")
        .column("gh_days", FieldType::Text, "期限(天)")
        .column("lastrate1", FieldType::Text, "约定年收益率(%)")
        .column("expectrate", FieldType::Text, "预期年收益率(%)")
        .column("begindate", FieldType::Text, "起始日期")
        .column("type", FieldType::Text)
        .column("stkcode", FieldType::Text)
        .column("autobuyflag", FieldType::Text)
        .column("market", FieldType::Text)
        .column("info", FieldType::Unicode);
    for (const auto& o : book.offers)
        set.row({o.prodname, o.prodcode, std::to_string(o.days), o.type == "0" ? o.rate : "",
                 o.type == "1" ? o.rate : "", o.begindate, o.type, o.stkcode, o.rollOver ? "1" : "0",
                 std::to_string(o.market), o.info});
    return set;
}

// Reads the yuan cash of the session's fund account, the same "0" entry that buy, book and
// repurchase change, so the quantity offered here matches the check those buys make.
Reply usableFunds(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    const Money available = match.fund->cash["0"].available;
    // Integer division drops the part of the cash that can't pay for a whole unit: 250.00 is held
    // as 250'000, and 250'000 / 100'000 gives 2 units.
    return Reply::ok({textRow({{"fundavl", formatMoney(available)},
                               {"num", std::to_string(available / ProductBook::kUnitPrice)}})});
}

// Turns a request into a filled contract in one step: there is no open state in between, so cash,
// balance and contract list change together. The refusals come first, so a refused buy leaves all
// three as they were and uses up no order number.
Reply buy(Counter& counter, ProductBook& book, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    if (value(call, "bsflag") != "1K") return refusal("委托类别有误");
    const ProductOffer* offer = book.offer(value(call, "prodcode"));
    if (!offer) return refusal("产品代码不存在");
    const std::int64_t quantity = wholeNumber(value(call, "qty"));
    // Must reject zero and negative quantities here: a negative one would make the amount
    // negative, pass the funds check and add cash instead of taking it.
    if (quantity <= 0) return refusal("委托数量有误");
    const std::string secuid = value(call, "secuid");
    // An empty shareholder code is accepted and stored as it is; one that is given has to belong
    // to this customer.
    if (!secuid.empty() && !match.customer->account(secuid)) return refusal("股东代码不存在");
    const bool autoflag = value(call, "autoflag") == "1";
    // Rolling over needs both sides: the customer asks with autoflag "1" and the offer must allow
    // it. Without the request an offer that can roll over is bought as a plain one.
    if (autoflag && !offer->rollOver) return refusal("该产品不能自动续做");
    Cash& cash = match.fund->cash["0"];
    // Money counts thousandths of a yuan, so 3 units cost 3 * 100'000 = 300'000, which is 300.00.
    // Spending exactly the available cash is allowed.
    const Money amount = quantity * ProductBook::kUnitPrice;
    if (amount > cash.available) return refusal("可用资金不足");
    // An immediate buy lowers both figures because the money leaves the account. The booked buy
    // below moves it from available to frozen and leaves the balance alone.
    cash.available -= amount;
    cash.balance -= amount;
    // Comes after the balance is reduced, since the capital-flow statement shows a movement with
    // the balance it left. The amount is negative for money going out.
    recordCashMovement(*match.customer, *match.fund, "0", offer->prodname + "买入", -amount);
    ProductContract contract;
    // This number identifies the contract from now on: contractSet sends it as "matchcode",
    // orderSet as "ordersno", and the later calls on the contract must return it together with the
    // order date.
    contract.ordersno = counter.nextOrderNumber();
    contract.orderdate = demoDate();
    contract.fundid = match.fund->fundid;
    contract.secuid = secuid;
    contract.market = offer->market;
    contract.prodcode = offer->prodcode;
    contract.prodname = offer->prodname;
    contract.stkcode = offer->stkcode;
    // quantity stays at what was bought, for the order list; remaining falls with early
    // repurchases. rollOverQty starts at the full quantity or at 0 and must stay between 0 and
    // remaining.
    contract.quantity = quantity;
    contract.remaining = quantity;
    contract.rollOverQty = autoflag ? quantity : 0;
    contract.rate = offer->rate;
    contract.callRate = "0.350";
    contract.amount = amount;
    contract.autoflag = autoflag;
    // The end date is taken from the request just for a rolling contract; otherwise it is dropped
    // even if the client sent one.
    contract.enddate = autoflag ? value(call, "enddate") : "";
    // Appending can move the vector's elements, so a ProductContract pointer into the book must
    // not be kept past the call that looked it up. The reply below uses the local copy.
    book.contracts.push_back(contract);
    return Reply::ok({textRow({{"ordersno", contract.ordersno}})});
}

// Lists what the customer can still act on. The cells of a row are matched to the columns by
// position, so a column added above needs its value at the same place in the row below.
RecordSet contractSet(const ProductBook& book, const std::string& fundid) {
    RecordSet set;
    set.column("prodname", FieldType::Unicode).column("prodcode", FieldType::Text)
        .column("orderdate", FieldType::Text, "成交日期").column("matchcode", FieldType::Text, "成交编号")
        .column("matchqty", FieldType::Text, "成交数量").column("remainqty1", FieldType::Text, "可提前购回数量")
        .column("cancontqty", FieldType::Text, "可续做数量").column("lastrate1", FieldType::Text, "约定年收益率")
        .column("callrate1", FieldType::Text, "提前购回年收益率").column("enddate", FieldType::Text, "续做截止日")
        .column("stkcode", FieldType::Text).column("secuid", FieldType::Text).column("market", FieldType::Text)
        .column("autoflag", FieldType::Text);
    for (const auto& c : book.contracts) {
        // A contract repurchased down to 0 stays in the book but drops out of this list; orderSet
        // still shows it.
        if (c.fundid != fundid || c.remaining <= 0) continue;
        set.row({c.prodname, c.prodcode, c.orderdate, c.ordersno, std::to_string(c.quantity),
                 std::to_string(c.remaining), std::to_string(c.rollOverQty), c.rate, c.callRate, c.enddate, c.stkcode,
                 c.secuid, std::to_string(c.market), c.autoflag ? "1" : "0"});
    }
    return set;
}

// 500/152: early repurchase of part of a contract; the cash comes back at once.
Reply repurchase(Counter& counter, ProductBook& book, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    ProductContract* contract = book.contract(match.fund->fundid, value(call, "matchcode"));
    // The order date must match as well as the number, and the lookup is by the session's own fund
    // account, so a contract of another account is reported as not existing.
    if (!contract || contract->orderdate != value(call, "matchdate")) return refusal("合约不存在");
    const std::int64_t quantity = wholeNumber(value(call, "brkqty"));
    // Keeps remaining from going below 0. Repurchasing exactly what remains is allowed and closes
    // the contract for contractSet and pledgeSet.
    if (quantity <= 0 || quantity > contract->remaining) return refusal("提前购回数量超过可提前购回数量");
    contract->remaining -= quantity;
    // Pulls the roll-over part down when less remains than was due to roll. With 10 remaining and
    // 8 rolling, repurchasing 1 leaves 9 and 8, while repurchasing 5 leaves 5 and 5.
    contract->rollOverQty = std::min(contract->rollOverQty, contract->remaining);
    Cash& cash = match.fund->cash["0"];
    // Mirrors the buy: available and balance both rise by quantity times the unit price, and the
    // movement is recorded after that with a positive amount.
    cash.available += quantity * ProductBook::kUnitPrice;
    cash.balance += quantity * ProductBook::kUnitPrice;
    recordCashMovement(*match.customer, *match.fund, "0", contract->prodname + "提前购回",
                       quantity * ProductBook::kUnitPrice);
    // The new number names this repurchase in the reply and isn't stored; the contract keeps the
    // number of its buy.
    return Reply::ok({textRow({{"ordersno", counter.nextOrderNumber()}})});
}

// 500/260: how much of a rolling contract rolls over at maturity.
Reply adjustRollOver(Counter& counter, ProductBook& book, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    ProductContract* contract = book.contract(match.fund->fundid, value(call, "matchcode"));
    if (!contract || contract->orderdate != value(call, "matchdate")) return refusal("合约不存在");
    // A contract bought without autoflag can't be switched to rolling over here; its rollOverQty
    // stays 0.
    if (!contract->autoflag) return refusal("该合约没有续做");
    const std::int64_t quantity = wholeNumber(value(call, "adjustqty"));
    // Zero is valid, unlike in the other quantity checks: it means that nothing rolls over, while
    // the contract keeps its autoflag and can be raised again later, up to what remains.
    if (quantity < 0 || quantity > contract->remaining) return refusal("续做数量有误");
    // Sets the new total and doesn't add to the old one: with 8 rolling, an adjustqty of 3 leaves
    // 3.
    contract->rollOverQty = quantity;
    return Reply::ok({textRow({{"ordersno", counter.nextOrderNumber()}})});
}

// 500/1520 with prebooktype 2: books a large early repurchase of a contract.
Reply bookRepurchase(Counter& counter, ProductBook& book, const Call& call) {
    // Writes a booking and nothing else: remaining, rollOverQty and cash of the contract stay
    // unchanged, so the contract lists look the same afterwards.
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    ProductContract* contract = book.contract(match.fund->fundid, value(call, "matchcode"));
    if (!contract || contract->orderdate != value(call, "matchdate")) return refusal("合约不存在");
    const std::int64_t quantity = wholeNumber(value(call, "matchqty"));
    if (quantity <= 0 || quantity > contract->remaining) return refusal("大额购回数量有误");
    const std::string execdate = value(call, "execdate");
    // Dates are compared as text, which gives calendar order for eight characters written year,
    // month, day. The length is tested first because shorter or longer text would break that
    // order. Today itself is accepted.
    if (execdate.size() != 8 || execdate < demoDate()) return refusal("提前购回日期有误");
    ProductBooking booking;
    booking.serial = counter.nextOrderNumber();
    booking.fundid = match.fund->fundid;
    // Account, market and product come from the contract and not from the request, so the booking
    // can't disagree with the contract it was made for.
    booking.secuid = contract->secuid;
    booking.market = contract->market;
    booking.prodcode = contract->prodcode;
    booking.prodname = contract->prodname;
    booking.prebooktype = "2";
    booking.execdate = execdate;
    booking.quantity = quantity;
    book.bookings.push_back(booking);
    return Reply::ok({textRow({{"ordersno", booking.serial}})});
}

// 500/153: the product's orders (each contract as the buy that made it).
RecordSet orderSet(const ProductBook& book, const std::string& fundid) {
    RecordSet set;
    set.column("prodname", FieldType::Unicode).column("prodcode", FieldType::Text)
        .column("orderdate", FieldType::Text, "委托日期").column("ordersno", FieldType::Text, "委托编号")
        .column("orderqty", FieldType::Text, "委托数量").column("orderamt", FieldType::Text, "委托金额")
        .column("orderstatus", FieldType::Text).column("statusname", FieldType::Unicode, "状态")
        .column("market", FieldType::Text).column("bsflag", FieldType::Text);
    // No filter on remaining here: a contract repurchased in full still was an order. Quantity and
    // amount are those of the buy, and status and "1K" are constant because buy fills at once.
    for (const auto& c : book.contracts)
        if (c.fundid == fundid)
            set.row({c.prodname, c.prodcode, c.orderdate, c.ordersno, std::to_string(c.quantity),
                     formatMoney(c.amount), "8", "已成", std::to_string(c.market), "1K"});
    return set;
}

// 500/218: bookings of one kind.
RecordSet bookingSet(const ProductBook& book, const std::string& fundid, const std::string& kind) {
    RecordSet set;
    set.column("prodname", FieldType::Unicode).column("prodcode", FieldType::Text)
        .column("serialno", FieldType::Text, "预约编号").column("execdate", FieldType::Text, "预约执行日期")
        .column("matchqty", FieldType::Text, "预约数量").column("statusname", FieldType::Unicode, "状态")
        .column("market", FieldType::Text);
    // The kind is compared exactly with what the two booking functions store: "1" lists booked
    // buys and "2" booked repurchases.
    for (const auto& b : book.bookings)
        if (b.fundid == fundid && b.prebooktype == kind)
            set.row({b.prodname, b.prodcode, b.serial, b.execdate, std::to_string(b.quantity),
                     b.cancelled ? "已撤销" : "已预约", std::to_string(b.market)});
    return set;
}

// 500/264: what the customer's contracts are pledged with.
RecordSet pledgeSet(const ProductBook& book, const std::string& fundid) {
    RecordSet set;
    set.column("prodcode", FieldType::Text, "产品代码").column("stkcode", FieldType::Text, "质押证券代码")
        .column("stkname", FieldType::Unicode, "质押证券名称").column("pledgeqty", FieldType::Text, "质押数量");
    // Gives one row per contract that still has units, even when two share a product. The pledge
    // is computed from what remains, 110 per unit, so 3 units show 330 and an early repurchase
    // lowers it at the next query.
    for (const auto& c : book.contracts)
        if (c.fundid == fundid && c.remaining > 0)
            set.row({c.prodcode, "010107", "21国债(7)", std::to_string(c.remaining * 110)});
    return set;
}

// 500/265: the collateral discount rates.
RecordSet discountSet() {
    // A fixed table, the same for each customer; the installer's listOf wrapper still requires a
    // valid session before it is sent.
    RecordSet set;
    set.column("stkcode", FieldType::Text, "证券代码").column("stkname", FieldType::Unicode, "证券名称")
        .column("rate", FieldType::Text, "折算率");
    set.row({"010107", "21国债(7)", "0.98"});
    set.row({"010213", "02国债(13)", "0.95"});
    set.row({"122000", "企业债示例", "0.80"});
    return set;
}

// 500/1520 action "A": books a buy of an offer for its execution day; the
// cash is held from now on.
Reply book(Counter& counter, ProductBook& book, const Call& call) {
    // Holds the money now for a buy on a later day. It adds a booking and no contract, so the
    // result appears under 500/218 and not in the contract or order lists.
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    // Prebooktype "2" has already been sent to bookRepurchase by the installer, so what is refused
    // here is another action or another kind.
    if (value(call, "action") != "A" || value(call, "prebooktype") != "1") return refusal("预约类别有误");
    const ProductOffer* offer = book.offer(value(call, "prodcode"));
    // A missing offer and one for immediate buying get the same refusal; offers of type "1" can be
    // booked.
    if (!offer || offer->type != "1") return refusal("该产品不能预约买入");
    const std::int64_t quantity = wholeNumber(value(call, "matchqty"));
    if (quantity <= 0) return refusal("委托数量有误");
    // The client can't choose the day: it has to repeat the offer's first contract day exactly.
    if (value(call, "execdate") != offer->begindate) return refusal("预约执行日期有误");
    const bool autoflag = value(call, "autoflag") == "1";
    if (autoflag && !offer->rollOver) return refusal("该产品不能自动续做");
    Cash& cash = match.fund->cash["0"];
    const Money amount = quantity * ProductBook::kUnitPrice;
    if (amount > cash.available) return refusal("可用资金不足");
    // Moves the amount from available to frozen. For 2 units out of 500.00, available becomes
    // 300.00 and frozen grows by 200.00; the balance is unchanged, so no cash movement is
    // recorded.
    cash.available -= amount;
    cash.frozen += amount;
    ProductBooking booking;
    booking.serial = counter.nextOrderNumber();
    booking.fundid = match.fund->fundid;
    booking.secuid = value(call, "secuid");
    booking.market = offer->market;
    booking.prodcode = offer->prodcode;
    booking.prodname = offer->prodname;
    booking.prebooktype = "1";
    booking.execdate = offer->begindate;
    booking.quantity = quantity;
    booking.autoflag = autoflag;
    booking.enddate = autoflag ? value(call, "enddate") : "";
    book.bookings.push_back(booking);
    return Reply::ok({textRow({{"ordersno", booking.serial}})});
}

} // namespace

// Creates the book once per call; the lambdas hold it by shared pointer, so it lives as long as a
// handler does. Setup must finish without the lock, but each lambda enters counter->with before it
// reads or changes the book.
void installProductHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    auto book = std::make_shared<ProductBook>(ProductBook::demo());
    server.handlers().set("500", "151", [counter, book](const Call& call) {
        return counter->with([&](Counter& c) {
            SessionMatch match = c.session(call.envelope);
            if (!match.customer || !match.fund) return refusal(match.error);
            return Reply::ok({contractSet(*book, match.fund->fundid)});
        });
    });
    // Wraps a list builder with the steps the list calls share: take the lock, resolve the
    // session, refuse without a fund account, then reply with the one record set the builder
    // returns. Builders receive the call too, for those that filter by a request field.
    auto listOf = [counter, book](auto make) {
        return [counter, book, make](const Call& call) {
            return counter->with([&](Counter& c) {
                SessionMatch match = c.session(call.envelope);
                if (!match.customer || !match.fund) return refusal(match.error);
                return Reply::ok({make(*book, match.fund->fundid, call)});
            });
        };
    };
    server.handlers().set("500", "153", listOf([](ProductBook& b, const std::string& f, const Call&) {
        return orderSet(b, f);
    }));
    server.handlers().set("500", "218", listOf([](ProductBook& b, const std::string& f, const Call& call) {
        return bookingSet(b, f, value(call, "prebooktype"));
    }));
    server.handlers().set("500", "264", listOf([](ProductBook& b, const std::string& f, const Call&) {
        return pledgeSet(b, f);
    }));
    server.handlers().set("500", "265", listOf([](ProductBook&, const std::string&, const Call&) {
        return discountSet();
    }));
    server.handlers().set("500", "152", [counter, book](const Call& call) {
        return counter->with([&](Counter& c) { return repurchase(c, *book, call); });
    });
    server.handlers().set("500", "260", [counter, book](const Call& call) {
        return counter->with([&](Counter& c) { return adjustRollOver(c, *book, call); });
    });
    // The book is used under the counter's lock, like the customers' books.
    server.handlers().set("100", "97", [counter, book](const Call& call) {
        return counter->with([&](Counter& c) {
            SessionMatch match = c.session(call.envelope);
            // Rules and offers belong to no account, so a customer is enough here; the calls about
            // cash or contracts also need match.fund.
            if (!match.customer) return refusal(match.error);
            RecordSet rules;
            rules.column("info", FieldType::Unicode).row({book->rules});
            return Reply::ok({rules});
        });
    });
    server.handlers().set("500", "150", [counter, book](const Call& call) {
        return counter->with([&](Counter& c) {
            SessionMatch match = c.session(call.envelope);
            if (!match.customer) return refusal(match.error);
            return Reply::ok({offerSet(*book)});
        });
    });
    // Captures no book because the answer needs just the cash and the unit price constant.
    server.handlers().set("500", "159", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return usableFunds(c, call); });
    });
    server.handlers().set("500", "111", [counter, book](const Call& call) {
        // Share transfer orders arrive under the same function number. They must be picked out
        // first, because buy refuses a bsflag other than "1K".
        if (isShareTransferOrder(call))
            return counter->with([&](Counter& c) { return handleShareTransferOrder(call, c); });
        return counter->with([&](Counter& c) { return buy(c, *book, call); });
    });
    server.handlers().set("500", "1520", [counter, book](const Call& call) {
        return counter->with([&](Counter& c) {
            if (value(call, "prebooktype") == "2") return bookRepurchase(c, *book, call);
            // The namespace is needed: inside the lambda the plain name book means the captured
            // pointer, which hides the function.
            return counter::book(c, *book, call);
        });
    });
}

} // namespace firmsim::counter
