/*
 * Gives each test a running demo server, a quote manager logged on to it and a phone window to
 * show screens in. SetUp depends on its order: shared state is cleared, the connection made, the
 * logon and then the menu answered, and only after that are the lists, the navigator and the
 * window prepared. One observer counts the answers, which lets ask wait for a reply before the
 * next step. The manager, menu and defaults outlive the fixture, so TearDown puts them back.
 */
#pragma once

// A logged-on quote service against the demo server and a phone window, for
// the quote list screens.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "support/ClientWait.h"
#include "MarketTestSupport.h"
#include "firmsim/Server.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELNetwork.h"
#include "kit/ZELSessionKey.h"
#include "market/kpMarketNavigation.h"
#include "quote/ZELLogonAnswers.h"
#include "quote/ZELLogonState.h"
#include "quote/ZELManager.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELRequestsConfig.h"
#include "quote/ZELShellBridge.h"
#include "shell/WatchList.h"
#include "shell/kpMarketNavigator.h"
#include "shell/kpNavigationController.h"
#include "support/KitOnFirmsim.h"

namespace markettest {

class LogOnScreen : public ZELQuoteObserver {
public:
    // Counts a response without reading it, so a higher count says that an answer came, not that
    // it was a good one.
    void responds(ZELBaseRequest& request) override { ++answered; }
    int answered = 0;
};

inline firmsim::Options demoOptions() {
    firmsim::Options options;
    options.demo = true;
    return options;
}

class GridFirmsimTest : public ::testing::Test {
protected:
    firmsim::Server server{demoOptions()};
    ZELManager& manager = ZELManager::sharedZELManager();
    std::unique_ptr<PhoneWindow> phone;
    LogOnScreen logon;

    // Holds the server's next reply to this function until the gate that
    // comes back opens (or, with NoReply, drops it).
    std::shared_ptr<firmsim::Gate> holdNextReply(const std::string& mfunc, const std::string& sfunc,
                                                 firmsim::FaultMode mode = firmsim::FaultMode::Delay) {
        auto gate = std::make_shared<firmsim::Gate>();
        firmsim::Fault hold(mode);
        hold.gate = gate;
        // The entry serves one reply, so calling twice holds the next two replies, each behind its
        // own gate.
        server.faults().add(firmsim::FaultPlan::Entry{hold, mfunc, sfunc, 1, false});
        return gate;
    }

    static void resetQuoteState() {
        ZELMenuTree::shared().reset();
        ZELResetMenuGlobals();
        ZELLogonState::shared().reset();
    }

    void SetUp() override {
        resetQuoteState();
        std::string error;
        ASSERT_TRUE(server.start(&error)) << error;
        ASSERT_TRUE(testsupport::connectKitTo(server, manager, waitFor));
        manager.setBconnected(true);
        ask(ZELRequest_LogonServer::requestWithObserver(&logon));
        ask(ZELRequest_LogonMenu::requestWithObserver(&logon));
        // The wait in ask shows only that something answered; an id other than zero shows that the
        // menu was read.
        ASSERT_NE(ZxhqMenuId, 0);
        ResetWatchListToSeeds();
        RecentList().clear();
        InstallMarketNavigator();
        phone = std::make_unique<PhoneWindow>();
    }

    void TearDown() override {
        // The window goes first, while the manager and server its screens work with still stand.
        phone.reset();
        kpMarketNavigator::shared() = {};
        // The observer is a member of this fixture, so the shared manager must let go of it before
        // the fixture is destroyed.
        manager.removeObserver(&logon);
        ZELNetwork::resetNetworkForTesting();
        manager.resetForTesting();
        ZELResetSessionForTesting();
        server.stop();
        auto& defaults = foundation::UserDefaults::standard();
        for (const char* key : {"ZELUseAutoSelectSever", "ZELDefaultServer", "config_id", "config_version",
                                "zel_utid", "ZELPhoneNum", "ZELyybVersion", "stocklist_type"})
            defaults.removeObjectForKey(key);
        // A cached menu would carry over into the next test's logon; a file that is not there is
        // no error.
        std::filesystem::remove(ZELMenuCachePath());
        ResetWatchListToSeeds();
        RecentList().clear();
        resetQuoteState();
    }

    static bool waitFor(const std::function<bool()>& done) { return testsupport::waitUntil(done); }

    void ask(std::shared_ptr<ZELBaseRequest> request) {
        // Read before sending, so an answer that arrives during SendRequest still counts: from 1,
        // the wait ends at 2.
        const int before = logon.answered;
        manager.SendRequest(request);
        ASSERT_TRUE(waitFor([&] { return logon.answered > before; }));
    }

    // Shows the screen as the root of a navigation stack in the window.
    std::shared_ptr<kpNavigationController> show(std::shared_ptr<ui::ViewController> screen) {
        auto nav = kpNavigationController::initWithRootViewController(std::move(screen));
        phone->window->setRootViewController(nav);
        foundation::RunLoop::main().poll();
        return nav;
    }

    // The quote list requests the server got, newest last.
    std::vector<firmsim::RequestLog::Entry> listRequests() { return server.log().entriesFor("31000", "2"); }
};

} // namespace markettest
