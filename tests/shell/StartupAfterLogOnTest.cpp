// Start-up against the test server when a request after the log-on fails:
// the menus are not given (a failure status on every try, no answer, a
// line gone silent or closed, a reply that cannot be read). The first start
// (registration, then 登录) and a returning user's loading screen each take
// away what stood for the wait, offer the log-on again, and reach the tab
// bar once the server answers.
#if __has_include("firmsim/Server.h")

#include "StartupOnFirmsim.h"

#include "device/SmsComposer.h"
#include "firmsim/Server.h"
#include "kit/ZELNetwork.h"
#include "kit/ZELSessionKey.h"
#include "shell/kpNetConfigController.h"
#include "shell/kpRegisterController.h"
#include "support/ClientWait.h"
#include "support/KitOnFirmsim.h"
#include "ui/Button.h"
#include "ui/ViewController.h"

namespace {

using firmsim::FaultMode;
using startuptest::StartupTest;

// What meets the menus request and every resend of it.
struct MenusFault {
    const char* name;
    firmsim::Fault fault;
    // The requests the fault leaves unanswered do not hold the clock.
    bool swallowed;
};

std::vector<MenusFault> menusFaults() {
    firmsim::Fault failure(FaultMode::Failure);
    failure.status = 7;
    return {
        {"status 7 on every try", failure, false},
        {"no answer", firmsim::Fault(FaultMode::NoReply), true},
        // The first line goes quiet; the resends on the next lines are not
        // answered either.
        {"a silent line", firmsim::Fault(FaultMode::Silent), true},
        {"a closed line", firmsim::Fault(FaultMode::Close), true},
        {"an unreadable reply", firmsim::Fault(FaultMode::Garbled), false},
    };
}

class StartupAfterLogOnTest : public startuptest::StartupOnFirmsimTest {
protected:
    std::unique_ptr<QuorvelAppDelegate> delegate;
    // What the end of start-up made the window's root.
    std::shared_ptr<ui::ViewController> tabBar;
    // The stream of the line a silent fault quietened.
    std::optional<std::uint64_t> silenced_;

    void SetUp() override {
        StartupOnFirmsimTest::SetUp();
        device::SmsComposer::reset();
        Settings().screenWidth = 320;
        Settings().screenHeight = 480;
        QuorvelServices::shared().makeTabBarController = [this] {
            tabBar = std::make_shared<ui::ViewController>();
            return tabBar;
        };
    }
    void TearDown() override {
        window->setRootViewController(nullptr);
        delegate.reset();
        device::SmsComposer::reset();
        StartupOnFirmsimTest::TearDown();
    }

