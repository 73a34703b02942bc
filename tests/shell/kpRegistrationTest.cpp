/*
 * Drives the registration screen, its help page and the registration info page with simulated taps
 * and hand-made server answers, and checks the alerts, button titles and stored settings that
 * follow. A full run goes in a fixed order: the registration answer brings an activation code, the
 * message composer sends it, the main button then logs on, and an accepted log-on asks for the
 * menus, whose answer completes start-up. Tests step in at different points of that path by
 * calling the controller directly. Window, driver, manager and clock are shared with the base
 * fixture, so each request is taken from the queue and answered by the test itself.
 */
#include "TabBarTestSupport.h"

#include "../quote/RecordSetBuilder.h"

#include "device/DeviceInfo.h"
#include "device/SmsComposer.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELLocalCrypt.h"
#include "kit/ZELTCRS.h"
#include "quote/ZELLogonAnswers.h"
#include "quote/ZELShellBridge.h"
#include "shell/kpNetConfigController.h"
#include "shell/kpRegHelpViewController.h"
#include "shell/kpRegInfoController.h"
#include "shell/kpRegisterController.h"
#include "ui/MessageComposeSheet.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"
#include "ui/WebView.h"

namespace {

using tabbartest::TabBarTest;

// Holds one registration screen placed straight on the test window. Tests that reach the screen
// through the tab bar call install() instead and leave `reg` null.
class RegistrationTest : public TabBarTest {
protected:
    // Null until showRegister() runs, and replaced by each further call. The view of the earlier
    // screen is not taken off the window by that, so loops remove it themselves.
    std::shared_ptr<kpRegisterController> reg;

    void SetUp() override {
        TabBarTest::SetUp();
        // The composer keeps its state in statics. Without a reset before and after each test, a
        // pending draft or setCanSendText(false) would reach the next one.
        device::SmsComposer::reset();
    }
    void TearDown() override {
        // Two checks, because `reg` is null in tests that never showed the screen. The view leaves
        // the window before the controller is released.
        if (reg && reg->isViewLoaded()) reg->view()->removeFromSuperview();
        reg.reset();
        device::SmsComposer::reset();
        // A test may install a presenter that captures one of its local variables by reference. It
        // must be gone before another test can trigger it.
        kpRegInfoController::setRegisterPresenter(nullptr);
        TabBarTest::TearDown();
    }
    // Adds the view to the window without a container controller, so the appearance callbacks are
    // sent by hand around addSubview: begin before, end after.
    void showRegister() {
        reg = std::make_shared<kpRegisterController>();
        reg->beginAppearanceTransition(true, false);
        window->addSubview(reg->viewShared());
        reg->endAppearanceTransition();
        window->layoutTree();
    }
    // Sends the registration and answers it with an activation code, two message numbers and a
    // two-line tip. The ASSERT returns only from this helper, so a calling test carries on after a
    // failure here.
    void answerRegister() {
        reg->sendRegisterMsg();
        auto request = queued("ZELRequestRegister");
        ASSERT_NE(request, nullptr);
        auto answer = std::make_shared<ZELResponse_Register>();
        answer->activeCode = "ZC8812";
        // Two numbers, so that a test can tell that the message goes to the first one only.
        answer->smsnum = std::vector<std::string>{"1065800", "1065900"};
        answer->spname = std::vector<std::string>{"移动"};
        // The line break is what splits the text into the two entries of tipsArray().
        answer->tips = "请发送短信完成注册\n短信免费";
        StartupTest::answer(*request, answer);
    }
    // Taps where the text shows (a row takes the touch, not its label).
    void tapText(const std::string& text) {
        ui::View* v = driver->findByText(text);
        ASSERT_NE(v, nullptr) << text;
        // bounds() is in the label's own coordinates, so its centre is converted before tapAt gets
        // it.
        gfx::Rect b = v->bounds();
        driver->tapAt(v->convertPointTo({b.midX(), b.midY()}, nullptr));
    }
    // The last entry of modals() is the one on top. With none shown the result is empty, so
    // comparing it with an expected title fails in words instead of reading past the list.
    std::string topTitle() const {
        auto modals = driver->modals();
        return modals.empty() ? "" : modals.back().title;
    }
    std::string topMessage() const {
        auto modals = driver->modals();
        return modals.empty() ? "" : modals.back().message;
    }
};

TEST_F(RegistrationTest, TheAnswerFillsTheTipsAndTheSmsGoesToTheFirstNumber) {
    showRegister();
    answerRegister();
    EXPECT_EQ(reg->tipsArray(), (std::vector<std::string>{"请发送短信完成注册", "短信免费"}));
    EXPECT_EQ(reg->tipsView()->text(), "请发送短信完成注册\n短信免费");
    // The tips leave 10 points free on each side, hence the width less 20, and are 480 - 250 = 230
    // points high.
    EXPECT_EQ(reg->tipsView()->frame(), (gfx::Rect{10, 40, reg->view()->bounds().width() - 20, 480 - 250}));
    EXPECT_EQ(reg->spName(), "移动");
    driver->renderPng(tabbartest::shotPath("register.png"));
    // With an activation code at hand the main button opens the composer. The draft carries the
    // code as its body, not the tips.
    ASSERT_TRUE(driver->tap(reg->mainButton()));
    auto draft = device::SmsComposer::pending();
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->body, "ZC8812");
    EXPECT_EQ(draft->recipients, std::vector<std::string>{"1065800"});
}

