#pragma once

#include "firmsim/DemoData.h"
#include "firmsim/counter/Counter.h"

#include <cstdint>
#include <string>

// The demo counter's stock orders: the securities it trades (the demo
// market's stocks and listed funds), their prices now, and how an order
// holds cash or shares and fills. A limit order fills at once at the
// market price when its price reaches it (a buy at or above, a sell at or
// below), and otherwise stays open, holding its cash or shares, until a
// later look at the books finds the market at its price. Market-price
// orders fill at once at the market price.
namespace firmsim::counter {

// The security of a six-digit code (a bond of the demo counter, else the
// demo market's: Shanghai for codes from 5, Shenzhen otherwise), or null.
const demo::Security* findSecurity(const std::string& code);
// The counter's market of a security: 1 Shanghai A, 0 Shenzhen A.
std::int32_t tradeMarketOf(const demo::Security& security);
// Price decimals: 3 for funds and bonds, 2 for stocks.
int priceDecimals(const demo::Security& security);
// The price now, in thousandths, at the security's decimals.
Money marketPrice(const demo::Security& security);
Money previousClose(const demo::Security& security);
Money limitUp(const demo::Security& security);
Money limitDown(const demo::Security& security);

// The words for an order's or deal's business: 买入 and 卖出, the repos'
// 融资回购 and 融券回购, 质押入库, 质押出库, 转股, 回售.
std::string businessName(const std::string& bsflag, const std::string& stkcode);

// Order-type keys of a buy (B, a..e, q) and of a sell (S, f..j, r).
bool isBuyKey(const std::string& key);
bool isSellKey(const std::string& key);
bool isLimitKey(const std::string& key);

struct OrderTicket {
    std::string secuid;
    std::int32_t market = kMarketShenzhenA;
    std::string stkcode;
    std::string bsflag; // the order-type key
    Money price = 0;    // limit orders only
    std::int64_t quantity = 0;
    // A short sale: its order number is taken beforehand (the short
    // contract carries it) and its fills' proceeds are held on that contract.
    bool shortSale = false;
    std::string ordersno;
    // The credit flag whose settlement the order's fills follow, also
    // those that fill later (see Order::creditflag).
    std::string creditflag;
};

// A new order of the day on the fund account, as the ticket asks (its
// number, else the counter's next; the order type is the ticket's flag).
// The caller sets what differs, and holds and fills it.
Order newOrder(Counter& counter, const FundAccount& fund, const OrderTicket& ticket, const std::string& stkname);
// Books quantity of an order filled at price for amount as a deal of now.
void bookDeal(Counter& counter, Customer& customer, const Order& order, Money price, std::int64_t quantity,
              Money amount);

// What the fund account can buy at a price (whole lots of 100), and what
// the account can sell of a stock.
std::int64_t maxBuyQuantity(const FundAccount& fund, Money price);
std::int64_t maxSellQuantity(const Customer& customer, const std::string& secuid, const std::string& stkcode);

// Places an order: the order number, or an empty text with the refusal in
// error.
std::string placeOrder(Counter& counter, Customer& customer, FundAccount& fund, const OrderTicket& ticket,
                       std::string* error);
// Fills the customer's open orders that the market has reached.
void settleOpenOrders(Counter& counter, Customer& customer);

// yyyyMMdd and HHmmss of the demo clock (GMT+8).
std::string demoDate();
std::string demoTime();

} // namespace firmsim::counter
