#pragma once

#include "firmsim/RecordSet.h"
#include "firmsim/counter/Counter.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The demo counter's open-end fund book: the fund companies and the funds
// they offer (with their net values and risk levels), and per customer the
// fund holdings and fund orders. Money and units are kept in thousandths
// (Money), as the rest of the counter keeps them.
namespace firmsim::counter {

struct FundProduct {
    std::string ofcode;
    std::string ofname;
    std::string tacode;
    std::string taname;
    Money nav = 0;
    std::int32_t riskLevel = 1;  // 1 low .. 5 high
    bool inOffer = false;        // in its subscription (认购) period
    bool openForPurchase = true; // takes purchases (申购) and redemptions
    std::string shareclass = "前端收费";
};

// The first columns of a fund list: the paging key ("poststr", the row's
// position), the fund's name and code.
RecordSet fundListSet();

// The words for a risk level (1 low .. 5 high).
const char* riskName(std::int32_t level);

struct FundHolding {
    std::string ofcode;
    Money units = 0;     // 份额余额
    Money available = 0; // 可用份额: less what open redemptions hold
    Money cost = 0;      // cost price per unit
    std::string divMethod = "1"; // "0" dividends reinvested, "1" paid in cash
};

struct FundOrder {
    std::string sno;       // 委托序号
    std::string orderdate; // yyyyMMdd
    std::string ordertime; // HHmmss
    std::string ofcode;
    std::string tacode;
    std::string otherofcode; // the fund converted into
    std::string business;  // "申购", "认购", "赎回", ...
    Money amount = 0;      // money the order holds (purchase, subscription)
    Money units = 0;       // units the order holds (redemption)
    std::int32_t redeemType = 0;
    bool cancelled = false;
    bool confirmed = false; // the fund company confirmed it (a deal)
};

// A regular investment plan: the amount debited each period and the fund
// it buys, between two dates.
struct FundPlan {
    std::string sno;       // 委托序号
    std::string sendsn;    // the plan's number at the fund company
    std::string orderdate; // the application date, yyyyMMdd
    std::string ofcode;
    Money amount = 0;
    std::string overkind = "0";   // end condition: "0" a date range
    std::string actionmode = "0"; // cycle: "0" monthly, "3" weekly
    std::string sendday;          // 1..26 of a month or 1..5 of a week
    std::string begindate;        // yyyyMMdd
    std::string enddate;          // yyyyMMdd
};

struct FundAccountAtTa {
    std::string tacode;
    std::string ofacct; // 基金账号
    std::string opendate;
};

struct CustomerFunds {
    std::int32_t riskLevel = 3; // the customer's assessed tolerance
    std::vector<FundAccountAtTa> taAccounts;
    std::vector<FundHolding> holdings;
    std::vector<FundOrder> orders;
    std::vector<FundPlan> plans;
    FundHolding* holding(const std::string& ofcode);
    // The account number at the fund's company ("" when none).
    std::string taAccount(const std::string& tacode) const;
};

struct FundBook {
    std::vector<FundProduct> products;
    std::map<std::string, CustomerFunds> customers; // by custid
    std::int64_t serial = 300;

    const FundProduct* product(const std::string& ofcode) const;
    CustomerFunds& of(const Customer& customer);
    std::string nextSno() { return std::to_string(++serial); }

    // The counter's fund book (made with the demo funds on first use; call
    // it inside Counter::with).
    static FundBook& of(Counter& counter);
};

} // namespace firmsim::counter
