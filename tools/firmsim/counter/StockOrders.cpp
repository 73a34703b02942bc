#include "firmsim/counter/StockOrders.h"

#include "firmsim/counter/BondBook.h"
#include "firmsim/counter/CashMovements.h"

#include "firmsim/charts/DemoPricePath.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace firmsim::counter {

namespace {

Money roundedPrice(double value, int decimals) {
    const double step = decimals >= 3 ? 1.0 : 10.0; // thousandths per price tick
    return Money(std::llround(value * 1000.0 / step) * std::llround(step));
}

std::string clockText(const char* format) {
    const std::time_t t = demo::now() + 8 * 3600;
    std::tm parts{};
    gmtime_r(&t, &parts);
    char text[16];
    std::strftime(text, sizeof text, format, &parts);
    return text;
}

Cash& yuan(FundAccount& fund) {
    return fund.cash["0"];
}

// What a credit order's fill settles on the contracts, whenever it fills:
// a buy to return gives its shares back to the short contracts (freeing
// their part of the held proceeds), a sell to repay pays the financing
// contracts from its proceeds.
void settleCredit(Customer& customer, FundAccount& fund, const Order& order, std::int64_t quantity, Money amount) {
    Cash& cash = yuan(fund);
    if (order.creditflag == "B") {
        Money freed = 0;
        const std::int64_t returned = customer.credit.returnShares(order.stkcode, quantity, &freed);
        cash.available += freed;
        if (Position* held = customer.position(order.secuid, order.stkcode)) held->quantity -= returned;
    } else if (order.creditflag == "b") {
        const Money paid = customer.credit.repayFinancing(std::min(amount, cash.available));
        cash.available -= paid;
        cash.balance -= paid;
        if (paid > 0) recordCashMovement(customer, fund, "0", "卖券还款", -paid);
    }
}

void fill(Counter& counter, Customer& customer, FundAccount& fund, Order& order, Money price) {
    const std::int64_t quantity = order.quantity - order.matched - order.cancelled;
    if (quantity <= 0) return;
    const Money amount = price * quantity;
    Cash& cash = yuan(fund);
    if (isBuyKey(order.orderType)) {
        // What the order held goes back; the deal's amount is paid.
        cash.frozen -= order.frozenAmount;
        cash.available += order.frozenAmount;
        order.frozenAmount = 0;
        cash.balance -= amount;
        cash.available -= amount;
        Position* held = customer.position(order.secuid, order.stkcode);
        if (!held) {
            customer.positions.push_back({order.secuid, order.market, order.stkcode, order.stkname, 0, 0, 0});
            held = &customer.positions.back();
        }
        const Money cost = held->costPrice * held->quantity + amount;
        held->quantity += quantity;
        held->costPrice = held->quantity > 0 ? (cost + held->quantity / 2) / held->quantity : 0; // rounded
    } else {
        // The shares were held when the order was placed.
        if (Position* held = customer.position(order.secuid, order.stkcode)) held->quantity -= quantity;
        cash.balance += amount;
        if (order.shortSale)
            customer.credit.holdProceeds(order.ordersno, amount);
        else
            cash.available += amount;
    }
    order.matched += quantity;
    bookDeal(counter, customer, order, price, quantity, amount);
    settleCredit(customer, fund, order, quantity, amount);
}

bool reached(const Order& order, Money market) {
    if (!isLimitKey(order.orderType)) return true;
    return isBuyKey(order.orderType) ? order.price >= market : order.price <= market;
}

} // namespace

const demo::Security* findSecurity(const std::string& code) {
    if (code.size() != 6) return nullptr;
    if (const DemoBond* bond = findBond(code)) return &bond->security;
    const int market = code[0] >= '5' ? 2 : 1;
    const demo::Security* s = demo::find(code, market);
    return s && (s->classId == 0 || s->classId == demo::kFundClassId) ? s : nullptr;
}

std::int32_t tradeMarketOf(const demo::Security& security) {
    return security.market == 2 ? kMarketShanghaiA : kMarketShenzhenA;
}

int priceDecimals(const demo::Security& security) {
    return security.classId == demo::kFundClassId || security.classId >= 104 ? 3 : 2;
}

Money marketPrice(const demo::Security& security) {
    return roundedPrice(demo::priceAt(security, demo::sessionMinute()), priceDecimals(security));
}

Money previousClose(const demo::Security& security) {
    return roundedPrice(security.prevClose, priceDecimals(security));
}

