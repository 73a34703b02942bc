#pragma once

// The trade tab as the app builds it, for screen tests: a phone-sized
// KTWindow whose root is the trade tab's navigation stack with the trade
// login at its root, the application delegate with its idle timer, the
// trade services the shell asks for, a fake network and a recorder of the
// alerts and sheets. Helpers drive a login as a customer would.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "foundation/AppHome.h"
#include "foundation/RunLoop.h"
#include "foundation/UserDefaults.h"
#include "gfx/Surface.h"
#include "kit/ZELTCRS.h"
#include "quote/ZELLogonState.h"
#include "shell/GlobalConfig.h"
#include "shell/KTWindow.h"
#include "shell/QuorvelAppDelegate.h"
#include "shell/QuorvelServices.h"
#include "shell/kpMCSegmentControl.h"
#include "shell/kpNavigationController.h"
#include "trade/framework/BusinessDepartmentInfo.h"
#include "trade/framework/LockScreenView.h"
#include "trade/framework/SMLoginViewController.h"
#include "trade/framework/TradeAccount.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradeLoginText.h"
#include "trade/framework/TradeServices.h"
#include "trade/framework/TradeViewManagerController.h"
#include "trade/support/FakeTradeNetwork.h"
#include "trade/support/RecordSetBuilder.h"
#include "trade/support/TradeModalRecorder.h"
#include "ui/Animation.h"
#include "ui/Application.h"
#include "ui/KeyboardNotifications.h"
#include "ui/TestDriver.h"
#include "ui/TextField.h"

namespace tradetest {

// A captcha reply: the code and a PNG picture of it.
inline std::shared_ptr<ZELTCRS> captchaSet(const std::string& code) {
    gfx::Surface surface({64, 18}, 1);
    surface.clear(gfx::Color::gray());
    const auto png = surface.pngBytes();
    return recordSet({"code", "image:bytes"}, {{code, std::string(png.begin(), png.end())}});
}

// The three sets of a login reply.
inline ZELTCRS::List loginReply(const std::string& erString, int notices = 0, bool margin = false) {
    auto session = recordSet({"ER_String", "prompt:utf16", "singleflag"}, {{erString, "春风十里", "0"}});
    auto accounts = margin ? recordSet({"secuid", "name:utf16", "~market:utf16", "custid", "market:int", "secuidtype:int"},
                                       {{"0055667788", "李华", "深A", "003088880002", "0", "1"},
                                        {"0066778899", "李华", "深A", "003088880002", "0", "0"}})
                           : recordSet({"secuid", "name:utf16", "~market:utf16", "custid", "market:int", "secuidtype:int"},
                                       {{"0011223344", "张明", "深A", "001288880001", "0", "0"},
                                        {"A112233445", "张明", "沪A", "001288880001", "1", "0"}});
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < notices; ++i)
        rows.push_back({"公告" + std::to_string(i + 1), "公告内容" + std::to_string(i + 1), "20240108"});
    auto bullion = recordSet({"TITLE:utf16", "CONTENT:utf16", "BASE_DATE"}, rows);
    return {session, accounts, bullion};
}

inline const char* kErString = "fundid=001210018888&custid=001288880001&orgid=0008&logintype=0&trdpwd=111111";

class TradeScreenTest : public ::testing::Test {
protected:
    std::shared_ptr<KTWindow> window;
    std::unique_ptr<ui::TestDriver> driver;
    QuorvelAppDelegate delegate;
    std::unique_ptr<FakeTradeNetwork> net = std::make_unique<FakeTradeNetwork>();
    TradeModalRecorder modals;
    std::shared_ptr<SMLoginViewController> login;
    std::shared_ptr<kpNavigationController> nav;

