// The cash products (money-market products bought into the fund account)
// on their own demo book: 500/215 the customer's cash products, 500/41 a
// cash product's share (other codes go on to the fund holdings), 500/212 a
// reserved withdrawal (action "A") or its cancel ("D"), 500/213 the
// withdrawal bookings (status "0": still cancellable, "9": all), 500/216 the
// cash products on offer, twenty to a page by poststr. A booking holds its
// share until it is cancelled.
#include "firmsim/Server.h"
#include "firmsim/counter/CashManagementBook.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/counter/StockOrders.h"

#include <algorithm>

namespace firmsim::counter {

namespace {

struct CashProduct {
    std::string ofcode;
    std::string ofname;
    std::string tacode;
    std::string yield7; // seven-day annualised, percent
};

// available is the balance less the bookings that are still standing. withdraw changes available
// alone, so balance keeps showing the whole holding while a withdrawal is only reserved.
struct CashShare {
    std::string fundid;
    std::string ofcode;
    Money balance = 0;
    Money available = 0;
};

// The amount is kept twice: the typed text is shown to the client and compared on a cancel, the
// parsed value is what goes back to the share. A cancelled booking stays in the list with its flag
// set.
struct CashBooking {
    std::string fundid;
    std::string sno;
    std::string ofcode;
    std::string reservedate;
    std::string cptlamt; // as the customer typed it
    Money amount = 0;
    std::string occurdate;
    bool cancelled = false;
};

struct CashBook {
    std::vector<CashProduct> products;
    std::vector<CashShare> shares;
    std::vector<CashBooking> bookings;

    const CashProduct* product(const std::string& ofcode) const {
        for (const auto& p : products)
            if (p.ofcode == ofcode) return &p;
        return nullptr;
    }
    // Returns a pointer into the vector so that withdraw can change the share in place. The vector
    // must not grow while such a pointer is in use; after demo() nothing here adds to it.
    CashShare* share(const std::string& fundid, const std::string& ofcode) {
        for (auto& s : shares)
            if (s.fundid == fundid && s.ofcode == ofcode) return &s;
        return nullptr;
    }

