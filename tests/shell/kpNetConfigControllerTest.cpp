/*
 * Takes the start-up screen through its steps on a simulated clock, with notifications standing
 * for the network and captured requests for the server. A test shows the screen, reports the
 * connection, advances to the log-on step and answers the queued request. From there start-up goes
 * on to registration, an upgrade alert, the menus and the tab bar, or a failure alert with a
 * retry. The manager, the settings and the app delegate pointer are shared with the code under
 * test, so values are set before the step that reads them.
 */
#include "StartupTestSupport.h"

#include "../quote/RecordSetBuilder.h"

#include <filesystem>

#include "gfx/Image.h"
#include "kit/ZELNetwork.h"
#include "shell/kpNetConfigController.h"
#include "shell/kpRegisterController.h"
#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/ProgressView.h"

namespace {

using startuptest::StartupTest;

class LoadingScreenTest : public StartupTest {
protected:
    QuorvelAppDelegate delegate;
    std::shared_ptr<kpNetConfigController> screen;

    void SetUp() override {
        StartupTest::SetUp();
        delegate.setKtWindow(window);
        SetAppDelegate(&delegate);
        screen = std::make_shared<kpNetConfigController>();
    }
    void TearDown() override {
        // The screen goes while the delegate is still registered. The global pointer is cleared
        // next, because the delegate dies with the fixture.
        screen.reset();
        SetAppDelegate(nullptr);
        StartupTest::TearDown();
    }
    // The view joins the window between the two transition calls, the order in which a view
    // controller learns that it will appear and then that it did. The tests count their ticks from
    // here.
    void showScreen() {
        auto view = screen->viewShared();
        view->setFrame({0, 0, 320, 480});
        screen->beginAppearanceTransition(true, false);
        window->addSubview(view);
        screen->endAppearanceTransition();
    }
    void reportConnected() {
        foundation::NotificationCenter::defaultCenter().post(ZELNetworkDidConnectedNotification);
    }
    std::string status() const { return screen->statusLabel()->text(); }
    // The answer is left blank: a test puts what the log-on would bring, such as the configuration
    // id or the upgrade address, into the manager beforehand. If nothing is queued, the ASSERT
    // leaves this helper but not the calling test.
    void answerLogon() {
        auto request = queued("ZELRequestLogonServer");
        ASSERT_NE(request, nullptr);
        answer(*request, std::make_shared<ZELResponse_LogonServer>());
    }
};

TEST_F(LoadingScreenTest, StartPicturesLeaveTheVersionLineFree) {
    // The version line (y 255, a quarter to three quarters of the width,
    // 22 high) crosses no light pixel of either start-up picture.
    for (const char* name : {"Default.png", "Default-568h.png"}) {
        auto picture = gfx::Image::named(name);
        ASSERT_TRUE(picture) << name;
        // Pixels per point, so that the same limits in points fit either picture: at a scale of 2
        // the rows would run from 510 to 553.
        const double scale = double(picture->pixelWidth()) / picture->size().width;
        int light = 0;
        for (int y = int(255 * scale); y < int(277 * scale); ++y)
            for (int x = int(80 * scale); x < int(240 * scale); ++x) {
                const gfx::Color c = picture->pixel(x, y);
                // The three channels are added up, so an average above 0.4 counts as light.
                if (c.r + c.g + c.b > 1.2) ++light;
            }
        EXPECT_EQ(light, 0) << name;
    }
}

TEST_F(LoadingScreenTest, LogOnAtStep35AfterTheJumpWhenTheNetworkIsThere) {
    // With a terminal id start-up logs on; without one it registers.
    manager.setUtid("U1");
    showScreen();
    reportConnected();
    // The timer ticks every 0.1 s, and the odd 0.05 keeps the check between two ticks. The 10th
    // tick jumps to step 30, so the 14th stands at 34 and the 15th reaches 35.
    advance(1.45);
    EXPECT_EQ(sentCount("ZELRequestLogonServer"), 0u);
    EXPECT_EQ(screen->step(), 34);
    advance(0.1); // the 15th tick
    EXPECT_EQ(screen->step(), 35);
    EXPECT_EQ(sentCount("ZELRequestLogonServer"), 1u);
    EXPECT_EQ(status(), "正在登录服务器...");
    advance(5);
    EXPECT_EQ(sentCount("ZELRequestLogonServer"), 1u) << "the log-on goes out once";
}

TEST_F(LoadingScreenTest, WithoutANetworkTheLogOnWaitsUntilTick35) {
    device::Reachability::setOverride(device::NetworkStatus::NotReachable);
    showScreen();
    reportConnected();
    advance(1.05);
    EXPECT_EQ(status(), "请检查您的手机网络设置是否正常");
    // Without a network there is no jump to 30: 1.05 + 2.4 s makes 34 ticks, one short of the
    // log-on.
    advance(2.4);
    EXPECT_EQ(sent.size(), 0u);
    advance(0.1); // the 35th tick
    EXPECT_EQ(sentCount("ZELRequestRegister"), 1u) << "no terminal id: registration";
}

TEST_F(LoadingScreenTest, LateConnectionReportStartsTheLogOnOnTheNextTick) {
    manager.setUtid("U1");
    showScreen();
    advance(5.95); // the jump to 30 at the 10th tick puts step 79 at the 59th
    ASSERT_EQ(screen->step(), 79);
    EXPECT_EQ(sent.size(), 0u);
    // Step 35 passed without a connection and sent nothing. The report lets the very next tick
    // send the log-on, whatever step it has reached.
    reportConnected();
    advance(0.1);
    EXPECT_EQ(screen->step(), 80);
    EXPECT_EQ(sentCount("ZELRequestLogonServer"), 1u);
}

TEST_F(LoadingScreenTest, FailedConnectionShowsTheFailureTexts) {
    showScreen();
    foundation::NotificationCenter::defaultCenter().post(ZELNetworkUnabelToReachNetwork);
    advance(1.55); // the log-on step finds no connection and jumps to 60
    EXPECT_EQ(screen->step(), 60);
    EXPECT_EQ(status(), "程序初始化失败");
    // The two flags are separate: a failed start-up counts as managed without having succeeded.
    EXPECT_TRUE(screen->bManaged());
    EXPECT_FALSE(screen->bSucessed());
    advance(1);
    EXPECT_EQ(status(), "程序初始化失败");
    EXPECT_TRUE(sent.empty());
}

TEST_F(LoadingScreenTest, AFailedStartUpOffersExitAndARetryThatLogsOnOnceConnected) {
    // The ways start-up fails; each ends in the same offer.
    struct Case {
        const char* name;
        // Runs three times per case, each time on a freshly shown screen, and must end with the
        // offer on top.
        std::function<void()> fail;
        const char* reason;
    } cases[] = {
        {"no connection at the log-on step",
         [&] {
             foundation::NotificationCenter::defaultCenter().post(ZELNetworkUnabelToReachNetwork);
             advance(1.55);
         },
         "连接服务器失败"},
        {"no report from the network at all",
         [&] { advance(1.5 + kpNetConfigController::kReportSeconds + 0.05); }, "连接服务器失败"},
        {"no answer to the log-on",
         [&] {
             reportConnected();
             // The log-on leaves at the 15th tick, and the wait for its answer starts there.
             advance(1.55 + kpNetConfigController::kAnswerSeconds);
         },
         "服务器没有应答"},
        {"a log-on failure closed",
         [&] {
             reportConnected();
             advance(1.55);
             auto request = queued("ZELRequestLogonServer");
             ASSERT_NE(request, nullptr);
             answer(*request, ZELBaseResponse::failure("后台异常"));
             // Closing the failure alert is what brings up the offer to retry.
             ASSERT_TRUE(driver->tapModalButton("关闭"));
         },
         "登录失败"},
    };
    manager.setUtid("U1");
    // What the reconnect call answers: true when the connection is there at once, false when the
    // retry has to wait for a report.
    bool up = false;
    int reconnects = 0;
    QuorvelServices::shared().reconnectNetwork = [&] {
        ++reconnects;
        return up;
    };
    for (auto& c : cases) {
        for (bool connectedOnRetry : {false, true}) {
            screen = std::make_shared<kpNetConfigController>();
            // The manager outlives the screens, so a connection marked in an earlier round is
            // taken back before the next.
            manager.setBconnected(false);
            showScreen();
            c.fail();
            auto modals = driver->modals();
            ASSERT_EQ(modals.size(), 1u) << c.name;
            EXPECT_EQ(modals[0].title, "程序初始化失败") << c.name;
            EXPECT_EQ(modals[0].message, c.reason) << c.name;
            EXPECT_EQ(modals[0].buttons, (std::vector<std::string>{"退出", "重试"})) << c.name;
            // Emptied so that the counts below cover the retry and not the attempt that failed.
            sent.clear();
            reconnects = 0;
            up = connectedOnRetry;
            ASSERT_TRUE(driver->tapModalButton("重试"));
            EXPECT_EQ(reconnects, 1) << c.name;
            EXPECT_EQ(status(), "连接服务器") << c.name;
            if (!connectedOnRetry) {
                advance(2);
                EXPECT_EQ(sentCount("ZELRequestLogonServer"), 0u) << c.name << ": waits for the report";
                reportConnected();
            }
            // Five ticks are enough after a retry, against fifteen from a fresh start: it does not
            // begin again at the first step.
            advance(0.55);
            EXPECT_EQ(sentCount("ZELRequestLogonServer"), 1u) << c.name;
            EXPECT_EQ(status(), "正在登录服务器...") << c.name;
            EXPECT_TRUE(driver->modals().empty()) << c.name;
            EXPECT_TRUE(exits.empty()) << c.name;
        }
        // And the way out.
        screen = std::make_shared<kpNetConfigController>();
        manager.setBconnected(false);
        showScreen();
        c.fail();
        ASSERT_TRUE(driver->tapModalButton("退出")) << c.name;
        EXPECT_EQ(exits, std::vector<int>{0}) << c.name;
        // The next case's retries expect that nothing has quit, so the list is emptied for them.
        exits.clear();
    }
}

// Start-up stopped for want of the connection, which the network then made
// by itself: the offer stayed over the loading screen, its 退出 quitting
// though the server was there. The connection's report takes the offer
// away, and the log-on goes on.
TEST_F(LoadingScreenTest, TheConnectionComingByItselfTakesAwayTheOfferAndLogsOn) {
    manager.setUtid("U1");
    int reconnects = 0;
    QuorvelServices::shared().reconnectNetwork = [&] {
        ++reconnects;
        return true;
    };
    showScreen();
    foundation::NotificationCenter::defaultCenter().post(ZELNetworkUnabelToReachNetwork);
    advance(1.55);
    ASSERT_EQ(driver->modals().size(), 1u);
    reportConnected();
    // The offer is gone as soon as the notification has been posted, before any time passes.
    EXPECT_TRUE(driver->modals().empty());
    advance(0.55);
    EXPECT_EQ(sentCount("ZELRequestLogonServer"), 1u);
    EXPECT_EQ(status(), "正在登录服务器...");
    // Nobody pressed 重试, so no reconnect was asked for.
    EXPECT_EQ(reconnects, 0);
    EXPECT_TRUE(exits.empty());
}

TEST_F(LoadingScreenTest, RegistrationAnswerOpensTheRegistrationScreenBelowTheStatusBar) {
    showScreen();
    reportConnected();
    // No terminal id is set in this test, so the 15th tick sends a registration instead of a
    // log-on.
    advance(1.5);
    auto request = queued("ZELRequestRegister");
    ASSERT_NE(request, nullptr);
    auto answerData = std::make_shared<ZELResponse_Register>();
    answerData->activeCode = "ACT123";
    answerData->smsnum = std::vector<std::string>{"10690000"};
    answerData->tips = "第一行\n第二行";
    answer(*request, answerData);
    auto* reg = screen->regController();
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->activeCode(), "ACT123");
    // The tips arrive as one string and are split at the line break.
    EXPECT_EQ(reg->tipsArray().size(), 2u);
    EXPECT_EQ(reg->view()->window(), window.get());
    EXPECT_EQ(reg->view()->frame().origin.y, 20);
}

