// The shell's requests that change something at the server (the watch-list
// upload, the registration) against the test server: each is written once
// whatever becomes of its answer, and a screen that cannot know the outcome
// says so in its own words. A button tapped again while its request is
// under way sends nothing more, and sends again once the request has left.
#if __has_include("firmsim/Server.h")

#include "StartupOnFirmsim.h"

#include "firmsim/Server.h"
#include "foundation/NotificationCenter.h"
#include "kit/ZELNetwork.h"
#include "kit/ZELSessionKey.h"
#include "shell/kpAboutViewController.h"
#include "shell/kpNetConfigController.h"
#include "shell/kpParamSettingContoller.h"
#include "shell/kpRegisterController.h"
#include "shell/kpTabBarController.h"
#include "support/ClientWait.h"
#include "support/KitOnFirmsim.h"
#include "ui/Button.h"

namespace {

class ShellWritesTest : public startuptest::StartupOnFirmsimTest {
protected:
    QuorvelAppDelegate delegate;

    void SetUp() override {
        StartupOnFirmsimTest::SetUp();
        delegate.setKtWindow(window);
        SetAppDelegate(&delegate);
        connectKit();
        manager.setBconnected(true);
        // A session, so that the sealed upload is read on any line.
        auto& network = ZELNetwork::network();
        network.sendRequestWithObserver(&network, ZELNetworkRefreshSession, 0);
        ASSERT_TRUE(testsupport::waitForClient([] { return ZELCurrentSessionToken().has_value(); }));
    }
};

} // namespace

TEST_F(ShellWritesTest, TheUploadAndTheRegistrationAreWrittenOnceAndAnUnknownOutcomeSaysSo) {
    auto tabs = std::make_shared<kpTabBarController>();
    auto registration = std::make_shared<kpRegisterController>();
    std::shared_ptr<kpNetConfigController> loading;
    // Start-up without a terminal id registers the device at its log-on step.
    auto startUp = [&] {
        manager.setBconnected(false); // until the loading screen has seen the connection
        loading = std::make_shared<kpNetConfigController>();
        loading->setBConnected(true);
        auto view = loading->viewShared();
        view->setFrame({0, 0, 320, 480});
        loading->beginAppearanceTransition(true, false);
        window->addSubview(view);
        loading->endAppearanceTransition();
    };
    struct Write {
        const char* name;
        const char* sfunc;
        const char* keyName;
        std::function<void()> send;
        std::string unknown;
    };
    const Write writes[] = {
        {"upload", "33", "ZELRequestUpLoad", [&] { tabs->upLoadZxg(foundation::Notification{}); },
         kpTabBarController::kUploadUnknownText},
        {"registration", "20", "ZELRequestRegister", [&] { registration->sendRegisterMsg(); },
         kpRegisterController::kRegisterUnknownText},
        {"registration at start-up", "20", "ZELRequestRegister", startUp, kpRegisterController::kRegisterUnknownText},
    };
    using firmsim::FaultMode;
    for (const auto& write : writes) {
        for (FaultMode mode : {FaultMode::NoReply, FaultMode::Silent, FaultMode::Close}) {
            SCOPED_TRACE(std::string(write.name) + ", " + firmsim::faultModeName(mode));
            ASSERT_TRUE(testsupport::waitForIdle());
            server.faults().add({firmsim::Fault(mode), "100", write.sfunc, 4, false});
            const auto asked = server.log().entriesFor("100", write.sfunc).size();
            write.send();
            // The clock moves only until the request has gone out (start-up
            // steps on it); then it stands until the server has it.
            ASSERT_TRUE(testsupport::waitForClient(
                [&] { return server.log().entriesFor("100", write.sfunc).size() > asked; }, 6));
            ASSERT_TRUE(testsupport::passUntil([&] { return !driver->modals().empty(); },
                                               ZELManager::kGiveUpSeconds + 6,
                                               testsupport::requestsOf(write.keyName)));
            EXPECT_EQ(driver->modals().back().message, write.unknown);
            driver->tapModalButton(0);
            if (loading) {
                loading->viewShared()->removeFromSuperview();
                loading.reset();
            }
            ASSERT_TRUE(testsupport::waitForIdle());
            EXPECT_EQ(server.log().entriesFor("100", write.sfunc).size(), asked + 1) << "written once";
            server.faults().clear();
        }
    }
}

