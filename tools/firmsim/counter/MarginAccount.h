#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The credit side of a margin customer on the demo counter: the firm's
// credit lines, the securities that may be bought on credit or sold short
// (with their collateral ratios), and the open contracts the customer owes.
// Amounts and prices are thousandths of a unit, as in the rest of the books.
namespace firmsim::counter {

struct CreditContract {
    std::string sno;        // 合约编号 (the order number that opened it)
    std::string opendate;   // yyyyMMdd
    std::string kind;       // "0" financing (money owed), "1" short (shares owed)
    std::string moneytype = "0";
    std::string secuid;
    std::int32_t market = 0;
    std::string stkcode;
    std::string stkname;
    std::int64_t quantity = 0;     // shares bought on credit or sold short
    std::int64_t amount = 0;       // money lent, or the short sale's value
    std::int64_t repaidQty = 0;    // shares returned (short)
    std::int64_t repaidAmount = 0; // money repaid (financing)
    std::int64_t interest = 0;     // accrued interest
    bool open() const { return kind == "0" ? repaidAmount < amount : repaidQty < quantity; }
};

struct MarginAccount {
    std::int64_t financingLimit = 0; // 融资额度
    std::int64_t shortLimit = 0;     // 融券额度
    // Codes that may be sold short, with their collateral ratio in percent.
    std::map<std::string, std::int32_t> shortSellable;
    std::vector<CreditContract> contracts;

    // What the open financing contracts owe (less repayments), and what the
    // open short contracts used of the short line, in thousandths.
    std::int64_t financingDebt(const std::string& moneytype = "0") const;
    std::int64_t shortUsed() const;
    std::int64_t financingAvailable() const { return financingLimit - financingDebt(); }
    std::int64_t shortAvailable() const { return shortLimit - shortUsed(); }
    // Shares of a code still owed on short contracts.
    std::int64_t sharesOwed(const std::string& stkcode) const;
    // Returns shares of a code to its open short contracts, oldest first;
    // the shares taken (at most what is owed).
    std::int64_t returnShares(const std::string& stkcode, std::int64_t quantity);
    // Pays money to the open financing contracts of a currency, oldest
    // first; the amount taken (at most what is owed).
    std::int64_t repayFinancing(std::int64_t amount, const std::string& moneytype = "0");
};

// The demo margin customer's credit: 500000 yuan of financing, 300000 of
// short line, two securities that may be sold short, no contracts yet.
MarginAccount demoMarginAccount();

} // namespace firmsim::counter