    // A new launch on a new line, with or without a terminal id: the
    // loading screen with the connection up, as after the accepted
    // disclaimer. No menus are kept from an earlier start.
    void launch(bool registered) {
        for (const char* key : {"zel_utid", "config_id", "config_version"})
            foundation::UserDefaults::standard().removeObjectForKey(key);
        if (registered) foundation::UserDefaults::standard().setString("zel_utid", "U1");
        connectKit();
        window->setRootViewController(nullptr);
        window->removeAllSubviews();
        tabBar.reset();
        Settings().startupComplete = false;
        delegate = std::make_unique<QuorvelAppDelegate>();
        delegate->setKtWindow(window);
        SetAppDelegate(delegate.get());
        manager.setBconnected(false);
        delegate->acceptDisclaimer();
    }
    bool reachedTabBar() const {
        return tabBar && window->rootViewController() == tabBar && Settings().startupComplete &&
               !delegate->loadingcontroller();
    }
    // A notice that waits with no button to close it.
    bool buttonlessNoticeShown() const {
        for (const auto& modal : driver->modals())
            if (modal.buttons.empty()) return true;
        return false;
    }
    std::size_t menusAsked() { return server.log().entriesFor("100", "2").size(); }
    void addMenusFault(const MenusFault& c) {
        silenced_.reset();
        if (c.fault.mode == FaultMode::Silent) {
            server.faults().add({c.fault, "100", "2", 1, false});
            server.faults().add({firmsim::Fault(FaultMode::NoReply), "100", "2", -1, false});
        } else {
            server.faults().add({c.fault, "100", "2", -1, false});
        }
    }
    // The menus request has reached the server: the line it went on is the
    // one a silent fault quietened, or one the server closes, which the
    // client sees before its clock moves on.
    void menusMetTheFault(const MenusFault& c) {
        const ZELConnection* line = ZELNetwork::network().connection();
        if (!line) return;
        const std::uint64_t stream = line->streamNumber();
        if (c.fault.mode == FaultMode::Silent) silenced_ = stream;
        if (c.fault.mode == FaultMode::Close) {
            ASSERT_TRUE(testsupport::waitUntil([&] {
                const ZELConnection* now = ZELNetwork::network().connection();
                return !now || now->streamNumber() != stream || !now->isConnected();
            }));
        }
    }
    // Moves the clock on until `done`, for longer than the answer wait.
    bool passUntil(const std::function<bool()>& done, bool swallowMenus) {
        std::function<bool(const std::string&)> swallowed = [](const std::string&) { return false; };
        if (swallowMenus) swallowed = testsupport::requestsOf("ZELRequestLogonMenu");
        return passUntil(done, swallowed);
    }
    bool passUntil(const std::function<bool()>& done, const testsupport::Swallowed& swallowed) {
        return testsupport::passUntil(done, ZELManager::kGiveUpSeconds + 10, swallowed);
    }
    // Once the server answers again: the requests left unanswered stay so,
    // and so does all that goes on the quietened line; the rest is answered.
    testsupport::Swallowed answeredFromNowOn() {
        server.faults().clear();
        return [left = testsupport::leftOnTheSilencedLine(false),
                silenced = silenced_](const testsupport::Swallowed::Package& package) {
            const auto* line = ZELNetwork::network().connection();
            return left(package) || (silenced && line && line->streamNumber() == *silenced);
        };
    }
    // A new customer: registration (注册, the composer's 发送), then 登录,
    // whose menus fail; the page offers the log-on again.
    void firstStart(const MenusFault& c) {
        launch(false);
        ASSERT_TRUE(testsupport::waitForClient([&] {
            auto* loading = delegate->loadingcontroller();
            return loading && loading->regController() && !loading->regController()->activeCode().empty();
        }));
        auto* reg = delegate->loadingcontroller()->regController();
        ASSERT_TRUE(driver->tap(reg->mainButton()));
        ASSERT_TRUE(device::SmsComposer::finishPending(device::SmsResult::Sent));
        ASSERT_TRUE(driver->tapModalButton(0));
        ASSERT_EQ(reg->mainButton()->currentTitle(), "登录");

        addMenusFault(c);
        const std::size_t asked = menusAsked();
        ASSERT_TRUE(driver->tap(reg->mainButton()));
        ASSERT_TRUE(testsupport::waitForClient([&] { return menusAsked() > asked; }, 6));
        ASSERT_NO_FATAL_FAILURE(menusMetTheFault(c));
        ASSERT_TRUE(
            passUntil([&] { return driver->modals().size() == 1 && !buttonlessNoticeShown(); }, c.swallowed));
        EXPECT_EQ(driver->modals().front().title, "登录失败");
        EXPECT_FALSE(driver->modals().front().message.empty()) << "what failed is said";
        ASSERT_TRUE(driver->tapModalButton(0));
        EXPECT_TRUE(driver->modals().empty());
        EXPECT_EQ(reg->mainButton()->currentTitle(), "重试");
        EXPECT_FALSE(Settings().startupComplete);

        const auto swallowed = answeredFromNowOn();
        ASSERT_TRUE(driver->tap(reg->mainButton()));
        ASSERT_TRUE(passUntil([&] { return reachedTabBar(); }, swallowed));
        EXPECT_TRUE(driver->modals().empty());
    }

    // A returning user logs on with the stored terminal id; the menus fail
    // and the loading screen offers "重试".
    void returningStart(const MenusFault& c) {
        addMenusFault(c);
        const std::size_t asked = menusAsked();
        launch(true);
        ASSERT_TRUE(testsupport::waitForClient([&] { return menusAsked() > asked; }, 6));
        ASSERT_NO_FATAL_FAILURE(menusMetTheFault(c));
        ASSERT_TRUE(passUntil([&] { return !driver->modals().empty(); }, c.swallowed));
        EXPECT_FALSE(buttonlessNoticeShown());
        // A failure the server told is shown as such first; closed, the
        // loading screen offers its way on.
        if (driver->modals().back().title == "登录失败") {
            ASSERT_TRUE(driver->tapModalButton("关闭"));
        }
        ASSERT_EQ(driver->modals().size(), 1u);
        EXPECT_EQ(driver->modals().back().title, "程序初始化失败");
        EXPECT_EQ(driver->modals().back().buttons, (std::vector<std::string>{"退出", "重试"}));

        const auto swallowed = answeredFromNowOn();
        ASSERT_TRUE(driver->tapModalButton("重试"));
        ASSERT_TRUE(passUntil([&] { return reachedTabBar(); }, swallowed));
        EXPECT_TRUE(driver->modals().empty());
    }
};

} // namespace

// The menus fail after the log-on. On the first start the notice "注册成功，
// 正在进入系统......" goes with the failure and the registration page's button
// offers the log-on again; a returning user's loading screen offers "重试".
// Either reaches the tab bar once the server gives the menus.
TEST_F(StartupAfterLogOnTest, AFailureOfTheMenusOffersTheLogOnAgain) {
    for (const auto& c : menusFaults()) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(firstStart(c));
        ASSERT_NO_FATAL_FAILURE(returningStart(c));
        EXPECT_TRUE(exits.empty());
    }
}

#endif