// Each button tapped twice while the server holds the answer to the first
// tap: one request goes, and its answer leaves at most one notice, which
// closes.
TEST_F(ShellWritesTest, AButtonTappedTwiceWhileItsRequestIsUnderWaySendsOnce) {
    auto tabs = std::make_shared<kpTabBarController>();
    auto registration = std::make_shared<kpRegisterController>();
    registration->viewShared()->setFrame({0, 0, 320, 480});
    window->addSubview(registration->viewShared());
    window->layoutTree();
    auto about = std::make_shared<kpAboutViewController>();
    about->viewShared();
    auto settings = std::make_shared<kpParamSettingContoller>();
    kpParamSettingContoller::setServerListReloader([] {});
    struct Tap {
        const char* name;
        const char* sfunc;
        std::function<void()> tap;
    };
    const Tap taps[] = {
        // The watch list's buttons post their notice to the tab bar on each tap.
        {"上传自选", "33", [&] { tabs->upLoadZxg(foundation::Notification{}); }},
        {"下载自选", "34", [&] { tabs->downLoadZxg(foundation::Notification{}); }},
        // No activation code held: the page's button registers.
        {"注册", "20", [&] { driver->tap(registration->mainButton()); }},
        {"版本检测", "35", [&] { about->checkSoftWare(); }},
        {"更新站点", "1", [&] { settings->upDateServerlist(); }},
    };
    for (const auto& t : taps) {
        SCOPED_TRACE(t.name);
        ASSERT_TRUE(testsupport::waitForIdle());
        auto gate = std::make_shared<firmsim::Gate>();
        firmsim::Fault hold(firmsim::FaultMode::Delay);
        hold.gate = gate;
        server.faults().add({hold, "100", t.sfunc, 1, false});
        const auto asked = server.log().entriesFor("100", t.sfunc).size();
        t.tap();
        ASSERT_TRUE(testsupport::waitForClient(
            [&] { return server.log().entriesFor("100", t.sfunc).size() > asked; }, 6));
        t.tap();
        gate->open();
        ASSERT_TRUE(testsupport::waitForIdle());
        foundation::RunLoop::main().poll();
        EXPECT_EQ(server.log().entriesFor("100", t.sfunc).size(), asked + 1) << "sent once";
        EXPECT_LE(driver->modals().size(), 1u);
        if (!driver->modals().empty()) driver->tapModalButton(0);
        EXPECT_TRUE(driver->modals().empty());
        server.faults().clear();
    }
    EXPECT_EQ(about->HUD(), nullptr);
    registration->viewShared()->removeFromSuperview();
    kpParamSettingContoller::resetHooksForTesting();
}

// A button takes taps again once its request has left the quote service,
// whatever way it left: withdrawn as its screen went to the background
// (the server still holding it), dropped unsent while the connection was
// down, or given up at the end of the answer wait. The next tap sends.
TEST_F(ShellWritesTest, AButtonIsFreeAgainOnceItsRequestHasLeft) {
    auto settings = std::make_shared<kpParamSettingContoller>();
    settings->viewShared(); // the page hears of the trip to the background
    kpParamSettingContoller::setServerListReloader([] {});
    auto siteUpdates = [&] { return server.log().entriesFor("100", "1").size(); };
    // The first tap's request is at the server.
    auto sent = [&] {
        const auto asked = siteUpdates();
        settings->upDateServerlist();
        ASSERT_TRUE(testsupport::waitForClient([&] { return siteUpdates() > asked; }, 6));
    };
    auto gate = std::make_shared<firmsim::Gate>();
    struct Way {
        const char* name;
        std::function<void()> leave;
    };
    const Way ways[] = {
        {"withdrawn",
         [&] {
             firmsim::Fault hold(firmsim::FaultMode::Delay);
             hold.gate = gate;
             server.faults().add({hold, "100", "1", 1, false});
             ASSERT_NO_FATAL_FAILURE(sent());
             foundation::NotificationCenter::defaultCenter().post(QuorvelApplicationDidEnterBackground);
         }},
        {"never queued",
         [&] {
             manager.setBconnected(false);
             settings->upDateServerlist();
             manager.setBconnected(true);
         }},
        {"given up",
         [&] {
             server.faults().add({firmsim::Fault(firmsim::FaultMode::NoReply), "100", "1", 1, false});
             ASSERT_NO_FATAL_FAILURE(sent());
             ASSERT_TRUE(testsupport::passUntil([&] { return manager.requestQueue().empty(); },
                                                ZELManager::kGiveUpSeconds + 6,
                                                testsupport::requestsOf("ZELRequestLogonServer")));
         }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        ASSERT_TRUE(testsupport::waitForIdle());
        ASSERT_NO_FATAL_FAILURE(way.leave());
        const auto asked = siteUpdates();
        settings->upDateServerlist();
        EXPECT_TRUE(testsupport::waitForClient([&] { return siteUpdates() > asked; }, 6)) << "sent again";
        gate->open();
        ASSERT_TRUE(testsupport::waitForIdle());
        server.faults().clear();
    }
    kpParamSettingContoller::resetHooksForTesting();
}

#endif