// A registration that failed, or whose outcome is unknown, leaves no
// activation code to send: the screen says what happened, and "注册" asks
// for a registration again instead of opening an empty message.
TEST_F(RegistrationTest, WithoutAnActivationCodeTheButtonRegistersAgain) {
    // An unknown outcome is shown in the screen's own words, whatever text the failure carries. A
    // server failure is shown with the server's text unchanged.
    const std::pair<std::shared_ptr<ZELBaseResponse>, std::string> outcomes[] = {
        {ZELBaseResponse::failure(ZELErrorTextNoReply, ZELErrorCodeOutcomeUnknown),
         kpRegisterController::kRegisterUnknownText},
        {ZELBaseResponse::failure("后台异常(7)", ZELErrorCodeServer), "后台异常(7)"},
    };
    for (const auto& [response, shown] : outcomes) {
        SCOPED_TRACE(shown);
        showRegister();
        reg->sendRegisterMsg();
        auto request = queued("ZELRequestRegister");
        ASSERT_NE(request, nullptr);
        StartupTest::answer(*request, response);
        EXPECT_EQ(topMessage(), shown);
        ASSERT_TRUE(driver->tapModalButton(0));
        // Counting before the tap tells the second request from the first, which has the same name
        // and would satisfy a plain look into the queue.
        const auto asked = sentCount("ZELRequestRegister");
        ASSERT_TRUE(driver->tap(reg->mainButton()));
        EXPECT_EQ(sentCount("ZELRequestRegister"), asked + 1);
        EXPECT_FALSE(device::SmsComposer::pending());
        // The next round makes a new controller. The old view would stay on the window beneath it,
        // with the same texts and buttons.
        reg->view()->removeFromSuperview();
    }
}

// The three results differ only in the message. After each of them the main button logs on and the
// resend button appears, so a customer whose message was cancelled or failed can still do either.
TEST_F(RegistrationTest, EveryComposerOutcomeTurnsTheButtonIntoLogOn) {
    struct Case {
        device::SmsResult result;
        const char* message;
    } cases[] = {
        {device::SmsResult::Sent, "短信已发送,请稍等5秒后,再进行登录！"},
        {device::SmsResult::Cancelled, "短信未发送,请重发短信！"},
        {device::SmsResult::Failed, "短信发送失败,请重发短信！"},
    };
    for (const auto& c : cases) {
        showRegister();
        answerRegister();
        EXPECT_TRUE(reg->resendButton()->isHidden());
        // Calls the main button's action directly. It leaves a composer pending, which
        // finishPending needs in order to deliver a result.
        reg->actionLogin();
        ASSERT_TRUE(device::SmsComposer::finishPending(c.result));
        EXPECT_EQ(topTitle(), "信息提示");
        EXPECT_EQ(topMessage(), c.message);
        driver->tapModalButton(0);
        EXPECT_EQ(reg->mainButton()->currentTitle(), "登录");
        EXPECT_FALSE(reg->resendButton()->isHidden());
        ASSERT_TRUE(driver->tap(reg->mainButton()));
        EXPECT_NE(queued("ZELRequestLogonServer"), nullptr);
        // The next round must find its own log-on request, so the manager is reset. It is marked
        // connected again because a log-on without a connection fails at once and queues nothing.
        manager.resetForTesting();
        manager.setBconnected(true);
        reg->view()->removeFromSuperview();
    }
}

