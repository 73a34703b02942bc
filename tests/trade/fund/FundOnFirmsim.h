#pragma once

// The fund pages against the demo counter: a phone window, firmsim with the
// trade counter, the kit connected to it and the demo customer 张明 logged
// in (his session and shareholder accounts in the trade store). Helpers wait
// on the virtual clock, tap grid rows and write shots.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "firmsim/Server.h"
#include "firmsim/charts/DemoPricePath.h"
#include "firmsim/counter/FundBook.h"
#include "firmsim/counter/TradeCounter.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELNetwork.h"
#include "kit/ZELSessionKey.h"
#include "quote/ZELManager.h"
#include "support/KitOnFirmsim.h"
#include "support/PhoneWindow.h"
#include "trade/framework/KTRichRowCell.h"
#include "trade/framework/KTRichTitleBar.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradePageRegistry.h"
#include "trade/fund/FundTradePages.h"
#include "trade/fund/UIOfMarketTableView.h"
#include "trade/support/TradeModalRecorder.h"

namespace fundtest {

inline firmsim::Options demoOptions() {
    firmsim::Options options;
    options.demo = true;
    return options;
}

class FundOnFirmsimTest : public ::testing::Test {
protected:
    testsupport::PhoneWindow phone;
    tradetest::TradeModalRecorder modals;
    firmsim::Server server{demoOptions()};
    ZELManager& manager = ZELManager::sharedZELManager();
    std::shared_ptr<firmsim::counter::Counter> books;

    void SetUp() override {
        firmsim::demo::setFixedTime(1796884200); // a weekday morning in the session
        std::string error;
        ASSERT_TRUE(server.start(&error)) << error;
        books = firmsim::installTradeCounter(server);
        ASSERT_TRUE(testsupport::connectKitTo(server, manager, waitFor));
        std::vector<AccountInfo> accounts;
        std::string session;
        books->with([&](firmsim::counter::Counter& c) {
            const auto& customer = c.customers().front();
            session = c.erString(customer, 0);
            for (const auto& a : customer.accounts)
                accounts.push_back({a.secuid, firmsim::counter::marketName(a.market), customer.name, customer.custid,
                                    a.market});
        });
        TradeDataBase::sharedInstance().resetForTesting();
        TradeDataBase::sharedInstance().setErString(session, accounts);
        RegisterFundTradePages();
    }
    void TearDown() override {
        TradePageRegistry::resetForTesting();
        TradeDataBase::sharedInstance().resetForTesting();
        ZELNetwork::resetNetworkForTesting();
        manager.resetForTesting();
        ZELResetSessionForTesting();
        server.stop();
        firmsim::demo::setFixedTime(std::nullopt);
        for (const char* key : {"ZELUseAutoSelectSever", "ZELDefaultServer"})
            foundation::UserDefaults::standard().removeObjectForKey(key);
    }
    static bool waitFor(const std::function<bool()>& done) {
        auto& loop = foundation::RunLoop::main();
        for (int step = 0; step < 50; ++step) {
            if (loop.runUntil(done, 0.2)) return true;
            loop.advance(0.1);
        }
        return done();
    }
    // The demo customer's fund book, read under the counter's lock.
    firmsim::counter::CustomerFunds funds() {
        return books->with([](firmsim::counter::Counter& c) {
            return firmsim::counter::FundBook::of(c).of(c.customers().front());
        });
    }
    firmsim::counter::Cash cash() {
        return books->with([](firmsim::counter::Counter& c) { return c.customers().front().mainFund().cash["0"]; });
    }
    // The last request of a function, as the counter received it.
    std::string sent(const char* mfunc, const char* sfunc, const char* name) {
        const auto entries = server.log().entriesFor(mfunc, sfunc);
        if (entries.empty()) return "<none>";
        return entries.back().envelope.value(name).value_or("<missing>");
    }
    std::size_t sentCount(const char* mfunc, const char* sfunc) { return server.log().entriesFor(mfunc, sfunc).size(); }
    // Taps the list's row as a customer would.
    bool tapRow(UIOfMarketTableView& list, int row) {
        phone.window->layoutIfNeeded();
        auto* cell = list.table().tableView().cellForRowAtIndexPath({0, row});
        return cell && phone.driver->tapAt(cell, {40, cell->bounds().height() / 2});
    }
    bool waitForAlert(const std::string& start) {
        return waitFor([&] { return modals.last() && modals.last()->message().starts_with(start); });
    }
    std::string shot(const std::string& name) {
        phone.window->layoutIfNeeded();
        const auto path = (std::filesystem::temp_directory_path() / ("qv-" + name + ".png")).string();
        EXPECT_TRUE(phone.driver->renderPng(path));
        return path;
    }
};

} // namespace fundtest
