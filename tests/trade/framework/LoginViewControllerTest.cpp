// The second trade login screen: its device-side checks and check code.
#include <gtest/gtest.h>

#include "support/PhoneWindow.h"
#include "trade/framework/ConfigInfo.h"
#include "trade/framework/LoginViewController.h"
#include "trade/support/TradeModalRecorder.h"
#include "ui/ActivityIndicatorView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

namespace {

// Puts the screen under a navigation controller in a test phone window and records the modals it
// raises. The screen is built with the fixture, before SetUp runs, so the code set in SetUp
// reaches it only after construction.
class LoginViewControllerTest : public ::testing::Test {
protected:
    testsupport::PhoneWindow phone;
    tradetest::TradeModalRecorder modals;
    std::shared_ptr<LoginViewController> screen = std::make_shared<LoginViewController>();

    void SetUp() override {
        // The ConfigInfo instance outlives a test. It is released first and given a fixed code
        // before the window takes the screen, so the expected digits are known.
        ConfigInfo::releaseInstance();
        ConfigInfo::getInstance().m_nRandCode = 12345;
        phone.window->setRootViewController(std::make_shared<ui::NavigationController>(screen));
        phone.window->layoutIfNeeded();
    }
    void TearDown() override {
        phone.window->setRootViewController(nullptr);
        ConfigInfo::releaseInstance();
    }
    void fill(const std::string& account, const std::string& password, const std::string& code) {
        screen->userNameField().setText(account);
        screen->passwordField().setText(password);
        screen->verifyField().setText(code);
    }
    // Compares the modal count before and after the press, so an earlier message is never taken
    // for a new one. An empty result means no modal came up; a modal that did is closed for the
    // next call.
    std::string messageOf(const std::string& account, const std::string& password, const std::string& code) {
        fill(account, password, code);
        const auto before = modals.count();
        screen->sendLoginMsg();
        if (modals.count() == before) return {};
        std::string message = modals.last()->message();
        modals.press(0);
        return message;
    }
};

} // namespace

TEST_F(LoginViewControllerTest, ChecksOnTheDevice) {
    EXPECT_EQ(LoginViewController::getInstance(), screen.get());
    EXPECT_EQ(screen->m_uVerifyCode, 12345);
    EXPECT_EQ(screen->versionLabel().text(), "(V1.0.0 )");
    // Keeps the last four digits and fills with zeros on the left: 12345 gives 2345, 7 gives 0007.
    EXPECT_EQ(LoginViewController::verifyText(12345), "2345");
    EXPECT_EQ(LoginViewController::verifyText(7), "0007");
    ASSERT_NE(screen->m_verifyImg, nullptr);

    // Each call passes the checks before its own, which pins their order. An account of 13
    // characters is refused and one of 12 goes through; a password of 11 is refused and one of 10
    // gets as far as the code check.
    EXPECT_EQ(messageOf("", "1", "2345"), "请输入账户代码");
    EXPECT_EQ(messageOf("1234567890123", "1", "2345"), "输入账户有误");
    EXPECT_EQ(messageOf("10018888", "", "2345"), "请输入密码");
    EXPECT_EQ(messageOf("10018888", "12345678901", "2345"), "输入密码有误");
    EXPECT_EQ(messageOf("10018888", "1234567890", ""), "请输入验证码");
    EXPECT_EQ(messageOf("10018888", "1234567890", "2346"), "输入验证码有误");
    EXPECT_EQ(messageOf("01210018888", "111111", "2345"), "请选择营业部或填写完整12位的资金账号");
    EXPECT_EQ(messageOf("001210018888", "111111", "2345"), "");
    EXPECT_TRUE(screen->m_bSendLoginMsg);
    // An empty message alone would also fit a login that was sent, so the flag is checked as well.
    // It stays up until netError clears it.
    EXPECT_EQ(messageOf("001210018888", "111111", "2345"), "") << "a second press starts nothing more";

    screen->netError("网络错误");
    EXPECT_FALSE(screen->m_bSendLoginMsg);
}

TEST_F(LoginViewControllerTest, KindsAndTheBranchRow) {
    EXPECT_EQ(screen->tableView().numberOfRowsInSection(0), 7);
    screen->loginTypePickerSelected("客户代码", 0);
    // The customer code kind needs no branch, so its row goes: 7 rows become 6, and 7 again with a
    // shareholder kind.
    EXPECT_EQ(screen->tableView().numberOfRowsInSection(0), 6);
    screen->loginTypePickerSelected("深A股东", 0);
    EXPECT_EQ(screen->tableView().numberOfRowsInSection(0), 7);
    fill("a123", "111111", "2345");
    screen->branchPickerSelected("浦东南路营业部", 0);
    screen->sendLoginMsg();
    EXPECT_EQ(screen->userNameField().text(), "A123");
    phone.driver->renderPng("/tmp/qv-trade-second-login.png");
}

TEST_F(LoginViewControllerTest, QuickTradeWaitsForTheLogin) {
    screen->setSMLogin(true);
    // Before the login the call returns false but leaves m_bQuickTrade set; after intoTrade the
    // same call returns true.
    EXPECT_FALSE(screen->callQuickTradeByStockName("华辰科技", "600100", "4.32", 0));
    EXPECT_TRUE(screen->m_bQuickTrade);
    EXPECT_EQ(screen->titleLabel().text(), "在线交易登录");
    screen->intoTrade();
    EXPECT_TRUE(screen->isLoginTrade());
    EXPECT_TRUE(screen->callQuickTradeByStockName("华辰科技", "600100", "4.32", 0));
    EXPECT_NE(phone.driver->findByText("退出交易"), nullptr);
}
