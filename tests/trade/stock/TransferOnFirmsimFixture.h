/*
 * Starts a fresh server for each test, points the process-wide kit, session and trade store at it,
 * and undoes this afterwards. SetUp works in dependency order: the clock is fixed, the server
 * starts, the counter is installed, the kit connects, and the session read from the books goes
 * into the trade store. A test then drives a page, waits with waitFor, and checks the result in
 * the recorded modals, the server's log or the books. The singletons outlive a test, so whatever
 * SetUp puts into them TearDown has to take out.
 */
#pragma once

// A trade page against the demo counter: firmsim with its trade counter,
// the kit connected to it, the ordinary demo customer's session in the
// trade store, a phone window and a recorder of alerts and sheets.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "firmsim/Server.h"
#include "firmsim/charts/DemoPricePath.h"
#include "firmsim/counter/TradeCounter.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELNetwork.h"
#include "kit/ZELSessionKey.h"
#include "quote/ZELManager.h"
#include "support/KitOnFirmsim.h"
#include "support/PhoneWindow.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/support/TradeModalRecorder.h"

namespace stocktest {

class CounterPageTest : public ::testing::Test {
protected:
    testsupport::PhoneWindow phone;
    tradetest::TradeModalRecorder modals;
    // Constructed with the fixture but started in SetUp, where a failed start can be asserted.
    firmsim::Server server{demoOptions()};
    ZELManager& manager = ZELManager::sharedZELManager();
    std::shared_ptr<firmsim::counter::Counter> books;

    static firmsim::Options demoOptions() {
        firmsim::Options options;
        options.demo = true;
        return options;
    }

    void SetUp() override {
        // Fixed before the server starts, so that everything set up afterwards sees the same time.
        firmsim::demo::setFixedTime(1796884200); // a weekday morning in the session
        std::string error;
        ASSERT_TRUE(server.start(&error)) << error;
        books = firmsim::installTradeCounter(server);
        ASSERT_TRUE(testsupport::connectKitTo(server, manager, waitFor));
        std::vector<AccountInfo> accounts;
        std::string session;
        // The session and accounts are copied into locals inside the call, so the trade store is
        // filled without holding on to the counter's own objects.
        books->with([&](firmsim::counter::Counter& c) {
            const auto& customer = c.customers().front();
            session = c.erString(customer, 0);
            for (const auto& a : customer.accounts)
                accounts.push_back({a.secuid, firmsim::counter::marketName(a.market), customer.name, customer.custid,
                                    a.market});
        });
        // Reset first, so that the store holds nothing but this customer's session and accounts.
        TradeDataBase::sharedInstance().resetForTesting();
        TradeDataBase::sharedInstance().setErString(session, accounts);
    }
    // The client side is reset while the server still runs; the server stops after that, and the
    // clock is released later still.
    void TearDown() override {
        TradeDataBase::sharedInstance().resetForTesting();
        ZELNetwork::resetNetworkForTesting();
        manager.resetForTesting();
        ZELResetSessionForTesting();
        server.stop();
        firmsim::demo::setFixedTime(std::nullopt);
        for (const char* key : {"ZELUseAutoSelectSever", "ZELDefaultServer"})
            foundation::UserDefaults::standard().removeObjectForKey(key);
    }
    // Tries up to 50 rounds, each running the loop with a limit of 0.2 and then advancing it by
    // 0.1, and returns as soon as the condition holds.
    static bool waitFor(const std::function<bool()>& done) {
        auto& loop = foundation::RunLoop::main();
        for (int step = 0; step < 50; ++step) {
            if (loop.runUntil(done, 0.2)) return true;
            loop.advance(0.1);
        }
        // The last advance may have made the condition true, so it is checked once more.
        return done();
    }
    // Returns a copy: changing it does not change the books.
    firmsim::counter::Customer customer() {
        return books->with([](firmsim::counter::Counter& c) { return c.customers().front(); });
    }
    // Waits for an alert with the title; its message.
    std::string alertTitled(const std::string& title) {
        // A missing alert gives a placeholder with its title, so a failed comparison shows which
        // alert was awaited.
        if (!waitFor([&] { return modals.top() && modals.top()->title() == title; })) return "<no " + title + ">";
        return modals.top()->message();
    }
    std::size_t sent(const char* mfunc, const char* sfunc) { return server.log().entriesFor(mfunc, sfunc).size(); }
    // Looks at the latest matching request only. The two placeholders tell a request that never
    // arrived from one that lacks the field.
    std::string lastValue(const char* mfunc, const char* sfunc, const char* name) {
        const auto entries = server.log().entriesFor(mfunc, sfunc);
        if (entries.empty()) return "<not sent>";
        return entries.back().envelope.value(name).value_or("<absent>");
    }
    // The name decides the file in the temporary directory, so a shot with the same name takes the
    // same path.
    std::string shot(const std::string& name) {
        phone.window->layoutIfNeeded();
        const auto path = (std::filesystem::temp_directory_path() / ("qv-" + name + ".png")).string();
        EXPECT_TRUE(phone.driver->renderPng(path));
        return path;
    }
};

} // namespace stocktest