TEST_F(LoadingScreenTest, ForcedUpgradeWithoutConfigurationId) {
    struct Case {
        // With an address the alert has a button that opens it; without one, quitting is the one
        // choice left.
        std::optional<std::string> url;
        std::string title;
        std::vector<std::string> buttons;
    } cases[] = {
        {"http://example.invalid/app", "升级版本", {"退出", "立即更新"}},
        {std::nullopt, "登录失败", {"退出"}},
    };
    for (const auto& c : cases) {
        screen = std::make_shared<kpNetConfigController>();
        showScreen();
        reportConnected();
        manager.setUtid("U1");
        manager.setUpgrade_url(c.url);
        manager.setUpgrade_info("请升级");
        // The empty configuration id is what makes the upgrade compulsory. In the next test an id
        // is set, and the same kind of news becomes an offer that can be put off.
        manager.setConfig_id("");
        advance(1.5);
        answerLogon();
        auto modals = driver->modals();
        ASSERT_FALSE(modals.empty());
        EXPECT_EQ(modals.back().title, c.title);
        EXPECT_EQ(modals.back().message, "请升级");
        EXPECT_EQ(modals.back().buttons, c.buttons);
        // With the timer stopped, start-up cannot move on behind the alert.
        EXPECT_FALSE(screen->isStepTimerRunning());
        if (c.url) {
            ASSERT_TRUE(driver->tapModalButton(1));
            EXPECT_EQ(ui::Application::sharedApplication().openedURLs().back(), *c.url);
            EXPECT_TRUE(exits.empty());
        } else {
            ASSERT_TRUE(driver->tapModalButton(0));
            EXPECT_EQ(exits, std::vector<int>{0});
        }
        EXPECT_EQ(sentCount("ZELRequestLogonMenu"), 0u);
    }
}

