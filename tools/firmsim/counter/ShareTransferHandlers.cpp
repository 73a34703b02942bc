// The quoted share-transfer market on the demo counter: a few 三板 stocks
// with steady prices, and the quotes that seats have published on it.
// 500/130 lists the quotes; 500/4, 500/5 and 500/181 answer the stock
// information and the maximum buy of the market's codes (in front of the
// ordinary handlers); 500/111 with bsflag 1E to 1J places its orders (the
// product handler passes them on):
// - an intention buy or sell (1E, 1F) publishes the customer's own quote;
// - a fixed-price buy or sell (1G, 1H) trades at once with another seat's
//   fixed-price quote that covers it at its price, else waits as an open
//   order holding its cash or shares (cancelled like any other order);
// - a deal confirmation (1I, 1J) trades with the quote that its seat and
//   agreement number name, at the quote's price.
#include "firmsim/Server.h"
#include "firmsim/counter/CallFields.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/counter/StockLevels.h"
#include "firmsim/counter/StockOrders.h"

#include <algorithm>
#include <optional>

namespace firmsim::counter {

namespace {

// Key of the quote book among the counter's side books. bookOf casts what it finds under this key
// to QuoteBook without a check, so nothing of another type may be stored there.
constexpr const char* kBookName = "shareTransfer";
constexpr const char* kOwnSeat = "000699"; // the demo firm's seat

// A fixed entry of the market. prevClose sets the change and the limits in stockInfo, and price
// stands in when a request names no usable price.
struct TransferStock {
    std::string code;
    std::string name;
    Money prevClose = 0;
    Money price = 0;
};

const std::vector<TransferStock>& transferStocks() {
    // Built once and never changed afterwards, so the pointers that transferStock hands out stay
    // valid in tickets and handlers for the life of the program.
    static const std::vector<TransferStock> stocks = {
        {"430518", "星河数据", 8200, 8350},
        {"830899", "青松环保", 3100, 3050},
        {"831206", "海川智造", 12000, 12000},
    };
    return stocks;
}

// Null means the code does not belong to this market. The installed handlers use exactly that test
// to decide between answering themselves and passing the call to the ordinary handler.
const TransferStock* transferStock(const std::string& code) {
    for (const auto& s : transferStocks())
        if (s.code == code) return &s;
    return nullptr;
}

// One published offer. takeFromQuote finds it again by promiseno alone, so that number must stay
// unique in the book; quantity is what remains to be traded and stays above zero while the quote
// is listed.
struct Quote {
    std::string promiseno; // 约定号
    std::string seat;      // the publishing seat
    std::string custid;    // the publishing customer of the demo firm (empty: another firm's)
    std::string stkcode;
    std::string bsflag; // 1E intention buy, 1F intention sell, 1G fixed-price buy, 1H fixed-price sell
    Money price = 0;
    std::int64_t quantity = 0;
};

struct QuoteBook {
    std::vector<Quote> quotes;
    // Last agreement number given out. intention increments it before use, so the first published
    // quote gets 200001, clear of the seeded 100001 to 100004.
    std::int64_t serial = 200000;
};

QuoteBook demoBook() {
    QuoteBook book;
    // Each seeded quote has an empty custid, which marks it as another firm's and lets fixedPrice
    // trade with it. Only the first two carry fixed-price flags; the others can be reached through
    // confirmDeal.
    book.quotes = {
        {"100001", "000128", "", "430518", "1H", 8400, 5000},
        {"100002", "000219", "", "430518", "1G", 8300, 3000},
        {"100003", "000306", "", "830899", "1F", 3080, 10000},
        {"100004", "000128", "", "831206", "1E", 11900, 2000},
    };
    return book;
}

QuoteBook& bookOf(Counter& counter) {
    auto& slot = counter.sideBooks()[kBookName];
    // The book is created on first use and then kept by the counter, so published quotes and
    // reduced quantities last from call to call, and each counter starts from its own copy of the
    // demo quotes.
    if (!slot) slot = std::make_shared<QuoteBook>(demoBook());
    return *static_cast<QuoteBook*>(slot.get());
}

std::string flagName(const std::string& bsflag) {
    if (bsflag == "1E") return "意向买入";
    if (bsflag == "1F") return "意向卖出";
    if (bsflag == "1G") return "定价买入";
    if (bsflag == "1H") return "定价卖出";
    // An unknown flag is shown as it stands rather than left blank.
    return bsflag;
}

// A deal confirmation buys against an intention buy or a fixed-price sell,
// and sells against the other quotes: the pairing the quote list offers.
bool confirmBuysAgainst(const std::string& quoteFlag) {
    return quoteFlag == "1E" || quoteFlag == "1H";
}

std::int64_t heldAvailable(const Customer& customer, const std::string& stkcode) {
    const ShareholderAccount* account = customer.accountOf(kMarketTransferA);
    // A customer without an account in this market holds nothing to sell, so the answer is 0 and
    // not an error.
    return account ? maxSellQuantity(customer, account->secuid, stkcode) : 0;
}

// ---- Quotes and stock information ---------------------------------------------------

Reply quoteList(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    // Only the customer is needed here; unlike the order and stock-information calls, the list is
    // answered without a fund account.
    if (!match.customer) return refusal(match.error);
    const ShareholderAccount* account = match.customer->accountOf(kMarketTransferA);
    RecordSet set;
    set.column("posstr", FieldType::Text)
        .column("bsflag", FieldType::Text)
        .column("stkname", FieldType::Unicode, "证券名称")
        .column("stkcode", FieldType::Text, "证券代码")
        .column("~bsflag", FieldType::Unicode, "报价类别")
        .column("orderprice", FieldType::Text, "报价价格")
        .column("orderqty", FieldType::Text, "报价数量")
        .column("seat", FieldType::Text, "席位号")
        .column("promiseno", FieldType::Text, "约定号")
        .column("secuid", FieldType::Text, "股东代码")
        .column("stkavl", FieldType::Text, "可用数量");
    std::int64_t position = 0;
    for (const auto& q : bookOf(counter).quotes) {
        const TransferStock* stock = transferStock(q.stkcode);
        // The cells must follow the order of the columns above. A quote whose code is not in the
        // stock table shows the code as its name, and a customer without an account in this market
        // gets an empty secuid and 0 available.
        set.row({std::to_string(++position), q.bsflag, stock ? stock->name : q.stkcode, q.stkcode, flagName(q.bsflag),
                 formatMoney(q.price, 2), std::to_string(q.quantity), q.seat, q.promiseno,
                 account ? account->secuid : std::string(), std::to_string(heldAvailable(*match.customer, q.stkcode))});
    }
    return Reply::ok({set});
}

// The five levels from the quotes on the stock: fixed-price and intention
// buys as bids (highest first), sells as asks (lowest first).
RecordSet quoteLevels(const QuoteBook& book, const std::string& stkcode) {
    std::vector<std::pair<Money, std::int64_t>> bids, asks;
    for (const auto& q : book.quotes) {
        if (q.stkcode != stkcode) continue;
        (q.bsflag == "1E" || q.bsflag == "1G" ? bids : asks).push_back({q.price, q.quantity});
    }
    // Bids compare by price only, while asks compare as pairs, so equal ask prices are ordered by
    // the smaller quantity. Quotes at the same price are not merged; each takes a level of its
    // own.
    std::sort(bids.begin(), bids.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::sort(asks.begin(), asks.end());
    RecordSet set;
    std::vector<Cell> row;
    // Adds the column and its cell together, which keeps the row in step with the set. For 430518
    // the seeded book gives bj1 8300 with bl1 30 (3000 / 100) and sj1 8400 with sl1 50 (5000 /
    // 100), prices in stored units. Levels beyond the last quote are filled with zeros.
    auto level = [&](const char* priceName, const char* volName, const auto& side, int i) {
        set.column(priceName + std::to_string(i), FieldType::Text).column(volName + std::to_string(i), FieldType::Text);
        const bool has = std::size_t(i - 1) < side.size();
        row.emplace_back(has ? formatMoney(side[std::size_t(i - 1)].first, 2) : std::string("0.00"));
        // Lots of 100 shares, rounded down: a remainder of 250 shares shows as 2.
        row.emplace_back(has ? std::to_string(side[std::size_t(i - 1)].second / 100) : std::string("0"));
    };
    for (int i = 1; i <= 5; ++i) level("bj", "bl", bids, i);
    for (int i = 1; i <= 5; ++i) level("sj", "sl", asks, i);
    set.row(std::move(row));
    return set;
}

Reply stockInfo(Counter& counter, const Call& call, const TransferStock& stock, bool sell) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    const auto asked = parseMoney(value(call, "price"));
    // A sell shows the shares available; a buy shows what the cash covers at the asked price, or
    // at the stock's own price when the request has none, an unreadable one, or one that is not
    // positive.
    const std::int64_t num = sell ? heldAvailable(*match.customer, stock.code)
                                  : maxBuyQuantity(*match.fund, asked && *asked > 0 ? *asked : stock.price);
    StockInfo info;
    info.market = kMarketTransferA;
    info.stkname = stock.name;
    info.price = stock.price;
    info.prevClose = stock.prevClose;
    // 30 percent either side of the previous close, multiplied before dividing so that integer
    // arithmetic keeps its precision: 8200 gives 10660 up and 5740 down.
    info.limitUp = stock.prevClose * 13 / 10;
    info.limitDown = stock.prevClose * 7 / 10;
    info.num = num;
    info.numDesc = sell ? "最大可卖" : "最大可买";
    info.fundavl = match.fund->cash["0"].available;
    // The order forms read the information set first and the levels second, so the two sets must
    // keep this order.
    return Reply::ok({stockInfoSet(info), quoteLevels(bookOf(counter), stock.code)});
}

// ---- Orders ---------------------------------------------------------------------------

struct TransferTicket {
    const TransferStock* stock = nullptr;
    const ShareholderAccount* account = nullptr;
    std::string bsflag;
    Money price = 0;
    std::int64_t quantity = 0;
    bool buy = false;
};

// Fills the ticket from the call and returns the refusal text, or nullopt when all fields hold.
// After a refusal the ticket is only partly filled and its pointers may be null, so callers must
// stop there.
std::optional<std::string> readTicket(const Customer& customer, const Call& call, TransferTicket& ticket) {
    ticket.bsflag = value(call, "bsflag");
    // The three buying flags; every other flag leaves the ticket a sell, so the caller has to have
    // checked the flag beforehand.
    ticket.buy = ticket.bsflag == "1E" || ticket.bsflag == "1G" || ticket.bsflag == "1I";
    ticket.stock = transferStock(value(call, "stkcode"));
    if (!ticket.stock) return "证券代码不存在";
    ticket.account = customer.account(value(call, "secuid"));
    // The account must be the customer's own and also belong to this market; an account of another
    // market gets the same refusal as an unknown one.
    if (!ticket.account || ticket.account->market != kMarketTransferA) return "股东账号不存在";
    const auto price = parseMoney(value(call, "price"));
    if (!price || *price <= 0) return "委托价格不正确";
    ticket.price = *price;
    ticket.quantity = wholeNumber(value(call, "qty"));
    if (ticket.quantity <= 0) return "委托数量不正确";
    return std::nullopt;
}

// Changes no balances, so a refusal leaves nothing to undo. The price is passed separately because
// a fixed-price order must cover its own limit, while a confirmation must cover the quote's price.
// Cash or shares that match the need exactly are enough.
std::optional<std::string> checkCover(const Customer& customer, FundAccount& fund, const TransferTicket& ticket,
                                      Money price) {
    if (ticket.buy && price * ticket.quantity > fund.cash["0"].available) return "可用资金不足";
    if (!ticket.buy && maxSellQuantity(customer, ticket.account->secuid, ticket.stock->code) < ticket.quantity)
        return "可卖数量不足";
    return std::nullopt;
}

Order transferOrder(Counter& counter, const FundAccount& fund, const TransferTicket& ticket) {
    OrderTicket order;
    order.secuid = ticket.account->secuid;
    order.market = kMarketTransferA;
    order.stkcode = ticket.stock->code;
    // hold and trade choose their side by this flag too, so the market's own 1G to 1J must not
    // reach the order.
    order.bsflag = ticket.buy ? "B" : "S"; // cancels give back what a limit order holds
    order.price = ticket.price;
    order.quantity = ticket.quantity;
    return newOrder(counter, fund, order, ticket.stock->name);
}

// Holds what an open order needs: the cash of a buy, the shares of a sell.
void hold(Customer& customer, FundAccount& fund, Order& order) {
    if (order.bsflag == "B") {
        Cash& cash = fund.cash["0"];
        // Only available and frozen move here; the balance stays until the deal. A buy of 1000 at
        // 8500 freezes 8500000, and the amount is kept on the order so that trade can release
        // exactly that.
        order.frozenAmount = order.price * order.quantity;
        cash.available -= order.frozenAmount;
        cash.frozen += order.frozenAmount;
    } else if (Position* held = customer.position(order.secuid, order.stkcode)) {
        held->available -= order.quantity;
    }
}

// The whole order trades at the price: cash and shares change hands and the
// deal is booked.
void trade(Counter& counter, Customer& customer, FundAccount& fund, Order& order, Money price, bool held) {
    const std::int64_t quantity = order.quantity;
    const Money amount = price * quantity;
    Cash& cash = fund.cash["0"];
    if (order.bsflag == "B") {
        // The whole hold is released before the deal is paid, because the deal price may be below
        // the limit. With 1000 shares held at 8500 and traded at 8400, 8500000 returns to
        // available and 8400000 leaves it, so the difference of 100000 stays with the customer.
        cash.frozen -= order.frozenAmount;
        cash.available += order.frozenAmount;
        order.frozenAmount = 0;
        cash.balance -= amount;
        cash.available -= amount;
        addToPosition(customer, order, quantity, amount);
    } else if (Position* position = customer.position(order.secuid, order.stkcode)) {
        takeShares(*position, quantity);
        // hold has already lowered the available shares of a held order; doing it again would
        // count the sale twice. A confirmation never went through hold, so its shares come off
        // here.
        if (!held) position->available -= quantity;
        cash.balance += amount;
        cash.available += amount;
    }
    // The order trades in full or not at all, so the callers must have checked that the quote
    // covers the whole quantity.
    order.matched = quantity;
    bookDeal(counter, customer, order, price, quantity, amount);
}

void takeFromQuote(QuoteBook& book, const Quote& quote, std::int64_t quantity) {
    for (auto it = book.quotes.begin(); it != book.quotes.end(); ++it) {
        // Looks the quote up again by its number, since the argument is the caller's copy and
        // changing that would not touch the book.
        if (it->promiseno != quote.promiseno) continue;
        it->quantity -= quantity;
        // A used-up quote leaves the book: taking 1000 from 100001 leaves 4000 listed, taking 5000
        // removes it. Erasing invalidates the iterator, so the loop must end right after.
        if (it->quantity <= 0) book.quotes.erase(it);
        return;
    }
}

Reply intention(Counter& counter, Customer& customer, const TransferTicket& ticket) {
    // A sell quote needs the shares at the time it is published, but nothing is held for it; a buy
    // quote is published without a look at the cash.
    if (!ticket.buy && heldAvailable(customer, ticket.stock->code) < ticket.quantity) return refusal("可卖数量不足");
    QuoteBook& book = bookOf(counter);
    // The number goes only into the reply. No order is added to the customer's list; the quote
    // itself is found by its agreement number.
    const std::string ordersno = counter.nextOrderNumber();
    book.quotes.push_back({std::to_string(++book.serial), kOwnSeat, customer.custid, ticket.stock->code, ticket.bsflag,
                           ticket.price, ticket.quantity});
    return Reply::ok({accepted({{"ordersno", ordersno}})});
}

Reply fixedPrice(Counter& counter, Customer& customer, FundAccount& fund, const TransferTicket& ticket) {
    // Cover is tested at the customer's limit, the worst price the order can trade at, so a better
    // quote needs no second test.
    if (auto refused = checkCover(customer, fund, ticket, ticket.price)) return refusal(*refused);
    QuoteBook& book = bookOf(counter);
    Order order = transferOrder(counter, fund, ticket);
    // Held before a quote is sought, so an order that finds none is already in its waiting state
    // and trade can start from a held order in the other case.
    hold(customer, fund, order);
    const std::string wanted = ticket.buy ? "1H" : "1G";
    // Takes the first quote in book order that fits, not the best priced. It must cover the full
    // quantity: a buy of 5000 at 8400 trades with 100001, while one of 6000 waits. Quotes with a
    // custid, published by the demo firm's customers, are passed over.
    const auto match = std::find_if(book.quotes.begin(), book.quotes.end(), [&](const Quote& q) {
        return q.custid.empty() && q.stkcode == ticket.stock->code && q.bsflag == wanted &&
               q.quantity >= ticket.quantity && (ticket.buy ? q.price <= ticket.price : q.price >= ticket.price);
    });
    if (match != book.quotes.end()) {
        // A copy, because takeFromQuote may erase the entry that match points at.
        const Quote quote = *match;
        trade(counter, customer, fund, order, quote.price, true);
        takeFromQuote(book, quote, ticket.quantity);
    }
    // The list receives a copy of the order, so it is added only after hold and trade have set its
    // frozen amount and matched quantity.
    customer.orders.push_back(order);
    return Reply::ok({accepted({{"ordersno", order.ordersno}})});
}

Reply confirmDeal(Counter& counter, Customer& customer, FundAccount& fund, const TransferTicket& ticket,
                  const Call& call) {
    QuoteBook& book = bookOf(counter);
    const std::string promiseno = value(call, "promiseno");
    const std::string seat = value(call, "targetseat");
    if (promiseno.empty() || seat.empty()) return refusal("请输入对方席位和约定号");
    // Number, seat and stock must all agree; a right number with a wrong seat is answered like an
    // unknown number.
    const auto found = std::find_if(book.quotes.begin(), book.quotes.end(), [&](const Quote& q) {
        return q.promiseno == promiseno && q.seat == seat && q.stkcode == ticket.stock->code;
    });
    if (found == book.quotes.end()) return refusal("约定号不存在");
    const Quote quote = *found;
    if (quote.custid == customer.custid) return refusal("不能与本人的报价成交");
    // The quote's flag fixes the side: 100001 is a 1H and can be confirmed only by a buy (1I),
    // 100002 is a 1G and only by a sell (1J).
    if (confirmBuysAgainst(quote.bsflag) != ticket.buy) return refusal("成交确认方向与报价不符");
    // The price must be repeated exactly, even a better one is refused, but the quantity may be
    // smaller: 1000 of the 3000 in 100002 leaves 2000 for later confirmations.
    if (ticket.price != quote.price) return refusal("成交价格与报价不符");
    if (ticket.quantity > quote.quantity) return refusal("成交数量超过报价数量");
    if (auto refused = checkCover(customer, fund, ticket, quote.price)) return refusal(*refused);
    Order order = transferOrder(counter, fund, ticket);
    // Nothing was held beforehand, hence false: the order is created and traded in one step, after
    // the last check that could refuse it.
    trade(counter, customer, fund, order, quote.price, false);
    takeFromQuote(book, quote, ticket.quantity);
    customer.orders.push_back(order);
    return Reply::ok({accepted({{"ordersno", order.ordersno}})});
}

} // namespace

// Accepts the six flags 1E to 1J. The size is tested first so that both characters exist, and the
// letter must be upper case.
bool isShareTransferOrder(const Call& call) {
    const std::string flag = value(call, "bsflag");
    return flag.size() == 2 && flag[0] == '1' && flag[1] >= 'E' && flag[1] <= 'J';
}

Reply handleShareTransferOrder(const Call& call, Counter& counter) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    TransferTicket ticket;
    if (auto refused = readTicket(*match.customer, call, ticket)) return refusal(*refused);
    if (ticket.bsflag == "1E" || ticket.bsflag == "1F") return intention(counter, *match.customer, ticket);
    if (ticket.bsflag == "1G" || ticket.bsflag == "1H") return fixedPrice(counter, *match.customer, *match.fund, ticket);
    // Whatever is left counts as a confirmation, so calls must pass isShareTransferOrder before
    // they come here.
    return confirmDeal(counter, *match.customer, *match.fund, ticket, call);
}

void installShareTransferHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    server.handlers().set("500", "130", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return quoteList(c, call); });
    });
    // The market's codes in front of the ordinary stock handlers.
    for (const char* sfunc : {"4", "5"}) {
        // Fetched before set replaces it, so the ordinary handlers must be installed first;
        // otherwise codes outside this market are answered as unknown.
        const auto ordinary = server.handlers().find("500", sfunc);
        const bool sell = std::string(sfunc) == "5";
        server.handlers().set("500", sfunc, [counter, ordinary, sell](const Call& call) {
            if (const TransferStock* stock = transferStock(value(call, "stkcode")))
                return counter->with([&](Counter& c) { return stockInfo(c, call, *stock, sell); });
            return ordinary ? (*ordinary)(call) : refusal("证券代码不存在");
        });
    }
    const auto ordinaryMax = server.handlers().find("500", "181");
    server.handlers().set("500", "181", [counter, ordinaryMax](const Call& call) {
        // The ordinary handler is called outside with, because it enters the counter by itself.
        if (!transferStock(value(call, "stkcode"))) return ordinaryMax ? (*ordinaryMax)(call) : refusal("证券代码不存在");
        return counter->with([&](Counter& c) {
            SessionMatch match = c.session(call.envelope);
            if (!match.customer || !match.fund) return refusal(match.error);
            const auto price = parseMoney(value(call, "price"));
            // Unlike 500/4, this call has no fallback to the stock's own price: a missing or
            // non-positive price is refused.
            if (!price || *price <= 0) return refusal("委托价格不正确");
            return Reply::ok({textRow({{"maxstkqty", std::to_string(maxBuyQuantity(*match.fund, *price))}})});
        });
    });
}

} // namespace firmsim::counter
