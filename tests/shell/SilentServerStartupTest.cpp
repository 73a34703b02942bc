// Start-up against a server that answers what cannot be used, or that takes
// the connection and never answers: the loading screen and the disclaimer
// each end in their own failure texts with "退出" and "重试", instead of
// waiting for ever or offering an empty text.
#if __has_include("firmsim/Server.h")

#include "StartupOnFirmsim.h"

#include "firmsim/Server.h"
#include "kit/ZELNetwork.h"
#include "shell/DisclaimerViewController.h"
#include "shell/kpNetConfigController.h"
#include "support/KitOnFirmsim.h"
#include "support/NetworkIdle.h"
#include "support/Wait.h"
#include "ui/Label.h"

namespace {

class ServerStartupTest : public startuptest::StartupOnFirmsimTest {
protected:
    QuorvelAppDelegate delegate;

    void SetUp() override {
        StartupOnFirmsimTest::SetUp();
        connectKit();
        delegate.setKtWindow(window);
        SetAppDelegate(&delegate);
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
    std::size_t asked(const char* sfunc) { return server.log().entriesFor("100", sfunc).size(); }
};

class SilentServerStartupTest : public ServerStartupTest {
protected:
    void SetUp() override {
        ServerStartupTest::SetUp();
        // Every request is taken and swallowed.
        server.faults().add(firmsim::Fault(firmsim::FaultMode::NoReply), -1);
    }
};

} // namespace

// A disclaimer answer that cannot be read, that holds no row, or that was cut
// short is no text to accept: the screen says so and offers "退出" and "重试";
// "重试" asks again and shows the text the server then sends whole.
TEST_F(ServerStartupTest, AnUnusableDisclaimerAnswerIsAFailureWithRetry) {
    const std::pair<firmsim::FaultMode, std::string> cases[] = {
        {firmsim::FaultMode::Garbled, DisclaimerViewController::kUnreadableText},
        {firmsim::FaultMode::NoRows, DisclaimerViewController::kUnreadableText},
        {firmsim::FaultMode::Truncated, DisclaimerViewController::kUnreadableText},
    };
    for (const auto& [mode, message] : cases) {
        SCOPED_TRACE(firmsim::faultModeName(mode));
        server.faults().add(firmsim::FaultPlan::Entry{firmsim::Fault(mode), "100", "99", -1, false});
        auto screen = std::make_shared<DisclaimerViewController>();
        show(*screen);
        const std::size_t before = asked("99");
        screen->connected();
        ASSERT_TRUE(testsupport::waitUntil([&] { return !driver->modals().empty(); }));
        const auto modals = driver->modals();
        ASSERT_EQ(modals.size(), 1u);
        EXPECT_EQ(modals[0].title, "错误提示");
        EXPECT_EQ(modals[0].message, message);
        EXPECT_EQ(modals[0].buttons, (std::vector<std::string>{"退出", "重试"}));
        EXPECT_FALSE(screen->disclaimerData());
        window->layoutTree();
        EXPECT_EQ(driver->findByText("我接受"), nullptr);

        server.faults().clear();
        ASSERT_TRUE(driver->tapModalButton("重试"));
        ASSERT_TRUE(testsupport::waitUntil([&] { return screen->disclaimerData().has_value(); }));
        EXPECT_EQ(asked("99"), before + 2);
        EXPECT_TRUE(driver->modals().empty());
        window->layoutTree();
        EXPECT_NE(driver->findByText("我接受"), nullptr);
        EXPECT_TRUE(exits.empty());
        screen->view()->removeFromSuperview();
    }
}

// A log-on answer without rows carries no menus' id and no word of an
// upgrade: a failure to retry, not a forced upgrade with nothing to say.
TEST_F(ServerStartupTest, AnEmptyLogOnAnswerIsAFailureWithRetry) {
    server.faults().add(
        firmsim::FaultPlan::Entry{firmsim::Fault(firmsim::FaultMode::NoRows), "100", "1", 1, false});
    foundation::UserDefaults::standard().setString("zel_utid", "U1");
    manager.resetForTesting();
    auto screen = std::make_shared<kpNetConfigController>();
    screen->setBConnected(true);
    show(*screen);
    pass(2);
    ASSERT_TRUE(testsupport::waitUntil([&] { return !driver->modals().empty(); }));
    const auto modals = driver->modals();
    ASSERT_EQ(modals.size(), 1u);
    EXPECT_EQ(modals[0].title, "程序初始化失败");
    EXPECT_EQ(modals[0].message, kpNetConfigController::kUnreadableAnswerText);
    EXPECT_EQ(modals[0].buttons, (std::vector<std::string>{"退出", "重试"}));
    EXPECT_EQ(screen->statusLabel()->text(), "程序初始化失败");

    ASSERT_TRUE(driver->tapModalButton("重试"));
    // The steps run on the clock; it stands still while a request is out.
    ASSERT_TRUE(testsupport::waitUntilMovingClock([] { return Settings().startupComplete; },
                                                  [] { return testsupport::requestOnTheWire(); }));
    EXPECT_EQ(asked("1"), 2u);
    EXPECT_TRUE(exits.empty());
}

TEST_F(SilentServerStartupTest, LoadingScreenEndsInTheFailedConnectionTexts) {
    foundation::UserDefaults::standard().setString("zel_utid", "U1");
    manager.resetForTesting();
    auto screen = std::make_shared<kpNetConfigController>();
    screen->setBConnected(true); // as after the disclaimer: the connection is up
    show(*screen);
    pass(2);
    ASSERT_TRUE(testsupport::waitUntil([&] { return asked("1") == 1; }));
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
    ASSERT_TRUE(testsupport::waitUntil([&] { return asked("99") == 1; }));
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