TEST_F(LoadingScreenTest, UpgradeOfferOncePerVersionThenMenusAndTabBar) {
    manager.setUtid("U1");
    manager.setConfig_id("C1");
    manager.setUpgrade_url("http://example.invalid/app");
    // Backslash and n are two characters here; the screen turns them into a line break for the
    // alert.
    manager.setUpgrade_info("新功能\\n修正");
    manager.setSoft_version("1.4.0");
    showScreen();
    reportConnected();
    advance(1.5);
    answerLogon();
    auto modals = driver->modals();
    ASSERT_EQ(modals.size(), 1u);
    EXPECT_EQ(modals[0].title, "发现新版本1.4.0");
    EXPECT_EQ(modals[0].message, "新功能\n修正");
    EXPECT_EQ(modals[0].buttons, (std::vector<std::string>{"稍后再说", "立即更新"}));
    EXPECT_FALSE(screen->isStepTimerRunning());
    // Putting the offer off resumes start-up at once, with no tick in between.
    ASSERT_TRUE(driver->tapModalButton(0));
    // No cached menus: the menu request goes out; its answer ends start-up.
    auto menu = queued("ZELRequestLogonMenu");
    ASSERT_NE(menu, nullptr);
    answer(*menu, std::make_shared<ZELResponse_LogonMenu>());
    EXPECT_TRUE(Settings().startupComplete);
    // The answer marks start-up complete straight away, but the tab bar follows a moment later and
    // is still absent here.
    EXPECT_EQ(delegate.tab(), nullptr);
    advance(0.1);
    EXPECT_NE(delegate.tab(), nullptr) << "the tab bar comes although the step timer stopped";
    EXPECT_EQ(delegate.loadingcontroller(), nullptr);

    // The same version is not offered again.
    screen = std::make_shared<kpNetConfigController>();
    showScreen();
    reportConnected();
    advance(1.5);
    answerLogon();
    EXPECT_TRUE(driver->modals().empty());
    // One request from each of the two screens. The offered version is remembered beyond the first
    // screen, so the second log-on answer leads straight to the menus.
    EXPECT_EQ(sentCount("ZELRequestLogonMenu"), 2u);
}