Money limitUp(const demo::Security& security) {
    return roundedPrice(security.prevClose * 1.1, priceDecimals(security));
}

Money limitDown(const demo::Security& security) {
    return roundedPrice(security.prevClose * 0.9, priceDecimals(security));
}

std::string businessName(const std::string& bsflag, const std::string& stkcode) {
    const DemoBond* bond = findBond(stkcode);
    if (bond && bond->kind == DemoBond::Kind::Repo) return bsflag == "B" ? "融资回购" : "融券回购";
    if (bsflag == "0n") return "质押入库";
    if (bsflag == "0p") return "质押出库";
    if (bsflag == "G") return "转股";
    if (bsflag == "H") return "回售";
    return bsflag == "B" ? "买入" : "卖出";
}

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
    order.ordersno = ticket.ordersno.empty() ? counter.nextOrderNumber() : ticket.ordersno;
    order.orderdate = demoDate();
    order.ordertime = demoTime();
    order.fundid = fund.fundid;
    order.secuid = ticket.secuid;
    order.market = ticket.market;
    order.stkcode = ticket.stkcode;
    order.stkname = stkname;
    order.bsflag = ticket.bsflag;
    order.orderType = ticket.bsflag;
    order.price = ticket.price;
    order.quantity = ticket.quantity;
    order.shortSale = ticket.shortSale;
    order.creditflag = ticket.creditflag;
    return order;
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
    deal.price = price;
    deal.quantity = quantity;
    deal.amount = amount;
    customer.deals.push_back(std::move(deal));
}

std::int64_t maxBuyQuantity(const FundAccount& fund, Money price) {
    if (price <= 0) return 0;
    auto it = fund.cash.find("0");
    if (it == fund.cash.end() || it->second.available <= 0) return 0;
    return it->second.available / price / 100 * 100;
}

std::int64_t maxSellQuantity(const Customer& customer, const std::string& secuid, const std::string& stkcode) {
    for (const auto& p : customer.positions)
        if (p.secuid == secuid && p.stkcode == stkcode) return std::max<std::int64_t>(0, p.available);
    return 0;
}

std::string placeOrder(Counter& counter, Customer& customer, FundAccount& fund, const OrderTicket& ticket,
                       std::string* error) {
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
    const Money market = marketPrice(*security);
    const bool limit = isLimitKey(ticket.bsflag);
    if (limit && ticket.price <= 0) return refuse("委托价格不正确");
    if (limit && (ticket.price > limitUp(*security) || ticket.price < limitDown(*security)))
        return refuse("委托价格超出涨跌停范围");
    // A market-price buy holds cash at the upper limit.
    const Money holdPrice = limit ? ticket.price : limitUp(*security);
    Cash& cash = yuan(fund);
    // What exceeds the maximum says so before the lot size is looked at
    // (compared by division: a huge quantity must not overflow the product).
    if (buy && ticket.quantity > std::max<Money>(cash.available, 0) / holdPrice) return refuse("可用资金不足");
    Position* held = customer.position(ticket.secuid, ticket.stkcode);
    if (!buy && (!held || held->available < ticket.quantity)) return refuse("可卖数量不足");
    if (buy && ticket.quantity % 100 != 0) return refuse("买入数量必须是100的整数倍");

    Order order = newOrder(counter, fund, ticket, security->name);
    order.bsflag = buy ? "B" : "S";
    order.price = limit ? ticket.price : market;
    if (buy) {
        order.frozenAmount = holdPrice * ticket.quantity;
        cash.available -= order.frozenAmount;
        cash.frozen += order.frozenAmount;
    } else {
        held->available -= ticket.quantity;
    }
    if (reached(order, market)) fill(counter, customer, fund, order, market);
    customer.orders.push_back(order);
    return order.ordersno;
}

void settleOpenOrders(Counter& counter, Customer& customer) {
    for (auto& order : customer.orders) {
        if (!order.isOpen()) continue;
        const demo::Security* security = findSecurity(order.stkcode);
        FundAccount* fund = customer.fundAccount(order.fundid);
        if (!security || !fund) continue;
        const Money market = marketPrice(*security);
        if (reached(order, market)) fill(counter, customer, *fund, order, market);
    }
}

std::string demoDate() {
    return clockText("%Y%m%d");
}

std::string demoTime() {
    return clockText("%H%M%S");
}

} // namespace firmsim::counter
