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
    // What has been filled so far: the shares bought on credit or sold
    // short, and the money lent (what the fills cost) or the short sale's
    // value (what the shares sold for).
    std::int64_t quantity = 0;
    std::int64_t amount = 0;
    std::int64_t repaidQty = 0;    // shares returned (short)
    std::int64_t repaidAmount = 0; // money repaid (financing)
    std::int64_t interest = 0;     // accrued interest
    // A short sale's proceeds: they stay on the contract, out of the usable
    // cash, until its shares are returned (a buy to return may spend them).
    std::int64_t proceeds = 0;
    // The part of the credit line that the opening order holds for its part
    // not yet filled; nothing once it has filled or the rest was cancelled.
    std::int64_t committed = 0;
    // The contract owes money or shares.
    bool open() const { return kind == "0" ? repaidAmount < amount : repaidQty < quantity; }
    // Everything its order borrowed has been paid back.
    bool closed() const { return quantity > 0 && !open() && committed == 0; }
};

struct MarginAccount {
    std::int64_t financingLimit = 0; // 融资额度
    std::int64_t shortLimit = 0;     // 融券额度
    // Codes that may be sold short, with their collateral ratio in percent.
    std::map<std::string, std::int32_t> shortSellable;
    std::vector<CreditContract> contracts;

    // What the open financing contracts owe (less repayments), and what the
    // open short contracts used of the short line; the lines count what
    // resting credit orders hold of them as used. In thousandths.
    std::int64_t financingDebt(const std::string& moneytype = "0") const;
    std::int64_t shortUsed() const;
    std::int64_t financingAvailable() const;
    std::int64_t shortAvailable() const { return shortLimit - shortUsed(); }
    // The contract a credit order opened.
    CreditContract* contract(const std::string& sno);
    // Shares of a code still owed on short contracts.
    std::int64_t sharesOwed(const std::string& stkcode) const;
    // Returns shares of a code to its open short contracts, oldest first;
    // the shares taken (at most what is owed). The returned shares' part of
    // the contracts' proceeds is no longer held: it is added to *freed.
    std::int64_t returnShares(const std::string& stkcode, std::int64_t quantity, std::int64_t* freed = nullptr);
    // The proceeds that returning so many shares of a code would free.
    std::int64_t proceedsFor(const std::string& stkcode, std::int64_t quantity) const;
    // The proceeds held on the open short contracts of a code.
    std::int64_t heldProceeds(const std::string& stkcode) const;
    // Pays money to the open financing contracts of a currency, oldest
    // first; the amount taken (at most what is owed).
    std::int64_t repayFinancing(std::int64_t amount, const std::string& moneytype = "0");
};

// The demo margin customer's credit: 500000 yuan of financing, 300000 of
// short line, two securities that may be sold short, no contracts yet.
MarginAccount demoMarginAccount();

} // namespace firmsim::counter