// A log-on answer's version of 1,089 bytes made the offer 929 points tall
// in a 480-point window, both buttons below the bottom edge: start-up
// stopped there. Each button is on screen and takes its tap: "立即更新"
// opens the address, "稍后再说" (a later version) goes on to the tab bar.
TEST_F(LoadingScreenTest, ALongVersionsOfferKeepsItsButtonsOnScreen) {
    manager.setUtid("U1");
    manager.setConfig_id("C1");
    manager.setUpgrade_url("http://example.invalid/app");
    manager.setUpgrade_info("新功能\\n修正");
    // Button 1 comes first because it leaves start-up at the offer; button 0 comes last because it
    // carries start-up on to the menus checked after the loop.
    for (int button : {1, 0}) {
        SCOPED_TRACE(button);
        // The second round needs another version, since one already offered would bring up no
        // alert.
        std::string version = button == 1 ? "1.4.0-" : "1.5.0-";
        while (version.size() < 1089)
            version += "rc20240102build";
        // The loop overshoots: 6 characters and 73 pieces of 15 make 1101, which is cut back to
        // 1089.
        version.resize(1089);
        manager.setSoft_version(version);
        screen = std::make_shared<kpNetConfigController>();
        showScreen();
        reportConnected();
        advance(1.5);
        answerLogon();
        auto* offer = dynamic_cast<ui::AlertView*>(driver->topModal());
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->title(), "发现新版本" + version);
        const gfx::Rect box = offer->frame();
        EXPECT_TRUE(box.minY() >= 0 && box.maxY() <= window->bounds().height()) << "the offer on screen";
        // The picture is for looking at; no check depends on it.
        if (button == 0) {
            const auto shots = std::filesystem::temp_directory_path() / "quorvel-shell-shots";
            std::filesystem::create_directories(shots);
            driver->renderPng((shots / "startup-long-version.png").string());
        }
        ASSERT_TRUE(driver->tap(offer->buttonAtIndex(button)));
        EXPECT_TRUE(driver->modals().empty());
    }
    // One address in all: the first round opened it, and putting off the second offer opened
    // nothing.
    EXPECT_EQ(ui::Application::sharedApplication().openedURLs(),
              std::vector<std::string>{"http://example.invalid/app"});
    auto menu = queued("ZELRequestLogonMenu");
    ASSERT_NE(menu, nullptr);
    answer(*menu, std::make_shared<ZELResponse_LogonMenu>());
    advance(0.1);
    EXPECT_NE(delegate.tab(), nullptr) << "start-up went on";
}

