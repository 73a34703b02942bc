#pragma once

// Trade pages against the demo counter: a phone window, the alerts the pages
// show, firmsim with the counter, the kit connected to it and a demo customer
// (张明 unless a fixture picks another) logged in on the virtual clock.
// Helpers wait on that clock, read what the counter received and write shots.

#include <gtest/gtest.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "firmsim/Server.h"
#include "firmsim/charts/DemoPricePath.h"
#include "firmsim/counter/TradeCounter.h"
#include "foundation/Date.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELNetwork.h"
#include "kit/ZELSessionKey.h"
#include "quote/ZELManager.h"
#include "support/ClientWait.h"
#include "support/KitOnFirmsim.h"
#include "support/PhoneWindow.h"
#include "trade/framework/SMTradeBaseView.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/support/TradeModalRecorder.h"
#include "ui/ActionSheet.h"

namespace tradetest {

inline firmsim::Options demoOptions() {
    firmsim::Options options;
    options.demo = true;
    return options;
}

class TradeOnFirmsim : public ::testing::Test {
protected:
    testsupport::PhoneWindow phone;
    TradeModalRecorder modals;
    firmsim::Server server{demoOptions()};
    ZELManager& manager = ZELManager::sharedZELManager();
    std::shared_ptr<firmsim::counter::Counter> books;
    const gfx::Rect pageFrame{0, 46, 320, 370};

    // The demo counter's time: 2026-12-10 (a Thursday) 14:30 in GMT+8, in
    // the day's session.
    static constexpr std::time_t kCounterTime = 1796884200;

    // The demo customer a test logs in: 0 张明 (ordinary), 1 李华 (margin).
    virtual std::size_t customerIndex() const { return 0; }

    void SetUp() override {
        // The phone's day is the counter's: what a page dates by its own
        // clock (a list's first day, a question kept for the trading day)
        // meets what the counter books, whatever day the suite runs on.
        foundation::WallClock::useRunLoop(kCounterTime);
        firmsim::demo::setFixedTime(kCounterTime);
        std::string error;
        ASSERT_TRUE(server.start(&error)) << error;
        books = firmsim::installTradeCounter(server);
        ASSERT_TRUE(testsupport::connectKitTo(server, manager, waitFor));
        TradeDataBase::sharedInstance().resetForTesting();
        logIn();
    }
    // Logs the demo customer in as the login does, after a logout: the
    // counter's session string (ending in the device's address, when one is
    // given) and the customer's accounts.
    void logIn(const std::string& netaddr = {}) {
        std::vector<AccountInfo> accounts;
        std::string session;
        books->with([&](firmsim::counter::Counter& c) {
            const auto& customer = c.customers().at(customerIndex());
            session = c.erString(customer, 0);
            for (const auto& a : customer.accounts)
                accounts.push_back({a.secuid, firmsim::counter::marketName(a.market), customer.name, customer.custid,
                                    a.market});
        });
        auto& store = TradeDataBase::sharedInstance();
        store.clearDataBase();
        store.setErString(netaddr.empty() ? session : session + "&netaddr=" + netaddr, accounts);
    }
    void TearDown() override {
        TradeDataBase::sharedInstance().resetForTesting();
        ZELNetwork::resetNetworkForTesting();
        manager.resetForTesting();
        ZELResetSessionForTesting();
        server.stop();
        firmsim::demo::setFixedTime(std::nullopt);
        foundation::WallClock::useSystem();
        for (const char* key : {"ZELUseAutoSelectSever", "ZELDefaultServer"})
            foundation::UserDefaults::standard().removeObjectForKey(key);
    }

    // The client's own effect (see support/ClientWait.h).
    static bool waitFor(const std::function<bool()>& done) { return testsupport::waitForClient(done); }
    // A reply the test expects: the server has the request (served()), then
    // the client has read and handled every reply.
    static bool waitForAnswer(const std::function<bool()>& served) {
        return testsupport::waitForClient(served) && testsupport::waitForIdle();
    }
    bool waitForAlert(const std::string& messageStart) {
        return waitFor([&] { return modals.last() && modals.last()->message().starts_with(messageStart); });
    }
    // Waits for the pages' shared action sheet (a picker's host) to be
    // shown, lets it slide in and lays the window out.
    bool waitForSheet() {
        if (!waitFor([] {
                auto* sheet = SMTradeBaseView::sharedActionSheet();
                return sheet && sheet->isModalShown();
            }))
            return false;
        phone.advance(0.5);
        phone.window->layoutIfNeeded();
        return true;
    }

    firmsim::counter::Customer customer() {
        return books->with([this](firmsim::counter::Counter& c) { return c.customers().at(customerIndex()); });
    }
    const firmsim::counter::Position* position(const firmsim::counter::Customer& c, const std::string& code) {
        const auto at = std::find_if(c.positions.begin(), c.positions.end(),
                                     [&](const auto& p) { return p.stkcode == code; });
        return at == c.positions.end() ? nullptr : &*at;
    }

    // The requests of a function the counter could read (the first one of a
    // connection may go out before its session key and be sent again).
    std::vector<firmsim::RequestLog::Entry> readable(const char* mfunc, const char* sfunc) {
        std::vector<firmsim::RequestLog::Entry> read;
        for (auto& entry : server.log().entriesFor(mfunc, sfunc))
            if (entry.envelope.value("TC_SESSION")) read.push_back(std::move(entry));
        return read;
    }
    int answered(const char* mfunc, const char* sfunc) { return int(readable(mfunc, sfunc).size()); }
    // A value of the last readable request of a function: "<none>" when none
    // was sent, "<absent>" when it did not carry the value.
    std::string sent(const char* mfunc, const char* sfunc, const char* name) {
        const auto entries = readable(mfunc, sfunc);
        if (entries.empty()) return "<none>";
        return entries.back().envelope.value(name).value_or("<absent>");
    }

    std::string shot(const std::string& name) {
        phone.window->layoutIfNeeded();
        const auto path = (std::filesystem::temp_directory_path() / ("qv-" + name + ".png")).string();
        EXPECT_TRUE(phone.driver->renderPng(path));
        return path;
    }
};

} // namespace tradetest
