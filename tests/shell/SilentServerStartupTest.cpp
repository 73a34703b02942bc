// Start-up against a server that takes the connection and never answers:
// the loading screen and the disclaimer each end in their own failure texts
// after the request time-out, instead of waiting for ever.
#if __has_include("firmsim/Server.h")

#include "StartupTestSupport.h"

#include "firmsim/Server.h"
#include "kit/ZELNetwork.h"
#include "shell/DisclaimerViewController.h"
#include "shell/kpNetConfigController.h"
#include "support/KitOnFirmsim.h"
#include "ui/Label.h"

namespace {

using startuptest::StartupTest;

class SilentServerStartupTest : public StartupTest {
protected:
    firmsim::Server server;
    QuorvelAppDelegate delegate;

    void SetUp() override {
        StartupTest::SetUp();
        ASSERT_TRUE(server.start());
        // Every request is taken and swallowed.
        server.faults().add(firmsim::Fault(firmsim::FaultMode::NoReply), -1);
        ASSERT_TRUE(testsupport::connectKitTo(server, manager, [](const std::function<bool()>& done) {
            return foundation::RunLoop::main().runUntil(done, 10);
        }));
        delegate.setKtWindow(window);
        SetAppDelegate(&delegate);
    }
    void TearDown() override {
        ZELNetwork::resetNetworkForTesting();
        ZELResetSessionForTesting();
        server.stop();
        for (const char* key : {"ZELUseAutoSelectSever", "ZELDefaultServer"})
            foundation::UserDefaults::standard().removeObjectForKey(key);
        StartupTest::TearDown();
    }
    void show(kpBaseController& screen) {
        auto view = screen.viewShared();
        view->setFrame({0, 0, 320, 480});
        screen.beginAppearanceTransition(true, false);
        window->addSubview(view);
        screen.endAppearanceTransition();
    }
    // Moves the clock on in steps, letting the real socket work run between.
    void pass(double seconds) {
        for (double t = 0; t < seconds; t += 0.5) {
            advance(0.5);
            foundation::RunLoop::main().runUntil([] { return false; }, 0.002);
        }
    }
};

} // namespace

TEST_F(SilentServerStartupTest, LoadingScreenEndsInTheFailedConnectionTexts) {
    foundation::UserDefaults::standard().setString("zel_utid", "U1");
    manager.resetForTesting();
    auto screen = std::make_shared<kpNetConfigController>();
    screen->setBConnected(true); // as after the disclaimer: the connection is up
    show(*screen);
    pass(2);
    ASSERT_TRUE(foundation::RunLoop::main().runUntil(
        [&] { return server.log().entriesFor("100", "1").size() == 1; }, 10));
    EXPECT_EQ(screen->statusLabel()->text(), "正在登录服务器...");
    pass(15);
    EXPECT_EQ(screen->statusLabel()->text(), "正在登录服务器...") << "the kit's time-out has not passed";
    pass(3);
    EXPECT_EQ(screen->step() >= 60, true);
    EXPECT_FALSE(screen->bSucessed());
    EXPECT_EQ(screen->statusLabel()->text(), "程序初始化失败");
    EXPECT_TRUE(manager.requestQueue().empty()) << "the log-on was withdrawn";
    const auto modals = driver->modals();
    ASSERT_EQ(modals.size(), 1u);
    EXPECT_EQ(modals[0].title, "程序初始化失败");
    EXPECT_EQ(modals[0].buttons, (std::vector<std::string>{"退出", "重试"}));
}

TEST_F(SilentServerStartupTest, DisclaimerEndsInTheExitAlertWithTheTimeOut) {
    auto screen = std::make_shared<DisclaimerViewController>();
    show(*screen);
    screen->connected();
    ASSERT_TRUE(foundation::RunLoop::main().runUntil(
        [&] { return server.log().entriesFor("100", "99").size() == 1; }, 10));
    pass(15);
    EXPECT_TRUE(driver->modals().empty());
    pass(3);
    const auto modals = driver->modals();
    ASSERT_EQ(modals.size(), 1u);
    EXPECT_EQ(modals[0].title, "错误提示");
    EXPECT_EQ(modals[0].message, "请求超时［3］");
    EXPECT_EQ(modals[0].buttons, (std::vector<std::string>{"退出", "重试"}));
    ASSERT_TRUE(driver->tapModalButton("退出"));
    EXPECT_EQ(exits, std::vector<int>{0});
}

#endif
