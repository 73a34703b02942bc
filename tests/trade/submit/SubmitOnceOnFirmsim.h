#pragma once

// Submit pages against the demo counter when the line fails after the
// counter has booked the request: the request reached the counter once, the
// books moved once, and the page told the customer. One fixture serves the
// ordinary customer (张明) and, on a credit login, the margin customer (李华);
// a table test starts it afresh for each case.

#include "firmsim/Faults.h"
#include "kit/ZELNetMessage.h"
#include "trade/framework/TradePageRegistry.h"
#include "trade/fund/FundTradePages.h"
#include "trade/margin/MarginTradeMenu.h"
#include "trade/stock/StockTradePages.h"
#include "trade/support/TradeOnFirmsim.h"
#include "ui/Button.h"
#include "ui/View.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace submittest {

using firmsim::counter::Counter;
using firmsim::counter::Customer;

class SubmitOnceOnFirmsim : public tradetest::TradeOnFirmsim {
protected:
    // The customer the next SetUp logs in: the margin one on a credit login.
    bool margin = false;

    void SetUp() override {
        TradeOnFirmsim::SetUp();
        RegisterStockTradePages();
        RegisterFundTradePages();
        RegisterMarginTradeMenu();
        // The log-on's session request first, as in the application: the
        // server knows the session key before the first sealed request.
        auto& network = ZELNetwork::network();
        network.sendRequestWithObserver(&network, ZELNetworkRefreshSession, 0);
        ASSERT_TRUE(waitFor([] { return ZELCurrentSessionToken().has_value(); }));
        if (!margin) return;
        std::vector<AccountInfo> credit, ordinary;
        std::string session;
        books->with([&](Counter& c) {
            const auto& customer = marginCustomerOf(c);
            session = c.erString(customer, 1);
            for (const auto& a : customer.accounts)
                (a.secuidType == 1 ? credit : ordinary)
                    .push_back({a.secuid, firmsim::counter::marketName(a.market), customer.name,
                                customer.custid, a.market});
        });
        TradeDataBase::sharedInstance().resetForTesting();
        TradeDataBase::sharedInstance().setErString(session, credit);
        TradeDataBase::sharedInstance().setErStringPT(ordinary);
    }
    void TearDown() override {
        // Alerts left open would cover the next case's page.
        for (int i = 0; i < 10 && modals.top(); ++i)
            modals.press(int(modals.top()->buttons().size()) - 1);
        if (page) page->removeFromSuperview();
        page.reset();
        modals.clear();
        TradePageRegistry::resetForTesting();
        TradeOnFirmsim::TearDown();
    }
    // Starts again from a fresh server and login.
    void restart(bool marginLogin) {
        TearDown();
        server.log().clear(); // package ids start again with the new network
        margin = marginLogin;
        SetUp();
    }

    static Customer& marginCustomerOf(Counter& c) {
        for (auto& customer : c.customers())
            if (customer.margin) return customer;
        return c.customers().front();
    }
    // The logged-in customer's books, read under the counter's lock.
    template <class Fn>
    auto onBooks(Fn fn) {
        return books->with(
            [&](Counter& c) { return fn(c, margin ? marginCustomerOf(c) : c.customers().front()); });
    }
    firmsim::counter::Money cash(std::size_t account = 0, const char* moneytype = "0") {
        return onBooks([&](Counter&, Customer& who) {
            const auto found = who.fundAccounts.at(account).cash.find(moneytype);
            return found == who.fundAccounts.at(account).cash.end() ? firmsim::counter::Money(0)
                                                                    : found->second.balance;
        });
    }

    template <class Page, class... Args>
    std::shared_ptr<Page> show(Args&&... args) {
        auto made = std::make_shared<Page>(std::forward<Args>(args)...);
        page = made;
        phone.window->addSubview(made);
        phone.window->layoutIfNeeded();
        return made;
    }
    static std::string title(const ui::Button& button) {
        return button.titleForState(ui::ControlState::Normal).value_or("");
    }

    // The alert that tells the customer the outcome is unknown.
    bool toldOutcomeUnknown() const {
        for (const auto& shown : modals.shown())
            if (shown.message().find(ZELErrorTextOutcomeUnknown) != std::string::npos) return true;
        return false;
    }
    // Waits until the client has its connection back and nothing queued or
    // waiting for a reply: a request it still meant to write has gone.
    bool settled() {
        return waitFor([] {
            auto& network = ZELNetwork::network();
            return network.isConnected() && network.connection()->context() &&
                   network.connection()->context()->isIdle();
        });
    }
    // The requests of the function the counter received, each id once.
    std::size_t receivedOnce(const char* mfunc, const char* sfunc) {
        const auto entries = server.log().entriesFor(mfunc, sfunc);
        for (const auto& entry : entries)
            EXPECT_EQ(server.log().receivedWithPackageId(entry.envelope.packageId), 1u);
        return entries.size();
    }

    // Fatal failures of the running test so far (a table case stops at its
    // own, not at an earlier case's).
    static int fatalFailures() {
        const auto* result = ::testing::UnitTest::GetInstance()->current_test_info()->result();
        int count = 0;
        for (int i = 0; i < result->total_part_count(); ++i)
            count += result->GetTestPartResult(i).fatally_failed() ? 1 : 0;
        return count;
    }

    std::shared_ptr<ui::View> page;
};

} // namespace submittest
