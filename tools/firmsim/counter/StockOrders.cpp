/*
 * Places, fills, settles and cancels stock orders against a price book that moves with the demo
 * clock. placeOrder checks a ticket, sets cash or shares aside, stores the order and runs it
 * through meetBook, which passes each level it reaches to fillPart; settleOpenOrders repeats this
 * later for resting limit orders. fillPart moves cash, positions and credit contracts and appends
 * a deal, and cancelRest gives back what is still held. All of them work on the order's matched,
 * cancelled and frozenAmount, which must change together with the account. Nothing fills by
 * itself, so a reader of orders or deals settles first.
 */
#include "firmsim/counter/StockOrders.h"

#include "firmsim/counter/BondBook.h"
#include "firmsim/counter/CashMovements.h"
#include "firmsim/counter/IpoBook.h"

#include "firmsim/charts/DemoPricePath.h"

#include <algorithm>
#include <cstdio>

namespace firmsim::counter {

namespace {

// The eight hours are added to the epoch time before gmtime_r splits it, so the result does not
// depend on the host's time zone. The buffer holds 15 characters and the terminator, enough for
// the date and time formats used below.
std::string clockText(const char* format) {
    const std::time_t t = demo::now() + 8 * 3600;
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[16];
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

bool isRepo(const std::string& stkcode) {
    const DemoBond* bond = findBond(stkcode);
    return bond && bond->kind == DemoBond::Kind::Repo;
}

// Creates the yuan entry when the account has none, so callers can write through the reference.
Cash& yuan(FundAccount& fund) {
    return fund.cash["0"];
}

// With 1000 ordered, 300 matched and 200 cancelled, 500 are left. Zero stops the level walk in
// meetBook and makes cancelRest do nothing.
std::int64_t leftOf(const Order& order) {
    return order.quantity - order.matched - order.cancelled;
}

// The credit line's side of an order that borrows: the contract it opened.
CreditContract* borrowedOn(Customer& customer, const Order& order) {
    // Only "a" and "A" borrow. The flags "B" and "b" settle contracts that already exist, so they
    // give null here and callers have to test for it.
    if (order.creditflag != "a" && order.creditflag != "A") return nullptr;
    return customer.credit.contract(order.ordersno);
}

// Fills part of an order at a price. A buy gives back its part of what the
// order held and pays the deal; a financing buy is paid with what the firm
// lends for it, and a buy to return gives its shares back to the short
// contracts (with their cost: they never join the customer's position). A
// sell delivers the shares it held; a short sale delivers borrowed shares,
// and its proceeds stay held on its contract.
void fillPart(Counter& counter, Customer& customer, FundAccount& fund, Order& order, Money price,
              std::int64_t quantity) {
    // Taken before matched grows, because the parts of the held amounts below are worked out
    // against what was still open.
    const std::int64_t left = leftOf(order);
    quantity = std::min(quantity, left);
    if (quantity <= 0) return;
    const Money amount = price * quantity;
    Cash& cash = yuan(fund);
    CreditContract* contract = borrowedOn(customer, order);
    if (contract) {
        contract->committed -= contract->committed * quantity / left;
        contract->quantity += quantity;
        contract->amount += amount;
    }
    if (isBuyKey(order.orderType)) {
        // Released in proportion to what is left, not to the original quantity, so rounding
        // strands nothing: 1000 held for 300 shares filled in hundreds gives back 333, then 667 *
        // 100 / 200 = 333, then the last 334.
        const Money released = order.frozenAmount * quantity / left;
        order.frozenAmount -= released;
        cash.frozen -= released;
        cash.available += released;
        // The loan comes in and the payment goes out within one fill, so the balance ends where it
        // was, yet the borrowing gets a cash movement of its own.
        if (order.creditflag == "a") {
            cash.balance += amount;
            cash.available += amount;
            recordCashMovement(customer, fund, "0", "融资借入", amount);
        }
        // The deal is paid at the fill price while the hold was released at the held price. For
        // 100 shares held at 10000 and filled at 9900, 1000000 comes back and 990000 is paid,
        // which leaves 10000 more to use.
        cash.balance -= amount;
        cash.available -= amount;
        std::int64_t kept = quantity;
        // Shares that returnShares takes for the short contracts are subtracted from kept, and
        // only the remainder joins the position below. The money it reports as freed becomes
        // usable.
        if (order.creditflag == "B") {
            Money freed = 0;
            kept -= customer.credit.returnShares(order.stkcode, quantity, &freed);
            cash.available += freed;
        }
        if (kept > 0) addToPosition(customer, order, kept, price * kept);
    } else {
        cash.balance += amount;
        // The proceeds of a short sale raise the balance but not the available cash, and no
        // position is touched because the shares were never the customer's.
        if (order.creditflag == "A") {
            if (contract) contract->proceeds += amount;
        } else {
            if (Position* held = customer.position(order.secuid, order.stkcode)) takeShares(*held, quantity);
            cash.available += amount;
        }
    }
    order.matched += quantity;
    bookDeal(counter, customer, order, price, quantity, amount);
    // Has to follow the credit to available cash above, since the repayment is drawn from there.
    // It is capped at this fill's amount, so a sale does not use up other cash for the debt.
    if (order.creditflag == "b") {
        // A sell to repay pays the financing contracts from its proceeds.
        const Money paid = customer.credit.repayFinancing(std::min(amount, cash.available));
        cash.available -= paid;
        cash.balance -= paid;
        if (paid > 0) recordCashMovement(customer, fund, "0", "偿还融资负债", -paid);
    }
}

// What the book gives an order now (see the header): a new order crosses
// it, a resting one fills at its own price.
void meetBook(Counter& counter, Customer& customer, FundAccount& fund, Order& order, bool resting) {
    const demo::Security* security = findSecurity(order.stkcode);
    if (!security) return;
    const demo::Book book = bookOf(*security);
    // Stamped before filling, so that settleOpenOrders skips the order until the minute changes.
    // Otherwise each query within a minute would take the same level's shares again.
    order.bookStamp = bookStamp();
    const bool buy = isBuyKey(order.orderType);
    const bool limit = isLimitKey(order.orderType);
    for (const demo::BookLevel& level : buy ? book.asks : book.bids) {
        // Stopping at the first level out of reach relies on the levels being sorted best first. A
        // buy limited to 10020 takes asks at 10010 and 10020 and stops at 10030; a level without a
        // price also ends the walk.
        const bool reaches =
            level.price > 0 && (!limit || (buy ? level.price <= order.price : level.price >= order.price));
        if (!reaches || leftOf(order) <= 0) break;
        fillPart(counter, customer, fund, order, resting ? order.price : level.price, level.shares);
    }
    // A market-price order never rests, which is why settleOpenOrders looks at limit keys alone.
    if (!limit) cancelRest(customer, order);
}

} // namespace

void addToPosition(Customer& customer, const Order& order, std::int64_t quantity, Money amount) {
    addShares(customer.holding(order.secuid, order.market, order.stkcode, order.stkname), quantity, amount);
}

// The counter's bonds are looked up before the demo market, so a bond's code never reaches the
// rule on the first digit.
const demo::Security* findSecurity(const std::string& code) {
    if (code.size() != 6) return nullptr;
    if (const DemoBond* bond = findBond(code)) return &bond->security;
    // 600100 is looked up in market 2 and 002133 in market 1.
    const int market = code[0] >= '5' ? 2 : 1;
    const demo::Security* s = demo::find(code, market);
    // A security of another class, such as an index, counts as unknown here, and placeOrder then
    // refuses its code.
    return s && (s->classId == 0 || s->classId == demo::kFundClassId) ? s : nullptr;
}

std::int32_t tradeMarketOf(const demo::Security& security) {
    return security.market == 2 ? kMarketShanghaiA : kMarketShenzhenA;
}

int priceDecimals(const demo::Security& security) {
    return security.classId == demo::kFundClassId || security.classId >= 104 ? 3 : 2;
}

int priceDecimals(const std::string& stkcode) {
    const demo::Security* security = findSecurity(stkcode);
    return security ? priceDecimals(*security) : 2;
}

demo::Book bookOf(const demo::Security& security) {
    return demo::bookAt(security, demo::sessionMinute(), priceDecimals(security));
}

Money marketPrice(const demo::Security& security) {
    return bookOf(security).last;
}

Money previousClose(const demo::Security& security) {
    return demo::onTick(security.prevClose, priceDecimals(security));
}

// Computed at the same decimals as the book, so that the range check in placeOrder compares like
// with like.
Money limitUp(const demo::Security& security) {
    return demo::limitUpOf(security, priceDecimals(security));
}

Money limitDown(const demo::Security& security) {
    return demo::limitDownOf(security, priceDecimals(security));
}

std::string businessName(const std::string& bsflag, const std::string& stkcode) {
    // Tested before the flags because a repo reverses the usual sense: "B" borrows money in.
    // Further down, a flag that is not listed falls through to the word for a sell.
    if (isRepo(stkcode)) return bsflag == "B" ? "融资回购" : "融券回购";
    if (bsflag == "0n") return "质押入库";
    if (bsflag == "0p") return "质押出库";
    if (bsflag == "G") return "转股";
    if (bsflag == "H") return "回售";
    if (bsflag == "7") return "行权";
    return bsflag == "B" ? "买入" : "卖出";
}

// A credit flag wins over everything else; an empty or different one leaves the name to bsflag and
// the code.
std::string businessName(const std::string& bsflag, const std::string& creditflag,
                         const std::string& stkcode) {
    if (creditflag == "a") return "融资买入";
    if (creditflag == "A") return "融券卖出";
    if (creditflag == "B") return "买券还券";
    if (creditflag == "b") return "卖券还款";
    return businessName(bsflag, stkcode);
}

std::string kindName(const Order& order) {
    if (order.orderType == IpoBook::kOrderType) return "新股申购";
    return businessName(order.bsflag, order.creditflag, order.stkcode);
}

std::string kindName(const Deal& deal) {
    return businessName(deal.bsflag, deal.creditflag, deal.stkcode);
}

// The statement's own words apply only without a credit flag and outside repos. A financing buy
// also has bsflag "B" but keeps its own name through kindName.
std::string digestName(const Deal& deal) {
    if (deal.creditflag.empty() && !isRepo(deal.stkcode)) {
        if (deal.bsflag == "B") return "证券买入";
        if (deal.bsflag == "S") return "证券卖出";
    }
    return kindName(deal);
}

// A cash amount set on the deal, as bookLeg does, overrides the sign rules, even when it is zero.
// Otherwise a "B" deal of 5000 gives -5000, and the same deal in a repo gives 5000.
Money cashEffect(const Deal& deal) {
    if (deal.cash) return *deal.cash;
    if (isRepo(deal.stkcode)) return deal.bsflag == "B" ? deal.amount : -deal.amount;
    return deal.bsflag == "B" ? -deal.amount : deal.amount;
}

// The length test keeps an empty key away from key[0] and excludes two-character flags such as
// "0n", which are neither buys nor sells.
bool isBuyKey(const std::string& key) {
    return key.size() == 1 && std::string("Babcdeq").find(key[0]) != std::string::npos;
}

bool isSellKey(const std::string& key) {
    return key.size() == 1 && std::string("Sfghijr").find(key[0]) != std::string::npos;
}

bool isLimitKey(const std::string& key) {
    return key == "B" || key == "S";
}

Order newOrder(Counter& counter, const FundAccount& fund, const OrderTicket& ticket, const std::string& stkname) {
    Order order;
    // The counter is asked for a number only when the ticket brings none, so a credit order keeps
    // the number its contract was opened under.
    order.ordersno = ticket.ordersno.empty() ? counter.nextOrderNumber() : ticket.ordersno;
    order.orderdate = demoDate();
    order.ordertime = demoTime();
    order.fundid = fund.fundid;
    order.secuid = ticket.secuid;
    order.market = ticket.market;
    order.stkcode = ticket.stkcode;
    order.stkname = stkname;
    order.bsflag = ticket.bsflag;
    // Both fields start from the ticket's key. placeOrder later reduces bsflag to "B" or "S",
    // while orderType keeps the key that tells limit from market-price orders.
    order.orderType = ticket.bsflag;
    order.price = ticket.price;
    order.quantity = ticket.quantity;
    order.creditflag = ticket.creditflag;
    return order;
}

// Marks the order as matched in full, but moves no cash or shares and books no deal.
Order& placeFilledOrder(Counter& counter, Customer& customer, const FundAccount& fund, const OrderTicket& ticket,
                        const std::string& stkname) {
    Order order = newOrder(counter, fund, ticket, stkname);
    order.matched = ticket.quantity;
    customer.orders.push_back(std::move(order));
    return customer.orders.back();
}

void bookDeal(Counter& counter, Customer& customer, const Order& order, Money price, std::int64_t quantity,
              Money amount) {
    Deal deal;
    deal.matchcode = counter.nextDealNumber();
    deal.ordersno = order.ordersno;
    deal.matchdate = demoDate();
    deal.matchtime = demoTime();
    deal.fundid = order.fundid;
    deal.secuid = order.secuid;
    deal.market = order.market;
    deal.stkcode = order.stkcode;
    deal.stkname = order.stkname;
    deal.bsflag = order.bsflag;
    deal.creditflag = order.creditflag;
    deal.price = price;
    deal.quantity = quantity;
    deal.amount = amount;
    customer.deals.push_back(std::move(deal));
}

void bookLeg(Counter& counter, Customer& customer, const Order& order, const std::string& stkcode,
             const std::string& stkname, std::int64_t quantity, Money amount, Money cash) {
    // The price uses the decimals of the leg's own code, which may differ from the order's.
    // bookDeal copies the order's code and name, so they are replaced on the deal it has just
    // appended.
    bookDeal(counter, customer, order, averagePrice(amount, quantity, priceDecimals(stkcode)), quantity, amount);
    Deal& leg = customer.deals.back();
    leg.stkcode = stkcode;
    leg.stkname = stkname;
    leg.cash = cash;
}

std::int64_t maxBuyQuantity(const FundAccount& fund, Money price) {
    if (price <= 0) return 0;
    auto it = fund.cash.find("0");
    if (it == fund.cash.end() || it->second.available <= 0) return 0;
    // Integer division rounds down twice: 12345000 at a price of 10000 gives 1234 shares, then
    // 1200 in whole lots.
    return it->second.available / price / 100 * 100;
}

std::int64_t maxSellQuantity(const Customer& customer, const std::string& secuid, const std::string& stkcode) {
    for (const auto& p : customer.positions)
        if (p.secuid == secuid && p.stkcode == stkcode) return std::max<std::int64_t>(0, p.available);
    return 0;
}

std::string placeOrder(Counter& counter, Customer& customer, FundAccount& fund, const OrderTicket& ticket,
                       std::string* error) {
    // Each refusal comes before any hold is made or an order number is drawn, so a refused ticket
    // leaves cash, shares and orders as they were.
    auto refuse = [&](const char* message) {
        if (error) *error = message;
        return std::string();
    };
    const ShareholderAccount* account = customer.account(ticket.secuid);
    if (!account || account->market != ticket.market) return refuse("股东账号不存在");
    const demo::Security* security = findSecurity(ticket.stkcode);
    if (!security || tradeMarketOf(*security) != ticket.market) return refuse("证券代码不存在");
    const bool buy = isBuyKey(ticket.bsflag);
    if (!buy && !isSellKey(ticket.bsflag)) return refuse("委托方式不正确");
    if (ticket.quantity <= 0) return refuse("委托数量不正确");
    const bool limit = isLimitKey(ticket.bsflag);
    if (limit && ticket.price <= 0) return refuse("委托价格不正确");
    if (limit && (ticket.price > limitUp(*security) || ticket.price < limitDown(*security)))
        return refuse("委托价格超出涨跌停范围");
    // Money or shares the firm lends are not the customer's to hold.
    const bool borrowed = ticket.creditflag == "a" || ticket.creditflag == "A";
    // A market-price buy holds cash at the upper limit.
    const Money holdPrice = limit ? ticket.price : limitUp(*security);
    Cash& cash = yuan(fund);
    // What exceeds the maximum says so before the lot size is looked at
    // (compared by division: a huge quantity must not overflow the product).
    if (buy && !borrowed &&
        ticket.quantity > std::max<Money>(cash.available + ticket.proceeds, 0) / holdPrice)
        return refuse("可用资金不足");
    Position* held = customer.position(ticket.secuid, ticket.stkcode);
    // Also guarantees that held is not null where the shares are set aside below. Sells have no
    // lot rule, so odd amounts can be sold.
    if (!buy && !borrowed && (!held || held->available < ticket.quantity)) return refuse("可卖数量不足");
    if (buy && ticket.quantity % 100 != 0) return refuse("买入数量必须是100的整数倍");

    Order order = newOrder(counter, fund, ticket, security->name);
    order.bsflag = buy ? "B" : "S";
    // A market-price order has no price of its own (the form sends 0): the
    // order lists show 0 for it, and its deals the prices it filled at.
    order.price = limit ? ticket.price : 0;
    if (buy && !borrowed) {
        // Proceeds cover the cost first and only the rest is held: a buy worth 1000000 with
        // proceeds of 600000 holds 400000. Proceeds above the cost hold nothing.
        order.frozenAmount = std::max<Money>(0, holdPrice * ticket.quantity - ticket.proceeds);
        cash.available -= order.frozenAmount;
        cash.frozen += order.frozenAmount;
    } else if (!buy && !borrowed) {
        held->available -= ticket.quantity;
    }
    // Stored before it meets the book, because the fills must change the customer's copy of the
    // order and not a local one.
    customer.orders.push_back(std::move(order));
    Order& placed = customer.orders.back();
    meetBook(counter, customer, fund, placed, false);
    return placed.ordersno;
}

void settleOpenOrders(Counter& counter, Customer& customer) {
    const std::int64_t now = bookStamp();
    // The orders are changed by reference during the walk, so nothing called from here may add an
    // order.
    for (auto& order : customer.orders) {
        if (!order.isOpen() || order.bookStamp >= now || !isLimitKey(order.orderType)) continue;
        FundAccount* fund = customer.fundAccount(order.fundid);
        if (fund) meetBook(counter, customer, *fund, order, true);
    }
}

void cancelRest(Customer& customer, Order& order) {
    const std::int64_t left = leftOf(order);
    if (left <= 0) return;
    // The contract keeps what was already filled; only the part reserved for the unfilled rest is
    // dropped.
    if (CreditContract* contract = borrowedOn(customer, order)) contract->committed = 0;
    if (isBuyKey(order.orderType)) {
        if (FundAccount* fund = customer.fundAccount(order.fundid)) {
            Cash& cash = yuan(*fund);
            cash.frozen -= order.frozenAmount;
            cash.available += order.frozenAmount;
        }
        order.frozenAmount = 0;
    } else if (order.creditflag != "A") {
        // An unfilled sell gives back only availability, since the position's quantity is not
        // reduced until a fill. A short sale held none of the customer's shares and skips this.
        if (Position* held = customer.position(order.secuid, order.stkcode)) held->available += left;
    }
    order.cancelled += left;
}

std::int64_t bookStamp() {
    // The date takes the leading digits and the minute the last three: minute 95 of 20261218 gives
    // 20261218095. Later books therefore compare greater, also across days.
    return std::stoll(demoDate()) * 1000 + demo::sessionMinute();
}

std::string demoDate() {
    return clockText("%Y%m%d");
}

std::string demoTime() {
    return clockText("%H%M%S");
}

} // namespace firmsim::counter