TEST_F(RegistrationTest, TheComposerSheetSendsAndCancelsByItsButtons) {
    showRegister();
    answerRegister();
    ASSERT_TRUE(driver->tap(reg->mainButton()));
    ASSERT_NE(ui::MessageComposeSheet::shown(), nullptr);
    EXPECT_NE(driver->findByText("1065800"), nullptr);
    EXPECT_NE(driver->findByText("ZC8812"), nullptr);
    driver->renderPng(tabbartest::shotPath("register-composer.png"));
    // Cancelled: asked to send again.
    ASSERT_TRUE(driver->tap(driver->findByText("取消")));
    EXPECT_EQ(topMessage(), "短信未发送,请重发短信！");
    driver->tapModalButton(0);
    // The main button already reads "登录" here, so sending again goes through the resend button,
    // which opens a new composer.
    ASSERT_TRUE(driver->tap(reg->resendButton()));
    ASSERT_TRUE(driver->tap(driver->findByText("发送")));
    EXPECT_EQ(topMessage(), "短信已发送,请稍等5秒后,再进行登录！");
    driver->tapModalButton(0);
    EXPECT_EQ(reg->mainButton()->currentTitle(), "登录");
    ASSERT_TRUE(driver->tap(reg->mainButton()));
    EXPECT_NE(queued("ZELRequestLogonServer"), nullptr);
}

TEST_F(RegistrationTest, WithoutSmsTheButtonLogsOnDirectly) {
    // Set before the screen is shown and before its button acts. The reset in TearDown undoes it.
    device::SmsComposer::setCanSendText(false);
    showRegister();
    // The first call finds no message service and only says so. Closing that alert turns the
    // button into "登录", and the second call below logs on without any message having been sent.
    reg->actionLogin();
    EXPECT_EQ(topTitle(), "温馨提示");
    EXPECT_EQ(topMessage(), "设备没有短信功能");
    driver->tapModalButton(0);
    EXPECT_TRUE(reg->bNotSendMsg());
    EXPECT_EQ(reg->mainButton()->currentTitle(), "登录");
    reg->actionLogin();
    EXPECT_NE(queued("ZELRequestLogonServer"), nullptr);
}

TEST_F(RegistrationTest, InviteCodesStopAtTenDigitsAndRideWithTheLogOn) {
    showRegister();
    reg->showInviteView();
    EXPECT_EQ(topTitle(), "请输入邀请码\n\n\n\n");
    ASSERT_EQ(driver->firstResponderInput(), reg->inviteField());
    // Eleven digits are typed and the eleventh is refused: "12345678901" stays "1234567890".
    driver->type("12345678901");
    EXPECT_EQ(reg->inviteField()->text(), "1234567890");
    // Button 1 accepts the code, which goes both to the label on the screen and to the manager,
    // from where the log-on takes it.
    ASSERT_TRUE(driver->tapModalButton(1));
    EXPECT_EQ(reg->inviteLabel()->text(), "1234567890");
    EXPECT_EQ(manager.inviteText(), "1234567890");
    // Opening again keeps the earlier text; the return key accepts and closes.
    reg->showInviteView();
    EXPECT_EQ(reg->inviteField()->text(), "1234567890");
    // Three of the ten digits are deleted, which leaves "1234567". The return key then does the
    // same as the accepting button.
    driver->backspace(3);
    driver->pressReturn();
    EXPECT_TRUE(driver->modals().empty());
    EXPECT_EQ(manager.inviteText(), "1234567");
    // Other fields take no edits.
    ui::TextField other;
    EXPECT_FALSE(reg->shouldChangeCharactersInRange(other, {0, 0}, "1"));
}

