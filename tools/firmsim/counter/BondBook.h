#pragma once

#include "firmsim/DemoData.h"
#include "firmsim/counter/Counter.h"
#include "firmsim/counter/StockOrders.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The demo counter's bonds: the repos (traded by their rate), a treasury
// bond that can be pledged for standard bonds, and convertibles that can
// be converted into their stock or put back to the issuer; and per
// customer the pledge store and the repos not yet expired. Quantities are
// in 张 of 100 yuan face value.
namespace firmsim::counter {

struct DemoBond {
    enum class Kind { Repo, Treasury, Convertible };
    demo::Security security; // class 106 repos, 104 treasury bonds, 105 convertibles
    Kind kind = Kind::Treasury;
    int repoDays = 0;            // repos: how long the money is lent
    double standardRatio = 0;    // pledgeable bonds: standard bonds per 张 pledged
    std::string stockCode;       // convertibles: the stock they convert into
    Money conversionPrice = 0;   // convertibles: yuan of face value per share
    Money putPrice = 0;          // convertibles: what a 张 put back pays
};

// The demo market's bonds and one by its code.
const std::vector<DemoBond>& demoBonds();
const DemoBond* findBond(const std::string& code);

struct Repo {
    std::string ordersno;
    std::string orderdate; // yyyyMMdd
    std::string enddate;   // yyyyMMdd: the money comes back
    std::string secuid;
    std::string stkcode;
    std::string stkname;
    bool financing = false; // 融资回购: money borrowed against standard bonds
    std::int64_t quantity = 0; // 张
    Money rate = 0;            // the annual rate in per cent, in thousandths
    Money amount = 0;
};

struct CustomerBonds {
    // 张 in the pledge store, by secuid and code.
    std::map<std::pair<std::string, std::string>, std::int64_t> pledged;
    std::vector<Repo> repos;

    // Standard bonds the pledges of an account give, what open financing
    // repos use of them, and the rest.
    std::int64_t standardBalance(const std::string& secuid) const;
    std::int64_t standardUsed(const std::string& secuid) const;
    std::int64_t standardAvailable(const std::string& secuid) const;
};

struct BondBook {
    std::map<std::string, CustomerBonds> customers; // by custid

    CustomerBonds& of(const Customer& customer) { return customers[customer.custid]; }
    static BondBook& of(Counter& counter);
};

// Bond business keys (the orders' bsflag): B and S are the repos (borrow
// and lend money) on a repo code; 0n and 0p pledge into and out of the
// store; G converts, H puts back.
bool isBondBusiness(const std::string& bsflag);
// The most a customer may do of a business on a bond with the account.
std::int64_t bondMaxQuantity(Counter& counter, Customer& customer, FundAccount& fund, const std::string& secuid,
                             const DemoBond& bond, const std::string& bsflag);
// Carries out a bond business: the order number, or an empty text with the
// refusal in error.
std::string placeBondOrder(Counter& counter, Customer& customer, FundAccount& fund, const OrderTicket& ticket,
                           const DemoBond& bond, std::string* error);

} // namespace firmsim::counter
