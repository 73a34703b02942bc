/*
 * Puts the process-wide singletons into a known state before each test and clears them again
 * afterwards. What the app would send or exit with lands in vectors the test can read, while the
 * window and its driver stand in for the user. A test usually moves time with advance, finds a
 * pending request with queued, and feeds a reply back through answer. Derived fixtures must run
 * this SetUp first and this TearDown last.
 */
#pragma once

#include "device/Reachability.h"
#include "foundation/NotificationCenter.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "quote/ZELLogonState.h"
#include "quote/ZELManager.h"
#include "quote/ZELMenuTree.h"
#include "quote/ZELRequestsConfig.h"
#include "shell/GlobalConfig.h"
#include "shell/KTWindow.h"
#include "shell/QuorvelAppDelegate.h"
#include "shell/QuorvelServices.h"
#include "ui/Animation.h"
#include "ui/Application.h"
#include "ui/TestDriver.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace startuptest {

// What a screen handed to the quote service.
struct SentRequest {
    std::string key;
    std::uint32_t tries = 0;
};

// A phone-sized key window, the quote service wired to record what is sent
// (connected or not as the test says), the network reachable, and the exit
// of the process recorded instead of taken.
class StartupTest : public ::testing::Test {
protected:
    ZELManager& manager = ZELManager::sharedZELManager();
    std::vector<SentRequest> sent;
    std::vector<int> exits;
    std::shared_ptr<KTWindow> window;
    std::unique_ptr<ui::TestDriver> driver;

    void SetUp() override {
        ui::Application::sharedApplication().resetForTesting();
        ui::Animation::resetForTesting();
        foundation::UserDefaults::resetForTesting();
        for (const char* key : {"DisclaimerShowSign", "VantorHaveShowedTipVersionKey", "userName", "zel_utid",
                                "config_id", "config_version"})
            foundation::UserDefaults::standard().removeObjectForKey(key);
        ZELLogonState::shared().reset();
        ZELMenuTree::shared().reset();
        manager.resetForTesting();
        manager.setSender([this](ZELRequestObserver& observer, const std::string& key, std::uint32_t tries) {
            // The key is kept exactly as passed, with the bracketed part that sentCount relies on.
            sent.push_back({key, tries});
        });
        device::Reachability::setOverride(device::NetworkStatus::ReachableViaWiFi);
        Settings() = GlobalSettings{};
        // The defaults go in before the exit recorder, because this assignment replaces the whole
        // object and would wipe a recorder set earlier.
        QuorvelServices::shared() = QuorvelServices{};
        QuorvelServices::shared().exitProcess = [this](int status) { exits.push_back(status); };
        window = ui::View::create<KTWindow>(gfx::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        driver = std::make_unique<ui::TestDriver>(window.get());
    }

    void TearDown() override {
        // The driver was built on a raw pointer to the window, so it goes first.
        driver.reset();
        window->removeAllSubviews();
        window.reset();
        // Work still pending gets its turn here, while the services and recorders it may use still
        // exist.
        foundation::RunLoop::main().poll();
        manager.resetForTesting();
        ZELLogonState::shared().reset();
        ZELMenuTree::shared().reset();
        device::Reachability::clearOverride();
        // Drops the exit callback, which captures this fixture and must not outlive it.
        QuorvelServices::shared() = QuorvelServices{};
        SetAppDelegate(nullptr);
        Settings() = GlobalSettings{};
        ui::Application::sharedApplication().resetForTesting();
        ui::Animation::resetForTesting();
    }

    void advance(double seconds) { foundation::RunLoop::main().advance(seconds); }

    // The newest queued request of that class key, or null.
    std::shared_ptr<ZELBaseRequest> queued(const std::string& keyName) const {
        const auto& queue = manager.requestQueue();
        for (auto it = queue.rbegin(); it != queue.rend(); ++it)
            if (std::string((*it)->keyName()) == keyName) return *it;
        return nullptr;
    }
    std::size_t sentCount(const std::string& keyName) const {
        std::size_t n = 0;
        // A match at position 0 followed by the bracket: "Menu" counts "Menu[3]" but not
        // "MenuTree[3]".
        for (const auto& s : sent)
            if (s.key.rfind(keyName + "[", 0) == 0) ++n;
        return n;
    }
    // Answers the request as the quote service would.
    static void answer(ZELBaseRequest& request, std::shared_ptr<ZELBaseResponse> response) {
        // Stored before the call, since the observer is handed only the request and reads the
        // reply from it.
        request.response = std::move(response);
        if (request.observer) request.observer->responds(request);
    }
};

} // namespace startuptest
