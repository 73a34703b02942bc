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
#include "foundation/PropertyList.h"
#include "kit/ZELNetwork.h"
#include "kit/ZELSessionKey.h"
#include "quote/RecordSetBuilder.h"
#include "quote/ZELLogonAnswers.h"
#include "shell/kpNetConfigController.h"
#include "shell/kpRegisterController.h"
#include "support/ClientWait.h"
#include "support/KitOnFirmsim.h"
#include "ui/Button.h"
#include "ui/ViewController.h"

namespace {

using firmsim::FaultMode;
using startuptest::StartupTest;
using B = RecordSetBuilder;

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
        // Answered, with the record sets but not a menu in them.
        {"menus without rows", firmsim::Fault(FaultMode::NoRows), false},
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
    // disclaimer. The new process holds no menus; unless told to keep it,
    // no menu cache is kept from an earlier start either.
    void launch(bool registered, bool keepCache = false) {
        for (const char* key : {"zel_utid", "config_id", "config_version"})
            if (!keepCache || std::string(key) == "zel_utid")
                foundation::UserDefaults::standard().removeObjectForKey(key);
        if (registered) foundation::UserDefaults::standard().setString("zel_utid", "U1");
        ZELMenuTree::shared().reset();
        // A new line to the server leaves no cache behind, unless kept.
        const auto cache = keepCache ? foundation::readFile(ZELMenuCachePath()) : std::nullopt;
        connectKit();
        if (cache) foundation::writeFileAtomically(ZELMenuCachePath(), *cache);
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
    // The tab bar, with the menus its quote screens are built from.
    bool reachedTabBar() const {
        return tabBar && window->rootViewController() == tabBar && Settings().startupComplete &&
               !delegate->loadingcontroller() && ZELMenuTree::shared().holdsMenus();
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

    // Taps the button twice while the server holds the answer to the log-on
    // the first tap sent, and presses it a third time then: that finger is
    // lifted only once the answers are in and the page is about to close
    // itself (the notice of the way in came up over the page meanwhile).
    void tapTwiceWhileHeldAndOnceAsThePageCloses(ui::Button* button) {
        auto gate = std::make_shared<firmsim::Gate>();
        firmsim::Fault hold(FaultMode::Delay);
        hold.gate = gate;
        server.faults().add({hold, "100", "1", 1, false});
        const std::size_t asked = server.log().entriesFor("100", "1").size();
        ASSERT_TRUE(driver->tap(button));
        ASSERT_TRUE(testsupport::waitForClient(
            [&] { return server.log().entriesFor("100", "1").size() > asked; }, 6));
        driver->tap(button);
        const gfx::Point finger = button->convertPointTo(button->bounds().center(), nullptr);
        driver->touchDown(finger);
        gate->open();
        ASSERT_TRUE(passUntil([&] { return Settings().startupComplete && !tabBar; }, false));
        driver->touchUp(finger);
    }
    // Past the registration's SMS: the page's button logs on.
    kpRegisterController* registrationReadyToLogOn() {
        launch(false);
        if (!testsupport::waitForClient([&] {
                auto* loading = delegate->loadingcontroller();
                return loading && loading->regController() && !loading->regController()->activeCode().empty();
            }))
            return nullptr;
        auto* reg = delegate->loadingcontroller()->regController();
        driver->tap(reg->mainButton());
        device::SmsComposer::finishPending(device::SmsResult::Sent);
        driver->tapModalButton(0);
        return reg->mainButton()->currentTitle() == "登录" ? reg : nullptr;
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
// An answer that gives no menus fails as well, and is not kept: the next
// start asks again.
TEST_F(StartupAfterLogOnTest, AFailureOfTheMenusOffersTheLogOnAgain) {
    for (const auto& c : menusFaults()) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(firstStart(c));
        ASSERT_NO_FATAL_FAILURE(returningStart(c));
        EXPECT_TRUE(exits.empty());
    }
}

// 登录, 重试 after the menus failed, and 重发短信 where the phone can no
// longer send the SMS (it then logs on), tapped again while the log-on's
// answer is slow, or in the moment between the answers and the page closing
// itself: one log-on and one menus request go, one notice stands for the way
// in, and none is left over the tab bar.
TEST_F(StartupAfterLogOnTest, ASecondTapOnTheRegistrationPageSendsNothingMore) {
    firmsim::Fault failure(FaultMode::Failure);
    failure.status = 7;
    enum class Button { LogOn, RetryAfterFailedMenus, ResendWithoutSms };
    const struct {
        const char* name;
        Button button;
    } cases[] = {
        {"登录", Button::LogOn},
        {"重试", Button::RetryAfterFailedMenus},
        {"重发短信", Button::ResendWithoutSms},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        device::SmsComposer::reset();
        auto* reg = registrationReadyToLogOn();
        ASSERT_NE(reg, nullptr);
        ui::Button* button = reg->mainButton();
        if (c.button == Button::RetryAfterFailedMenus) {
            server.faults().add({failure, "100", "2", -1, false});
            ASSERT_TRUE(driver->tap(reg->mainButton()));
            ASSERT_TRUE(
                passUntil([&] { return !driver->modals().empty() && !buttonlessNoticeShown(); }, false));
            server.faults().clear();
            ASSERT_TRUE(driver->tapModalButton(0));
            ASSERT_EQ(reg->mainButton()->currentTitle(), "重试");
        }
        if (c.button == Button::ResendWithoutSms) {
            device::SmsComposer::setCanSendText(false);
            ASSERT_TRUE(driver->tap(reg->resendButton()));
            ASSERT_EQ(driver->modals().size(), 1u);
            EXPECT_EQ(driver->modals().back().message, "设备没有短信功能");
            ASSERT_TRUE(driver->tapModalButton(0));
            ASSERT_TRUE(reg->bNotSendMsg());
            button = reg->resendButton();
        }
        ASSERT_TRUE(testsupport::waitForIdle());
        const std::size_t logOns = server.log().entriesFor("100", "1").size();
        const std::size_t menus = menusAsked();
        ASSERT_NO_FATAL_FAILURE(tapTwiceWhileHeldAndOnceAsThePageCloses(button));
        ASSERT_TRUE(passUntil([&] { return reachedTabBar(); }, false));
        ASSERT_TRUE(testsupport::waitForIdle());
        EXPECT_EQ(server.log().entriesFor("100", "1").size(), logOns + 1);
        EXPECT_EQ(menusAsked(), menus + 1);
        EXPECT_TRUE(driver->modals().empty()) << "no notice is left over the tab bar";
    }
}

// A menu cache that gives no menus (an earlier version kept an answer
// without them, digest and all), that was cut short (told by the digest
// written with it), or a cache of an earlier version, without digest, cut
// inside its menus (their layout or their texts) is not used: the returning start asks the server and
// reaches the tab bar with its menus.
TEST_F(StartupAfterLogOnTest, AReturningStartAsksForTheMenusOverAnEmptyOrDamagedCache) {
    // A healthy start keeps the cache of the configuration the server names.
    launch(true);
    ASSERT_TRUE(passUntil([&] { return reachedTabBar(); }, false));
    const auto good = foundation::readFile(ZELMenuCachePath());
    ASSERT_TRUE(good && good->size() > 8);
    ASSERT_TRUE(foundation::UserDefaults::standard().stringForKey("config_id"));

    B noMenus;
    for (auto [name, type] : {std::pair{"cm_menu_name", B::Text},
                              {"cm_menu_link", B::Text},
                              {"cm_menu_image", B::Text},
                              {"cm_menu_id", B::Int32},
                              {"cm_menu_ishide", B::Int32},
                              {"cm_menu_pid", B::Int32}})
        noMenus.column(name, type);
    const auto withoutMenus =
        B::body({noMenus, B().column("x", B::Int32), B().column("y", B::Int32),
                 B().column("sys_conf_key", B::Text).column("sys_conf_value", B::Text)});
    const struct {
        const char* name;
        std::vector<std::uint8_t> kept;   // written, with its digest
        std::vector<std::uint8_t> onDisk; // found by the next start
        bool digest;
    } caches[] = {
        {"a cache cut short", *good, std::vector<std::uint8_t>(good->begin(), good->end() - 3), true},
        {"a cache without digest cut inside its menus", *good,
         std::vector<std::uint8_t>(good->begin(), good->begin() + 40), false},
        {"a cache without digest cut inside its menus' texts", *good,
         std::vector<std::uint8_t>(good->begin(), good->begin() + long(B::areasOf(*good, 0).end - 5)), false},
        {"a cache without menus", withoutMenus, withoutMenus, true},
    };
    for (const auto& c : caches) {
        SCOPED_TRACE(c.name);
        saveLogonMenuData(c.kept);
        foundation::writeFileAtomically(ZELMenuCachePath(), c.onDisk);
        if (!c.digest) foundation::UserDefaults::standard().removeObjectForKey(kMenuCacheDigestKey);
        ASSERT_TRUE(testsupport::waitForIdle());
        const std::size_t asked = menusAsked();
        launch(true, true);
        ASSERT_TRUE(passUntil([&] { return reachedTabBar(); }, false));
        EXPECT_EQ(menusAsked(), asked + 1);
        EXPECT_TRUE(driver->modals().empty());
        EXPECT_TRUE(foundation::readFile(ZELMenuCachePath()) == good) << "the answer is kept in its place";
    }
}

#endif
