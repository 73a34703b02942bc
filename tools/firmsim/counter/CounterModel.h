#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "firmsim/counter/MarginAccount.h"

// The demo trade counter's books: customers with their fund accounts (cash
// per currency), shareholder accounts per market, positions, bank links,
// orders and deals. Amounts and prices are kept in thousandths of a unit
// (Money) so that sums are exact; reply texts are made with formatMoney.
namespace firmsim::counter {

using Money = std::int64_t; // thousandths of a currency unit (or of a price)

// "12.34" -> 12340; nothing for a text that is not a plain decimal with at
// most three decimals.
std::optional<Money> parseMoney(const std::string& text);
// 12340 -> "12.34" with the given decimals (2 for cash, 3 for prices of
// funds and bonds; 0 to 3).
std::string formatMoney(Money value, int decimals = 2);
// What one unit of quantity comes to: amount over quantity, rounded half
// up (a negative amount half down, as formatMoney rounds) to the decimals
// the price is shown with (0 to 3). Every average the counter answers (a
// cost price, an average deal or order price, what a unit of a conversion
// or an exercise cost) is made here; 0 for no quantity.
Money averagePrice(Money amount, std::int64_t quantity, int decimals = 3);

// Market codes as the counter numbers shareholder accounts (and the login's
// account kinds for shareholder accounts).
enum MarketCode : std::int32_t {
    kMarketShenzhenA = 0,
    kMarketShanghaiA = 1,
    kMarketShenzhenB = 2,
    kMarketShanghaiB = 3,
    kMarketTransferA = 6,
    kMarketTransferB = 7,
};
// "深A", "沪A", "深B", "沪B", "三板A", "三板B".
std::string marketName(std::int32_t market);
// The quote service's market of a trade market (1 Shenzhen, 2 Shanghai).
int quoteMarketOf(std::int32_t market);

// Currency codes: "0" yuan, "1" Hong Kong dollar, "2" US dollar.
// "人民币", "港币", "美元".
std::string currencyName(const std::string& moneytype);
struct Cash {
    Money balance = 0;   // 资金余额
    Money available = 0; // 可用资金: balance less what open buy orders and short sales hold
    Money frozen = 0;    // 冻结资金
};

struct FundAccount {
    std::string fundid;
    std::string fundseq;                // "0" marks the main fund account
    std::map<std::string, Cash> cash;   // by currency code
    std::string fundPassword;           // 资金密码 (bank transfers)
};

struct ShareholderAccount {
    std::string secuid;
    std::int32_t market = kMarketShenzhenA;
    // 0 an ordinary account, 1 a credit (margin) account.
    std::int32_t secuidType = 0;
};

struct Position {
    std::string secuid;
    std::int32_t market = kMarketShenzhenA;
    std::string stkcode;
    std::string stkname;
    std::int64_t quantity = 0;  // 股份余额
    std::int64_t available = 0; // 可卖数量: quantity less what open sell orders hold and today's buys
    Money costPrice = 0;        // 成本价: what a share cost, rounded to the thousandth
    // What was paid for the shares held, once the counter has seen them
    // come (see addShares); none for a holding from before, or one whose
    // cost the customer reset, which cost their cost price each.
    std::optional<Money> paid{};
};

// The most the shares of a position may cost in all: a cost price the
// customer sets is refused beyond it, so that every sum of costs and values
// stays countable.
inline constexpr Money kMaxHoldingCost = 1'000'000'000'000'000; // 1,000,000,000,000.000
// What the shares of a position cost (the floating profit is their value
// less it).
Money heldCost(const Position& position);
// Adds shares that cost amount: the cost price becomes the mean of what the
// position held and what came (averagePrice).
void addShares(Position& position, std::int64_t quantity, Money amount);
// Takes shares out of a position (sold, delivered, moved): they take their
// part of its cost with them, which is answered; the cost price stays. The
// available quantity is the caller's.
Money takeShares(Position& position, std::int64_t quantity);

struct BankLink {
    std::string bankcode;
    std::string bankname;
    std::string moneytype;
    std::string banktrantype = "1";
    std::string fundpwdflag = "1"; // the fund password is asked for
    std::string bankpwdflag = "0"; // the bank password is asked for
    std::string fundid;
    std::string fundseq;
    Money bankBalance = 0; // what the bank account holds
    std::string bankPassword;
};

// One order as the counter keeps it. Later function groups place, cancel
// and fill them; queries read them.
struct Order {
    std::string ordersno;  // 委托编号
    std::string orderdate; // yyyyMMdd (GMT+8)
    std::string ordertime; // HHmmss
    std::string fundid;
    std::string secuid;
    std::int32_t market = kMarketShenzhenA;
    std::string stkcode;
    std::string stkname;
    std::string bsflag;    // "B" buy, "S" sell, or the function's own code
    std::string orderType; // the order-type key ("B", "S", "a", ...)
    Money price = 0;
    std::int64_t quantity = 0;
    std::int64_t matched = 0;
    std::int64_t cancelled = 0;
    Money frozenAmount = 0; // the customer's cash a buy order still holds
    // The credit flag of a credit order that settles its fills on the
    // contracts ("a" financing buy, "A" short sell, "B" buy to return, "b"
    // sell to repay); empty for every other order.
    std::string creditflag;
    // The book the order last met (bookStamp()): a resting order meets the
    // book again once the market has moved on to a later minute.
    std::int64_t bookStamp = 0;
    bool isOpen() const { return matched + cancelled < quantity; }
};

struct Deal {
    std::string matchcode; // 成交编号
    std::string ordersno;
    std::string matchdate;
    std::string matchtime;
    std::string fundid;
    std::string secuid;
    std::int32_t market = kMarketShenzhenA;
    std::string stkcode;
    std::string stkname;
    std::string bsflag;
    std::string creditflag; // the order's (see Order::creditflag)
    Money price = 0;
    std::int64_t quantity = 0;
    Money amount = 0;
    // What the deal moved in cash, when that is not its amount: a leg of a
    // conversion or an exercise moves what was paid for the securities
    // (its amount), and of it only what was paid or received in cash.
    std::optional<Money> cash{};
};

// A cash movement that is not a deal (a bank transfer, a move between own
// fund accounts, a product bought or paid back), as the statement lists it.
struct CashMovement {
    std::string date; // yyyyMMdd (GMT+8)
    std::string time; // HHmmss
    std::string fundid;
    std::string moneytype;
    std::string business; // 业务摘要: "银行转证券", "证券转银行", "资金内转", ...
    Money amount = 0;       // into the account positive, out of it negative
    Money balanceAfter = 0; // 资金余额 once it moved
    std::size_t dealsBefore = 0; // the customer's deals booked before it (orders the statement)
};

struct Customer {
    std::string custid;
    std::string name;
    std::int32_t orgId = 0;     // branch code
    std::int32_t orgPrefix = 0; // the branch's account prefix
    bool margin = false;        // a credit (margin) customer
    MarginAccount credit;       // its credit lines and contracts (margin customers)
    std::string tradePassword;
    std::vector<FundAccount> fundAccounts; // the main one first
    std::vector<ShareholderAccount> accounts;
    std::vector<Position> positions;
    std::vector<BankLink> banks;
    std::vector<Order> orders;
    std::vector<Deal> deals;
    std::vector<CashMovement> cashMovements; // oldest first
    std::string typedAccount; // the fund account as the customer types it (demo listing)
    std::string prompt;       // 预留信息: the reserved text the counter returns at login
    std::int32_t failedLogons = 0; // wrong trade passwords in a row (login and unlock)
    bool locked = false;      // refused at login until the branch unlocks it

    FundAccount& mainFund() { return fundAccounts.front(); }
    FundAccount* fundAccount(const std::string& fundid);
    const ShareholderAccount* account(const std::string& secuid) const;
    // The first ordinary (or credit) shareholder account of a market.
    const ShareholderAccount* accountOf(std::int32_t market, std::int32_t secuidType = 0) const;
    // The kind of a shareholder account (1 credit, 0 ordinary or unknown):
    // a login covers the positions of its own kind.
    std::int32_t accountType(const std::string& secuid) const;
    Position* position(const std::string& secuid, const std::string& stkcode);
    // The position of the account in the security, opened empty when there
    // is none.
    Position& holding(const std::string& secuid, std::int32_t market, const std::string& stkcode,
                      const std::string& stkname);
};

struct Branch {
    std::int32_t areaId = 0;
    std::string areaName;
    std::int32_t orgCode = 0;
    std::int32_t prefixCode = 0;
    std::string orgName; // without "营业部" (the client adds it)
};

} // namespace firmsim::counter