// The connection went down while the upgrade offer was up: "稍后再说" would
// ask for the menus on no connection, which the quote service drops without
// a word, and with the step timer stopped the screen would stay as it was.
// Start-up stops for want of the connection instead, and goes on by itself
// when it comes back.
TEST_F(LoadingScreenTest, ALostConnectionBehindTheUpgradeOfferStopsWithTheRetryOffer) {
    manager.setUtid("U1");
    manager.setConfig_id("C1");
    manager.setUpgrade_url("http://example.invalid/app");
    manager.setSoft_version("1.4.0");
    showScreen();
    reportConnected();
    advance(1.5);
    answerLogon();
    ASSERT_EQ(driver->modals().size(), 1u);
    // The offer stays up through the loss; the press below is what finds the connection gone.
    foundation::NotificationCenter::defaultCenter().post(ZELNetworkUnabelToReachNetwork);
    ASSERT_TRUE(driver->tapModalButton("稍后再说"));
    auto modals = driver->modals();
    // A single alert: the retry offer has replaced the upgrade offer rather than covering it.
    ASSERT_EQ(modals.size(), 1u);
    EXPECT_EQ(modals[0].title, "程序初始化失败");
    EXPECT_EQ(modals[0].message, "连接服务器失败");
    EXPECT_EQ(modals[0].buttons, (std::vector<std::string>{"退出", "重试"}));
    EXPECT_EQ(status(), "连接服务器失败");

    reportConnected();
    EXPECT_TRUE(driver->modals().empty());
    advance(0.55);
    // The count includes the first log-on. Start-up logs on again instead of asking for the menus
    // on the strength of the old answer, and the second answer leads to the menus because 1.4.0
    // was already offered.
    EXPECT_EQ(sentCount("ZELRequestLogonServer"), 2u);
    answerLogon();
    auto menu = queued("ZELRequestLogonMenu");
    ASSERT_NE(menu, nullptr);
    answer(*menu, std::make_shared<ZELResponse_LogonMenu>());
    advance(0.1);
    EXPECT_NE(delegate.tab(), nullptr);
    EXPECT_TRUE(exits.empty());
}