// Three log-ons on one screen, each with a different end: a failure that may be retried, an exit,
// and a completed start-up. Each alert is closed before the next log-on, because topTitle() reads
// the topmost one.
TEST_F(RegistrationTest, LogOnAnswersEndStartUpOrForceAnUpgrade) {
    showRegister();
    // A failed log-on: retry.
    reg->sendLogin();
    StartupTest::answer(*queued("ZELRequestLogonServer"), ZELBaseResponse::failure("网络异常"));
    EXPECT_EQ(reg->mainButton()->currentTitle(), "重试");
    EXPECT_EQ(topTitle(), "登录失败");
    EXPECT_EQ(topMessage(), "网络异常");
    driver->tapModalButton(0);

    // No configuration id: the forced exit.
    manager.setInviteText("99");
    // The server's text holds a backslash followed by an n, not a line break. The alert must show
    // a real line break in its place.
    manager.setUpgrade_info("请升级\\n新版");
    reg->sendLogin();
    StartupTest::answer(*queued("ZELRequestLogonServer"), std::make_shared<ZELResponse_LogonServer>());
    // An answered log-on uses up the invite code, so a later log-on does not send it again.
    EXPECT_FALSE(manager.inviteText());
    EXPECT_EQ(topTitle(), "登录失败");
    EXPECT_EQ(topMessage(), "请升级\n新版");
    // The exit comes only when the alert is closed, with code 0. The upgrade text matters here:
    // without it, the same answer is treated as unreadable and offers a retry.
    driver->tapModalButton(0);
    EXPECT_EQ(exits, std::vector<int>{0});

    // A configuration id and no valid menu cache: the menus are asked for,
    // and their answer ends start-up 3 s later.
    manager.setConfig_id("7");
    reg->sendLogin();
    StartupTest::answer(*queued("ZELRequestLogonServer"), std::make_shared<ZELResponse_LogonServer>());
    EXPECT_EQ(topTitle(), "\n\n注册成功，正在进入系统......");
    auto menu = queued("ZELRequestLogonMenu");
    ASSERT_NE(menu, nullptr);
    StartupTest::answer(*menu, std::make_shared<ZELResponse_LogonMenu>());
    // Start-up counts as complete as soon as the menus are answered. Only the closing of the
    // screen waits.
    EXPECT_TRUE(Settings().startupComplete);
    // 2.9 s is just short of the 3 s delay, and 2.9 + 0.2 = 3.1 s is just past it.
    advance(2.9);
    EXPECT_FALSE(driver->modals().empty());
    advance(0.2);
    EXPECT_TRUE(driver->modals().empty()) << "the notice goes with the screen";
}

// The quote service drops what is sent while the connection is down: the
// log-on, and the menus after an answered log-on, fail at once in words
// (the notice goes), and the button stays to try again once it is back.
TEST_F(RegistrationTest, WhatTheConnectionCannotTakeFailsInWordsAndIsTriedAgain) {
    showRegister();
    // Turns the main button into the log-on button without going through registration and the
    // composer.
    reg->changeButton();
    manager.setBconnected(false);
    ASSERT_TRUE(driver->tap(reg->mainButton()));
    EXPECT_EQ(topTitle(), "登录失败");
    EXPECT_EQ(topMessage(), kpRegisterController::kNoConnectionText);
    driver->tapModalButton(0);
    EXPECT_EQ(reg->mainButton()->currentTitle(), "重试");

    manager.setBconnected(true);
    manager.setConfig_id("7");
    ASSERT_TRUE(driver->tap(reg->mainButton()));
    auto logon = queued("ZELRequestLogonServer");
    ASSERT_NE(logon, nullptr);
    // The connection drops between the log-on and its answer. The log-on itself succeeds with a
    // configuration id, so the request for the menus is the one that cannot be sent.
    manager.setBconnected(false);
    StartupTest::answer(*logon, std::make_shared<ZELResponse_LogonServer>());
    // Exactly one modal: the success notice must have been taken down before the failure alert, or
    // the customer would be left behind a notice that nothing closes.
    ASSERT_EQ(driver->modals().size(), 1u) << "no notice stays";
    EXPECT_EQ(topTitle(), "登录失败");
    EXPECT_EQ(topMessage(), kpRegisterController::kNoConnectionText);
    driver->tapModalButton(0);
    EXPECT_EQ(reg->mainButton()->currentTitle(), "重试");

    // With the connection back, the same button runs the whole path again, from the log-on to the
    // menus.
    manager.setBconnected(true);
    ASSERT_TRUE(driver->tap(reg->mainButton()));
    StartupTest::answer(*queued("ZELRequestLogonServer"), std::make_shared<ZELResponse_LogonServer>());
    auto menus = queued("ZELRequestLogonMenu");
    ASSERT_NE(menus, nullptr);
    StartupTest::answer(*menus, std::make_shared<ZELResponse_LogonMenu>());
    EXPECT_TRUE(Settings().startupComplete);
}