    // Twenty-four products on offer; the first demo customer holds two.
    static CashBook demo() {
        CashBook book;
        const char* companies[] = {"97", "98", "33", "05"};
        // Codes run from 970001 to 970024 and yields rise by 0.037 a step, from "1.600" to
        // "2.451". The four tacode values repeat in turn, so the fifth product has the first one
        // again.
        for (int i = 0; i < 24; ++i) {
            char code[16], name[32], yield[16];
            std::snprintf(code, sizeof code, "97%04d", i + 1);
            std::snprintf(name, sizeof name, "澄金现金宝%d号", i + 1);
            std::snprintf(yield, sizeof yield, "%.3f", 1.6 + 0.037 * i);
            book.products.push_back({code, name, companies[i % 4], yield});
        }
        // Each share must name a product made above: holdingSet leaves out a share without one,
        // and 500/41 reads the product's name without testing for it.
        book.shares = {{"001210018888", "970001", 8'000'000, 8'000'000}, {"001210018888", "970002", 2'500'000, 2'500'000}};
        return book;
    }
};

std::string value(const Call& call, const char* name) {
    return call.envelope.value(name).value_or("");
}

RecordSet holdingSet(const CashBook& book, const std::string& fundid) {
    RecordSet set;
    set.column("ofname", FieldType::Unicode, "产品名称").column("ofcode", FieldType::Text, "产品代码")
        .column("tacode", FieldType::Text, "TA代码");
    for (const auto& s : book.shares)
        if (s.fundid == fundid)
            if (const CashProduct* p = book.product(s.ofcode)) set.row({p->ofname, p->ofcode, p->tacode});
    return set;
}

RecordSet offerPage(const CashBook& book, const Call& call) {
    RecordSet set;
    set.column("ofname", FieldType::Unicode, "产品名称").column("ofcode", FieldType::Text, "产品代码")
        .column("tacode", FieldType::Text).column("nav", FieldType::Text, "净值")
        .column("yield7", FieldType::Text, "七日年化收益率(%)").column("minamt", FieldType::Text, "最低取款金额")
        .column("statusname", FieldType::Unicode, "产品状态").column("poststr", FieldType::Text);
    const std::string after = value(call, "poststr");
    std::size_t start = 0;
    // Only digits, and at most five of them, reach stoi, so it can neither throw nor overflow. Any
    // other cursor starts the list from the beginning.
    if (!after.empty() && after.find_first_not_of("0123456789") == std::string::npos && after.size() < 6)
        start = std::size_t(std::stoi(after));
    const std::string countText = value(call, "count");
    std::size_t count = 20;
    // A count of "0" is raised to one row so that a page always advances; a missing, malformed or
    // longer count leaves the twenty.
    if (!countText.empty() && countText.find_first_not_of("0123456789") == std::string::npos && countText.size() < 5)
        count = std::max<std::size_t>(1, std::size_t(std::stoi(countText)));
    // The last row of a full first page carries poststr "20"; sent back, it starts at index 20,
    // which is product 970021. A start past the last product gives columns and no rows.
    for (std::size_t i = start; i < book.products.size() && i < start + count; ++i) {
        const CashProduct& p = book.products[i];
        set.row({p.ofname, p.ofcode, p.tacode, std::string("1.000"), p.yield7, std::string("100.00"),
                 std::string("正常"), std::to_string(i + 1)});
    }
    return set;
}

const char* statusName(const CashBooking& b) { return b.cancelled ? "已撤销" : "已预约"; }

// The date range applies to the day of the withdrawal, not to the day the booking was made. Status
// "0" hides cancelled bookings; any other value shows both kinds.
RecordSet bookingSet(const CashBook& book, const std::string& fundid, const Call& call) {
    const std::string from = value(call, "begindate"), to = value(call, "enddate"), only = value(call, "ofcode");
    const bool open = value(call, "status") == "0";
    RecordSet set;
    set.column("ofname", FieldType::Unicode, "产品名称").column("ofcode", FieldType::Text, "产品代码")
        .column("reservedate", FieldType::Text, "预约取款日").column("cptlamt", FieldType::Text, "预约取款金额")
        .column("status", FieldType::Text, "状态代码").column("~status", FieldType::Unicode, "预约状态")
        .column("occurdate", FieldType::Text, "操作日期").column("sno", FieldType::Text, "流水号");
    for (const auto& b : book.bookings) {
        if (b.fundid != fundid || (open && b.cancelled) || (!only.empty() && b.ofcode != only)) continue;
        // Either bound may be left open, by an empty text or by "0"; without the test for "0", an
        // upper bound of "0" would shut out every booking.
        if (from != "0" && !from.empty() && b.reservedate < from) continue;
        if (to != "0" && !to.empty() && b.reservedate > to) continue;
        const CashProduct* p = book.product(b.ofcode);
        set.row({p ? p->ofname : std::string(), b.ofcode, b.reservedate, b.cptlamt, b.cancelled ? "2" : "0",
                 statusName(b), b.occurdate, b.sno});
    }
    return set;
}

// Books or cancels a withdrawal. The share is looked up before the action is read, so both need a
// holding in the product. On "A" the amount and the date are checked before anything changes.
Reply withdraw(Counter& counter, CashBook& book, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    const std::string ofcode = value(call, "ofcode"), date = value(call, "reservedate"),
                      amountText = value(call, "cptlamt");
    CashShare* share = book.share(match.fund->fundid, ofcode);
    if (!share) return refusal("您没有该现金产品");
    const std::string action = value(call, "action");
    if (action == "D") {
        // A cancel names its booking by product, day and amount as typed, not by sno, so "100"
        // does not find one booked as "100.00". Of two equal bookings the first still standing is
        // cancelled, and a second call takes the other.
        for (auto& b : book.bookings)
            if (!b.cancelled && b.fundid == match.fund->fundid && b.ofcode == ofcode && b.reservedate == date &&
                b.cptlamt == amountText) {
                b.cancelled = true;
                share->available += b.amount;
                return Reply::ok({textRow({{"sno", b.sno}})});
            }
        return refusal("没有可撤销的预约");
    }
    if (action != "A") return refusal("操作类别有误");
    const std::optional<Money> amount = parseMoney(amountText);
    if (!amount || *amount <= 0) return refusal("预约取款金额有误");
    // Eight digits are required before the comparison, because text order equals date order only
    // at equal length. Today is accepted as a withdrawal day.
    if (date.size() != 8 || date.find_first_not_of("0123456789") != std::string::npos || date < demoDate())
        return refusal("预约取款日期有误");
    if (*amount > share->available) return refusal("可用份额不足");
    // Taking the amount off available at once keeps several bookings together from exceeding the
    // holding: with 100 available and 70 booked, a further 40 is refused.
    share->available -= *amount;
    CashBooking b{match.fund->fundid, counter.nextOrderNumber(), ofcode, date, amountText, *amount, demoDate(), false};
    book.bookings.push_back(b);
    return Reply::ok({textRow({{"sno", b.sno}})});
}

} // namespace

void installCashProductHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    // One book serves all five functions, so a booking made by 500/212 is seen by 500/213 and
    // lowers the share that 500/41 reports.
    auto book = std::make_shared<CashBook>(CashBook::demo());
    auto withFund = [counter, book](auto make) {
        return [counter, book, make](const Call& call) {
            return counter->with([&](Counter& c) {
                SessionMatch match = c.session(call.envelope);
                if (!match.customer || !match.fund) return refusal(match.error);
                return Reply::ok({make(*book, match.fund->fundid, call)});
            });
        };
    };
    server.handlers().set("500", "215", withFund([](CashBook& b, const std::string& f, const Call&) {
        return holdingSet(b, f);
    }));
    server.handlers().set("500", "216", withFund([](CashBook& b, const std::string&, const Call& call) {
        return offerPage(b, call);
    }));
    server.handlers().set("500", "213", withFund([](CashBook& b, const std::string& f, const Call& call) {
        return bookingSet(b, f, call);
    }));
    server.handlers().set("500", "212", [counter, book](const Call& call) {
        return counter->with([&](Counter& c) { return withdraw(c, *book, call); });
    });
    // A cash product's share; any other code is a fund's holding.
    std::optional<Handler> funds = server.handlers().find("500", "41");
    // The earlier handler was fetched just above, before this call replaces it, so the fund
    // handlers must already be installed by then.
    server.handlers().set("500", "41", [counter, book, funds](const Call& call) {
        const std::string ofcode = value(call, "ofcode");
        // Products do not change after demo(), so the code is looked up before the lock is taken,
        // and the earlier handler runs without this lock around it.
        if (!book->product(ofcode) && funds) return (*funds)(call);
        return counter->with([&](Counter& c) {
            SessionMatch match = c.session(call.envelope);
            if (!match.customer || !match.fund) return refusal(match.error);
            const CashShare* share = book->share(match.fund->fundid, ofcode);
            // Also catches an unknown code when there is no earlier handler to pass it to, so the
            // product read next exists.
            if (!share) return refusal("您没有该现金产品");
            const CashProduct* p = book->product(ofcode);
            RecordSet set;
            set.column("ofname", FieldType::Unicode, "产品名称").column("ofcode", FieldType::Text, "产品代码")
                .column("ofavl", FieldType::Text, "可用份额").column("ofbal", FieldType::Text, "份额余额");
            set.row({p->ofname, p->ofcode, formatMoney(share->available), formatMoney(share->balance)});
            return Reply::ok({set});
        });
    });
}

} // namespace firmsim::counter