    void SetUp() override {
        ui::Application::sharedApplication().resetForTesting();
        ui::Animation::resetForTesting();
        Settings().screenWidth = 320;
        Settings().screenHeight = 480;
        QuorvelServices::shared() = QuorvelServices{};
        InstallTradeServices();
        TradeDataBase::sharedInstance().resetForTesting();
        LockScreenView::setScreanStatus(false);
        auto& defaults = foundation::UserDefaults::standard();
        for (const char* key : {BusinessDepartmentInfo::kAnnouncedVersionKey, TradeDataBase::kLockTimeKey,
                                kTradeAccountKeyOrdinary, kTradeAccountKeyMargin, "is_first_login"})
            defaults.removeObjectForKey(key);
        std::error_code ignored;
        std::filesystem::remove(foundation::AppHome::documentsFile(BusinessDepartmentInfo::kCacheFileName), ignored);
        seedBranches();
        window = ui::View::create<KTWindow>(gfx::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        delegate.setKtWindow(window);
        SetAppDelegate(&delegate);
        driver = std::make_unique<ui::TestDriver>(window.get());
    }

    void TearDown() override {
        delegate.stopTimer();
        driver.reset();
        window->setRootViewController(nullptr);
        nav.reset();
        login.reset();
        window->removeAllSubviews();
        foundation::RunLoop::main().poll();
        SetAppDelegate(nullptr);
        QuorvelServices::shared() = QuorvelServices{};
        LockScreenView::setScreanStatus(false);
        TradeDataBase::sharedInstance().resetForTesting();
        ui::Keyboard::shared().resetForTesting();
        ui::Application::sharedApplication().resetForTesting();
        ui::Animation::resetForTesting();
        // The seeded branch list goes too: the next fixture in this program
        // starts without one.
        foundation::UserDefaults::standard().removeObjectForKey(BusinessDepartmentInfo::kAnnouncedVersionKey);
        std::error_code ignored;
        std::filesystem::remove(foundation::AppHome::documentsFile(BusinessDepartmentInfo::kCacheFileName), ignored);
        BusinessDepartmentInfo::sharedInstance().reloadForTesting();
    }

    // The branch list the demo counter serves, as the cache holds it.
    static void seedBranches() {
        auto& info = BusinessDepartmentInfo::sharedInstance();
        info.reloadForTesting();
        info.setNewVersion("1", std::vector<BranchArea>{
                                    {1, "上海", {{8, 12, "浦东南路营业部"}, {9, 13, "淮海中路营业部"}}},
                                    {2, "北京", {{20, 30, "金融大街营业部"}}},
                                });
        foundation::UserDefaults::standard().setString(BusinessDepartmentInfo::kAnnouncedVersionKey, "1");
    }

    // Shows the trade tab: the login at the root of its navigation stack.
    void showTradeTab() {
        login = SMLoginViewController::initWithNibName("LoginViewController");
        nav = std::make_shared<kpNavigationController>(login);
        window->setRootViewController(nav);
        window->layoutIfNeeded();
    }

    const SMLoginForm& form() const { return login->form(); }

    // Types into a field as a customer would (a tap, then the keys).
    void typeInto(ui::TextField& field, const std::string& text) {
        driver->tap(&field);
        field.becomeFirstResponder();
        driver->type(text);
    }

    // Answers the pending captcha request with the code.
    void giveCaptcha(const std::string& code = "4321") {
        ASSERT_TRUE(net->reply(tradelogin::kCaptchaKey, {captchaSet(code)}));
        // Its picture is decoded over the loop's next turns.
        foundation::RunLoop::main().poll();
    }

    // Fills the form of an ordinary fund account and presses login.
    void fillAndLogin(const std::string& account = "10018888", const std::string& code = "4321") {
        form().m_userNameField->setText(account);
        form().m_passwordField->setText("111111");
        form().m_verifyField->setText(code);
        login->sendLoginMsg();
    }

    // From the shown tab to an active ordinary login with the notices.
    void logIn(int notices = 0) {
        if (!login) showTradeTab();
        giveCaptcha();
        fillAndLogin();
        ASSERT_TRUE(net->reply(tradelogin::kLoginKey, loginReply(kErString, notices)));
        ASSERT_TRUE(login->m_bLogin);
        window->layoutIfNeeded();
    }

    std::string shot(const std::string& name) {
        window->layoutIfNeeded();
        const auto path = (std::filesystem::temp_directory_path() / ("qv-" + name + ".png")).string();
        EXPECT_TRUE(driver->renderPng(path));
        return path;
    }

    void advance(double seconds) { foundation::RunLoop::main().advance(seconds); }
};

} // namespace tradetest