TEST_F(RegistrationTest, AnEmptyLogOnAnswerIsOfferedForARetryNotAnExit) {
    // An empty or cut answer names no upgrade: it says nothing about the
    // client, so the customer is told the answer was unreadable and may log
    // on again, as after a failed log-on.
    showRegister();
    answerRegister();
    // Goes through the composer as a customer would, so that the button has become "登录" before it
    // is tapped for the log-on.
    reg->actionLogin();
    ASSERT_TRUE(device::SmsComposer::finishPending(device::SmsResult::Sent));
    driver->tapModalButton(0);
    ASSERT_TRUE(driver->tap(reg->mainButton()));
    auto first = queued("ZELRequestLogonServer");
    ASSERT_NE(first, nullptr);
    // A default-made answer, with neither a configuration id nor an upgrade text set on the
    // manager. That pair of gaps is what separates this case from the forced exit.
    StartupTest::answer(*first, std::make_shared<ZELResponse_LogonServer>());
    EXPECT_EQ(topTitle(), "登录失败");
    EXPECT_EQ(topMessage(), kpNetConfigController::kUnreadableAnswerText);
    EXPECT_EQ(reg->mainButton()->currentTitle(), "重试");
    driver->tapModalButton(0);
    // Closing the alert must not end the program, as it does when an upgrade is demanded.
    EXPECT_TRUE(exits.empty());

    ASSERT_TRUE(driver->tap(reg->mainButton()));
    EXPECT_NE(queued("ZELRequestLogonServer"), nullptr);
}

TEST_F(RegistrationTest, ANewerServerVersionIsOfferedOncePerVersion) {
    showRegister();
    manager.setConfig_id("7");
    manager.setUpgrade_url("http://u");
    manager.setSoft_version("1.4.0");
    // Forgets which version was offered before, so that the first round does offer 1.4.0. The
    // second round runs without this and must not offer it again.
    ClearVersionTip();
    for (int round = 0; round < 2; ++round) {
        reg->sendLogin();
        StartupTest::answer(*queued("ZELRequestLogonServer"), std::make_shared<ZELResponse_LogonServer>());
        if (round == 0) {
            EXPECT_EQ(topTitle(), "发现新版本1.4.0");
            // The offer lies on top of the success notice. Closing it brings the notice up, which
            // both rounds then check.
            driver->tapModalButton(0);
        }
        EXPECT_EQ(topTitle(), "\n\n注册成功，正在进入系统......") << round;
        // The notice would otherwise stay up until the menus are answered, so it is taken down by
        // hand. topModal() is asked afresh on each pass, since every dismissal changes which modal
        // is on top.
        driver->topModal()->modalView().removeFromSuperview();
        while (driver->topModal())
            window->dismissModal(*driver->topModal());
    }
}

TEST_F(RegistrationTest, RegistrationInfoShowsNoneWithoutAUserName) {
    install();
    // Index 11 is the registration info page, which the tab bar shows inside its "more"
    // navigation.
    tabs->setSelectedIndex(11);
    window->layoutTree();
    EXPECT_NE(driver->findByText("注册号码:无"), nullptr);
    EXPECT_NE(driver->findByText("注册时间:无"), nullptr);
}

