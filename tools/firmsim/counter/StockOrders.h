#pragma once

#include "firmsim/DemoData.h"
#include "firmsim/charts/DemoBook.h"
#include "firmsim/counter/Counter.h"

#include <cstdint>
#include <string>

// The demo counter's stock orders: the securities it trades (the demo
// market's stocks and listed funds), their prices now, and how an order
// holds cash or shares and fills against the demo market's book (the one
// the quote replies show). A limit order that crosses the book fills at
// once at the opposite levels' prices, best first, walking the levels at
// most to its limit; what they cannot fill rests, holding its cash or
// shares, in the book at its limit. A resting order fills at its own price
// once a later minute's opposite levels reach it. A market-price order
// takes the five opposite levels and what they cannot fill is cancelled.
namespace firmsim::counter {

// The security of a six-digit code (a bond of the demo counter, else the
// demo market's: Shanghai for codes from 5, Shenzhen otherwise), or null.
const demo::Security* findSecurity(const std::string& code);
// The counter's market of a security: 1 Shanghai A, 0 Shenzhen A.
std::int32_t tradeMarketOf(const demo::Security& security);
// Price decimals: 3 for funds and bonds, 2 for stocks.
int priceDecimals(const demo::Security& security);
// The same by code: those of its security, 2 for a code the counter does
// not trade (a warrant).
int priceDecimals(const std::string& stkcode);
// The book now, at the security's decimals.
demo::Book bookOf(const demo::Security& security);
// The price now (the latest deal), in thousandths, at the security's decimals.
Money marketPrice(const demo::Security& security);
Money previousClose(const demo::Security& security);
Money limitUp(const demo::Security& security);
Money limitDown(const demo::Security& security);

// The words for an order's or deal's business: 买入 and 卖出, the repos'
// 融资回购 and 融券回购, 质押入库, 质押出库, 转股, 回售, 行权.
std::string businessName(const std::string& bsflag, const std::string& stkcode);
// The same for an order or deal of the credit account: the credit orders'
// own words (融资买入, 融券卖出, 买券还券, 卖券还款), else businessName.
std::string businessName(const std::string& bsflag, const std::string& creditflag,
                         const std::string& stkcode);
// An order's kind as every order list names it: a new-share subscription is
// 新股申购, any other order its business (the three-argument businessName).
std::string kindName(const Order& order);
// A deal's kind as every deal list names it (its business), and as the
// statement and the delivery notes name it: there plain buys and sells are
// 证券买入 and 证券卖出, every other business goes by its own name.
std::string kindName(const Deal& deal);
std::string digestName(const Deal& deal);
// What a deal did to the cash: a buy pays, a sell and the bond businesses
// receive; a financing repo borrows money in, a lending repo pays it out;
// a leg of a conversion or an exercise moves its own cash (Deal::cash).
Money cashEffect(const Deal& deal);

// Adds bought shares to the customer's position in them (opened when there
// is none), at their cost (addShares).
void addToPosition(Customer& customer, const Order& order, std::int64_t quantity, Money amount);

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
    // The order number, when taken beforehand: a credit order that borrows
    // opens its contract under it before it is placed, so that its fills
    // find the contract.
    std::string ordersno;
    // The credit flag whose settlement the order's fills follow, also
    // those that fill later (see Order::creditflag). A financing buy ("a")
    // spends money the firm lends, a short sale ("A") sells shares the firm
    // lends: neither holds the customer's cash or shares.
    std::string creditflag;
    // Money a buy may spend besides the usable cash: the proceeds held for
    // the shares a buy to return gives back.
    Money proceeds = 0;
};

// A new order of the day on the fund account, as the ticket asks (its
// number, else the counter's next; the order type is the ticket's flag).
// The caller sets what differs, and holds and fills it.
Order newOrder(Counter& counter, const FundAccount& fund, const OrderTicket& ticket, const std::string& stkname);
// The same carried out at once in full (a conversion, an exercise, a bond
// business): kept with the customer's orders, filled; its deals are the
// caller's. The reference holds until the customer's next order.
Order& placeFilledOrder(Counter& counter, Customer& customer, const FundAccount& fund, const OrderTicket& ticket,
                        const std::string& stkname);
// Books quantity of an order filled at price for amount as a deal of now.
void bookDeal(Counter& counter, Customer& customer, const Order& order, Money price, std::int64_t quantity,
              Money amount);
// Books one leg of an order that moves securities rather than trades them
// (a conversion, an exercise) as a deal of now: quantity of a security came
// or went with what was paid for it (amount), at what a unit of it cost
// (averagePrice at the code's decimals); cash is what the leg paid
// (negative) or received.
void bookLeg(Counter& counter, Customer& customer, const Order& order, const std::string& stkcode,
             const std::string& stkname, std::int64_t quantity, Money amount, Money cash);

// What the fund account can buy at a price (whole lots of 100), and what
// the account can sell of a stock.
std::int64_t maxBuyQuantity(const FundAccount& fund, Money price);
std::int64_t maxSellQuantity(const Customer& customer, const std::string& secuid, const std::string& stkcode);

// Places an order: the order number, or an empty text with the refusal in
// error.
std::string placeOrder(Counter& counter, Customer& customer, FundAccount& fund, const OrderTicket& ticket,
                       std::string* error);
// Fills the customer's resting orders that a later book reaches.
void settleOpenOrders(Counter& counter, Customer& customer);
// Cancels what is left of an open order and gives back what it held: the
// cash of a buy, the shares of a sell, the credit line of a credit order.
void cancelRest(Customer& customer, Order& order);
// The book's moment: the demo day and session minute (orders meet each
// book once).
std::int64_t bookStamp();

// yyyyMMdd and HHmmss of the demo clock (GMT+8).
std::string demoDate();
std::string demoTime();

} // namespace firmsim::counter