TEST_F(LoadingScreenTest, CachedMenusOfTheSameConfigurationEndStartUpWithoutARequest) {
    using B = RecordSetBuilder;
    manager.setConfig_id("C7");
    manager.setConfig_version("V2");
    // The menus are saved while C7 and V2 are set, and the cache serves for as long as these
    // match; with V3 below it is passed over.
    manager.saveLogonMenuData(
        B::body({B().column("cm_menu_id", B::Int32)
                     .column("cm_menu_pid", B::Int32)
                     .column("cm_menu_name", B::WText)
                     .column("cm_menu_link", B::Text)
                     .row({std::int64_t{1}, std::int64_t{-1}, std::string("自选"), std::string("zxlist")})}));
    manager.setUtid("U1");
    showScreen();
    reportConnected();
    advance(1.5);
    answerLogon();
    EXPECT_EQ(sentCount("ZELRequestLogonMenu"), 0u);
    EXPECT_TRUE(Settings().startupComplete);
    // Much less than a tick, so the tab bar does not wait for the step timer.
    advance(0.01);
    EXPECT_NE(delegate.tab(), nullptr);

    // Another configuration version asks the server for its menus.
    screen = std::make_shared<kpNetConfigController>();
    showScreen();
    reportConnected();
    // Changed before the log-on is answered, because the answer is what leads to the choice
    // between the cache and a request.
    manager.setConfig_version("V3");
    advance(1.5);
    answerLogon();
    EXPECT_EQ(sentCount("ZELRequestLogonMenu"), 1u);
}

TEST_F(LoadingScreenTest, VersionsAreComparedAsPlainText) {
    EXPECT_TRUE(ServerVersionIsNewer(std::string("1.4.0")));
    // As text, 1.3.10 comes before the client's 1.3.9, because '1' sorts before '9' in the fifth
    // place. An equal version or none at all is not newer either.
    EXPECT_FALSE(ServerVersionIsNewer(std::string("1.3.10")));
    EXPECT_FALSE(ServerVersionIsNewer(std::string("1.3.9")));
    EXPECT_FALSE(ServerVersionIsNewer(std::nullopt));
    EXPECT_EQ(ClientVersionLabel(), "V1.3.9");
}