TEST_F(RegistrationTest, DeletingTheRegistrationForgetsTheTerminalIdAndRegistersAgain) {
    auto& store = foundation::UserDefaults::standard();
    // The number is stored encrypted and the page shows it decrypted, so a plain text stored here
    // would not stand for a real registration.
    store.setString("userName", *ZELEncryptLocalString("13800138000"));
    store.setString("regTime", "2026-01-02");
    store.setString("total_deviceID", "AA:BB:CC:DD:EE:FF");
    store.setString("zel_utid", "U-42");
    // The terminal id lives in the settings and in the manager. The deletion has to clear both, or
    // a later request could still carry the old one.
    manager.setUtid("U-42");
    Settings().startupComplete = true;
    std::shared_ptr<kpRegisterController> presented;
    // Keeps the new controller instead of putting it on screen. The lambda refers to a local
    // variable, so TearDown clears the presenter.
    kpRegInfoController::setRegisterPresenter(
        [&](std::shared_ptr<kpRegisterController> r) { presented = r; });

    install();
    tabs->setSelectedIndex(11);
    window->layoutTree();
    EXPECT_NE(driver->findByText("注册号码:13800138000"), nullptr);
    EXPECT_NE(driver->findByText("AA:BB:CC:DD:EE:FF"), nullptr);
    driver->renderPng(tabbartest::shotPath("reginfo-registered.png"));
    tapText("删除注册信息");
    EXPECT_EQ(topMessage(), "确认删除注册信息？");
    // Button 1 declines, and the stored id must survive that. Button 0 in the next round confirms.
    driver->tapModalButton(1);
    EXPECT_TRUE(store.stringForKey("zel_utid"));

    tapText("删除注册信息");
    driver->tapModalButton(0);
    EXPECT_FALSE(store.stringForKey("zel_utid"));
    EXPECT_FALSE(manager.utid());
    EXPECT_FALSE(store.stringForKey("userName"));
    EXPECT_FALSE(store.stringForKey("regTime"));
    EXPECT_FALSE(store.stringForKey("total_deviceID"));
    EXPECT_FALSE(Settings().startupComplete);
    EXPECT_NE(driver->findByText("注册号码:无"), nullptr);
    EXPECT_EQ(driver->findByText("AA:BB:CC:DD:EE:FF"), nullptr);
    EXPECT_EQ(topMessage(), "注册信息成功删除，请您重新注册用户！");
    // Closing the success alert is what starts the new registration: the controller is handed to
    // the presenter and its request is already in the queue.
    driver->tapModalButton(0);
    ASSERT_NE(presented, nullptr);
    EXPECT_NE(queued("ZELRequestRegister"), nullptr);
}

// The page shows what the settings hold each time it comes on screen: after
// the registration was deleted and made again in the same run, the number,
// the device id and the time of the new log-on, not "设备号:无" until the
// next launch.
TEST_F(RegistrationTest, RegistrationInfoShowsTheNewRegistrationAfterADeletion) {
    const std::string deviceId = "02:FC:00:00:00:01";
    device::DeviceInfo::current().setOverrideHardwareAddress(deviceId);
    // The bridge is shared by the whole process and is about to be replaced, so a copy is kept and
    // put back at the end.
    const ZELShellBridge savedBridge = ZELShellBridge::shared();
    InstallQuoteServiceBridge();
    auto& store = foundation::UserDefaults::standard();
    store.setString("userName", *ZELEncryptLocalString("13800138000"));
    store.setString("regTime", "20260102 093000");
    store.setString("total_deviceID", deviceId);
    manager.setUtid("U-42");
    Settings().startupComplete = true;

    install();
    // Selecting another tab first takes the page off screen, so that selecting it again makes it
    // appear and read the settings anew.
    auto showInfo = [&] {
        tabs->setSelectedIndex(0);
        tabs->setSelectedIndex(11);
        window->layoutTree();
    };
    showInfo();
    EXPECT_NE(driver->findByText(deviceId), nullptr);
    tapText("删除注册信息");
    driver->tapModalButton(0);
    EXPECT_NE(driver->findByText("设备号:无"), nullptr);
    // No presenter is set in this test, so closing the alert presents the registration screen over
    // the tab bar.
    driver->tapModalButton(0);
    auto* presented = dynamic_cast<kpRegisterController*>(tabs->presentedViewController());
    ASSERT_NE(presented, nullptr);

    // The new log-on, read as the quote service reads it.
    using B = RecordSetBuilder;
    // One row, encoded and decoded again, so that the answer passes through the same reading code
    // as one from the server. The date "20260103" and time "101500" come back on the page as
    // "20260103 101500".
    const auto sets = ZELTCRS::buildMuTableTCRSWithData(
        B::body({B().column("phoneNum", B::Text)
                     .column("servdate", B::Text)
                     .column("servtime", B::Text)
                     .column("cont_id", B::Text)
                     .row({std::string("13900139000"), std::string("20260103"), std::string("101500"),
                           std::string("7")})}));
    ASSERT_TRUE(sets);
    presented->sendLogin();
    StartupTest::answer(*queued("ZELRequestLogonServer"), ZELReadLogonAnswer(*sets, 0));
    // The row carries cont_id "7", and the log-on goes on to the menus although this test never
    // sets a configuration id itself.
    StartupTest::answer(*queued("ZELRequestLogonMenu"), std::make_shared<ZELResponse_LogonMenu>());
    // Just past the 3 s after which the registration screen closes, so the info page can be shown
    // again.
    advance(3.1);
    ASSERT_EQ(tabs->presentedViewController(), nullptr);

    showInfo();
    EXPECT_NE(driver->findByText("注册号码:13900139000"), nullptr);
    EXPECT_NE(driver->findByText(deviceId), nullptr);
    EXPECT_EQ(driver->findByText("设备号:无"), nullptr);
    EXPECT_NE(driver->findByText("注册时间:20260103 101500"), nullptr);
    driver->renderPng(tabbartest::shotPath("reginfo-registered-again.png"));

    // Reached only if no ASSERT above has ended the test early.
    ZELShellBridge::shared() = savedBridge;
    device::DeviceInfo::current().resetOverrides();
}

