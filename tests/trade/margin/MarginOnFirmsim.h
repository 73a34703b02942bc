#pragma once

// The credit pages against the demo counter: the stock pages' fixture with
// the margin customer (李华) logged in on a credit login.

#include "../stock/StockOnFirmsim.h"
#include "trade/margin/MarginTradeMenu.h"
#include "trade/framework/TradePageRegistry.h"
#include "trade/stock/StockTradePages.h"

namespace margintest {

class MarginOnFirmsim : public stocktest::StockOnFirmsim {
protected:
    void SetUp() override {
        StockOnFirmsim::SetUp();
        RegisterStockTradePages();
        RegisterMarginTradeMenu();
        std::vector<AccountInfo> accounts;
        std::vector<AccountInfo> ordinary; // the ordinary accounts of the credit login
        std::string session;
        books->with([&](firmsim::counter::Counter& c) {
            const auto& customer = marginCustomerOf(c);
            session = c.erString(customer, 1);
            for (const auto& a : customer.accounts)
                (a.secuidType == 1 ? accounts : ordinary)
                    .push_back({a.secuid, firmsim::counter::marketName(a.market), customer.name, customer.custid,
                                a.market});
        });
        TradeDataBase::sharedInstance().resetForTesting();
        TradeDataBase::sharedInstance().setErString(session, accounts);
        TradeDataBase::sharedInstance().setErStringPT(ordinary);
    }
    void TearDown() override {
        TradePageRegistry::resetForTesting();
        StockOnFirmsim::TearDown();
    }
    static const firmsim::counter::Customer& marginCustomerOf(firmsim::counter::Counter& c) {
        for (const auto& customer : c.customers())
            if (customer.margin) return customer;
        return c.customers().front();
    }
    firmsim::counter::Customer marginCustomer() {
        return books->with([](firmsim::counter::Counter& c) { return marginCustomerOf(c); });
    }
};

} // namespace margintest