TEST_F(LoadingScreenTest, FailureAlertsAndTheirAnswers) {
    struct Case {
        // The text decides what is offered: the one with 102 gives a choice of two, the one with
        // 101 has a single button that leads to registration, and the one with neither sends
        // nothing when closed.
        std::string error;
        std::vector<std::string> buttons;
        int press;
        const char* resends; // the request class sent by the answer, or null
    } cases[] = {
        {"登录失败(102)", {"重新注册", "重新登录"}, 1, "ZELRequestLogonServer"},
        {"登录失败(102)", {"重新注册", "重新登录"}, 0, "ZELRequestRegister"},
        {"用户不存在101", {"关闭"}, 0, "ZELRequestRegister"},
        {"后台异常", {"关闭"}, 0, nullptr},
    };
    manager.setUtid("U1");
    for (const auto& c : cases) {
        screen = std::make_shared<kpNetConfigController>();
        showScreen();
        reportConnected();
        sent.clear();
        // Set so that its removal can be seen: registering again forgets the name.
        Settings().userName = "13800000000";
        advance(1.5);
        auto request = queued("ZELRequestLogonServer");
        ASSERT_NE(request, nullptr);
        answer(*request, ZELBaseResponse::failure(c.error));
        auto modals = driver->modals();
        ASSERT_FALSE(modals.empty()) << c.error;
        EXPECT_EQ(modals.back().title, "登录失败");
        EXPECT_EQ(modals.back().message, c.error);
        EXPECT_EQ(modals.back().buttons, c.buttons);
        // Emptied again so that what follows counts the button's request and not the log-on that
        // failed.
        sent.clear();
        ASSERT_TRUE(driver->tapModalButton(c.press));
        if (c.resends) {
            EXPECT_EQ(sentCount(c.resends), 1u) << c.error;
        } else {
            EXPECT_TRUE(sent.empty()) << c.error;
        }
        if (c.resends && std::string(c.resends) == "ZELRequestRegister") {
            EXPECT_FALSE(Settings().userName);
        }
    }
}

TEST_F(LoadingScreenTest, LayoutAndSitePicker) {
    showScreen();
    window->layoutTree();
    // 7/8 of 480 is 420, where the progress bar lies. The status line sits 40 above it, at 380,
    // and takes the middle half of the width.
    EXPECT_EQ(screen->statusLabel()->frame(), (gfx::Rect{80, 7 * 480 / 8.0 - 40, 160, 22}));
    EXPECT_EQ(screen->progressView()->frame().origin.y, 420);
    EXPECT_NE(driver->findByText("V1.3.9"), nullptr);
    EXPECT_EQ(screen->pickerTitles(), (std::vector<std::string>{"移动站点", "联通站点", "电信站点"}));
    // The new pairs of name and address replace the sites shown so far rather than adding to them;
    // the picker lists the names.
    screen->changeToArray({{"上海", "1.2.3.4:80"}, {"北京", "5.6.7.8:80"}});
    EXPECT_EQ(screen->pickerTitles(), (std::vector<std::string>{"上海", "北京"}));
    screen->pickerDidSelectRow(1);
    EXPECT_EQ(ZELCurrentServerIndex, 1u);
    // The index is a global, so it is put back for the tests that follow.
    ZELCurrentServerIndex = 0;
}

} // namespace

namespace {

using startuptest::StartupTest;

// This suite has no screen prepared, because here the delegate makes the loading screen itself.
class AcceptedDisclaimerTest : public StartupTest {};

TEST_F(AcceptedDisclaimerTest, LoadingScreenFollowsWithTheConnectionAlreadyUp) {
    QuorvelAppDelegate delegate;
    delegate.setKtWindow(window);
    SetAppDelegate(&delegate);
    manager.setUtid("U1");
    // No notification is posted in this test: the screen has to take the connection as made when
    // it appears, or the 15th tick would have nothing to log on with.
    delegate.acceptDisclaimer();
    auto* loading = delegate.loadingcontroller();
    ASSERT_NE(loading, nullptr);
    EXPECT_TRUE(loading->bConnected());
    EXPECT_EQ(loading->view()->window(), window.get());
    EXPECT_TRUE(manager.bconnected()) << "marked connected as it came on screen";
    advance(1.55);
    EXPECT_EQ(sentCount("ZELRequestLogonServer"), 1u);
    // The delegate is a local object, so the global pointer is cleared before it goes.
    SetAppDelegate(nullptr);
}

} // namespace