TEST_F(RegistrationTest, ARegistrationPresentedOverTheTabBarGoesAwayWhenDone) {
    install();
    tabs->setSelectedIndex(11);
    auto* info = dynamic_cast<kpRegInfoController*>(tabs->moreNavigationController().topViewController());
    ASSERT_NE(info, nullptr);
    // Stands in for the alert shown after a deletion. The controller tells its alerts apart by
    // tag, so the tag alone leads it to the registration, with nothing deleted first.
    auto deleted = ui::View::create<ui::AlertView>("", "", info, std::string("关闭"));
    deleted->setTag(kpRegInfoController::kDeletedAlertTag);
    info->clickedButtonAtIndex(*deleted, 0);
    auto* presented = dynamic_cast<kpRegisterController*>(tabs->presentedViewController());
    ASSERT_NE(presented, nullptr);
    manager.setConfig_id("7");
    presented->sendLogin();
    StartupTest::answer(*queued("ZELRequestLogonServer"), std::make_shared<ZELResponse_LogonServer>());
    StartupTest::answer(*queued("ZELRequestLogonMenu"), std::make_shared<ZELResponse_LogonMenu>());
    advance(3.1);
    EXPECT_EQ(tabs->presentedViewController(), nullptr);
    EXPECT_TRUE(Settings().startupComplete);
}

TEST_F(RegistrationTest, TheHelpPageGoesBack) {
    // A plain controller lies at the bottom of the stack, so that the back button has a page to
    // return to.
    auto nav = std::make_shared<ui::NavigationController>(std::make_shared<ui::ViewController>());
    window->setRootViewController(nav);
    // Stored before the page is made, since the page takes its text from this setting.
    foundation::UserDefaults::standard().setString(kpRegHelpViewController::kHelpTextSetting,
                                                   "发送注册短信后点击“登录”即可激活本软件。");
    auto help = std::make_shared<kpRegHelpViewController>();
    nav->pushViewController(help, false);
    window->layoutTree();
    EXPECT_NE(driver->findByText("软件注册与激活"), nullptr);
    // The text lies on a clear web view that shows no page of its own.
    auto* web = dynamic_cast<ui::WebView*>(driver->findByTag(kpRegHelpViewController::kWebTag));
    ASSERT_NE(web, nullptr);
    EXPECT_FALSE(web->backgroundColor().has_value());
    EXPECT_TRUE(web->html().empty());
    ui::View* text = driver->findByTag(kpRegHelpViewController::kTextTag);
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->superview(), web);
    EXPECT_EQ(driver->findByText("发送注册短信后点击“登录”即可激活本软件。"), text);
    driver->renderPng(tabbartest::shotPath("reg-help.png"));
    ASSERT_TRUE(driver->tap(driver->findByTag(kpRegHelpViewController::kBackTag)));
    // One controller left means that the help page was popped and the root kept.
    EXPECT_EQ(nav->viewControllers().size(), 1u);
    window->setRootViewController(nullptr);
}

} // namespace
