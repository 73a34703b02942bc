// The idle lock end to end on the virtual clock: the application delegate's
// timer restarted by touches on the window, the lock screen over the trade
// tab, unlocking with the password and leaving trading.
#include "TradeScreenFixture.h"

#include "ui/Button.h"
#include "ui/Label.h"

using namespace tradetest;

namespace {

class LockScreenViewTest : public TradeScreenTest {
protected:
    void SetUp() override {
        TradeScreenTest::SetUp();
        logIn();
    }
    LockScreenView* lockScreen() const { return dynamic_cast<LockScreenView*>(nav->topViewController()); }
    void touch() { driver->tapAt({160, 300}); }
    void lockNow() {
        touch();
        advance(5 * 60);
        ASSERT_NE(lockScreen(), nullptr);
        window->layoutIfNeeded();
    }
};

} // namespace

TEST_F(LockScreenViewTest, LocksAfterTheSetMinutesCountedFromTheLastTouch) {
    EXPECT_FALSE(delegate.isLockTimerArmed()) << "a login starts no timer by itself";
    touch();
    EXPECT_TRUE(delegate.isLockTimerArmed());
    advance(299);
    touch();
    advance(299);
    EXPECT_EQ(lockScreen(), nullptr) << "the touch started the 300 seconds again";
    advance(1);
    ASSERT_NE(lockScreen(), nullptr);
    EXPECT_TRUE(LockScreenView::lockScreanStatus());
    EXPECT_EQ(lockScreen()->title(), "交易解锁");
    EXPECT_TRUE(lockScreen()->navigationItem().hidesBackButton());
    touch();
    EXPECT_FALSE(delegate.isLockTimerArmed()) << "no timer while the lock screen is up";
}

TEST_F(LockScreenViewTest, ZeroMinutesNeverLocks) {
    TradeDataBase::setLockTimeMinites(0);
    touch();
    EXPECT_FALSE(delegate.isLockTimerArmed());
    advance(3600);
    EXPECT_EQ(lockScreen(), nullptr);
}

TEST_F(LockScreenViewTest, UnlockSendsTheReLoginAndStartsANewIdlePeriod) {
    lockNow();
    LockScreenView& screen = *lockScreen();
    EXPECT_EQ(screen.accountLabel().text(), "0012******88");
    shot("trade-lock-screen");

    // Empty: refused before anything is sent.
    screen.clickLogin();
    EXPECT_EQ(modals.top()->message(), "请输入密码");
    EXPECT_EQ(net->count(LockScreenView::kUnlockKey), 0u);
    modals.press(0);

    typeInto(screen.passwordField(), "111111");
    ASSERT_TRUE(driver->tap(&screen.loginButton()));
    const auto* sent = net->last(LockScreenView::kUnlockKey);
    ASSERT_NE(sent, nullptr);
    EXPECT_EQ(sent->text, "TC_MFUNCNO=500&TC_SFUNCNO=501&operway=B&soft_name=400&inputtype=Z&orgid=0008"
                          "&inputid=001210018888&logintype=0&trdpwd=111111&checkword=4321");
    EXPECT_EQ(sent->tries, 3u);
    EXPECT_TRUE(sent->encrypted);
    EXPECT_TRUE(screen.waitingIndicator().isShowing());

    // A wrong password keeps the lock and the typed text.
    ASSERT_TRUE(net->replyError(LockScreenView::kUnlockKey, "交易密码错误"));
    EXPECT_EQ(modals.top()->title(), "错误提示");
    EXPECT_EQ(modals.top()->message(), "交易密码错误");
    EXPECT_FALSE(screen.waitingIndicator().isShowing());
    EXPECT_EQ(lockScreen(), &screen);
    EXPECT_EQ(screen.passwordField().text(), "111111");
    modals.press(0);

    screen.passwordField().setText("222222");
    screen.clickLogin();
    ASSERT_TRUE(net->reply(LockScreenView::kUnlockKey, {recordRow({{"ER_Int:int", "1"}})}));
    EXPECT_EQ(lockScreen(), nullptr);
    EXPECT_FALSE(LockScreenView::lockScreanStatus());
    EXPECT_TRUE(delegate.isLockTimerArmed()) << "a new idle period at once";
    EXPECT_TRUE(login->m_bLogin);
    EXPECT_EQ(TradeDataBase::sharedInstance().erString()->find("trdpwd=222222"),
              std::string(kErString).find("trdpwd="));
}

TEST_F(LockScreenViewTest, LeavingTradingReturnsToTheLoginFormWithAFreshCaptcha) {
    // An order whose outcome was lost.
    TradeDataBase::sharedInstance().unknownOutcomes().add(
        {"500/6|stkcode=600100", {}, foundation::Date::now(), "网络连接中断"});
    lockNow();
    ASSERT_TRUE(driver->tap(&lockScreen()->logoutButton()));
    EXPECT_EQ(modals.top()->message(), "确认要退出交易吗？");
    EXPECT_EQ(modals.top()->buttons(), (std::vector<std::string>{"确认", "取消"}));
    modals.press("取消");
    EXPECT_NE(lockScreen(), nullptr);
    net->clear();
    lockScreen()->clickLogout();
    modals.press("确认");
    EXPECT_EQ(nav->topViewController(), login.get());
    EXPECT_FALSE(login->m_bLogin);
    EXPECT_FALSE(LockScreenView::lockScreanStatus());
    // The code on the form was used by the login that ended: a new one comes.
    EXPECT_EQ(net->count(tradelogin::kCaptchaKey), 1u);
    // The lost order stays with the account: its next login asks about it.
    EXPECT_TRUE(TradeDataBase::sharedInstance().unknownOutcomes().empty());
    logIn();
    EXPECT_TRUE(TradeDataBase::sharedInstance().unknownOutcomes().contains("500/6|stkcode=600100"));
}

TEST_F(LockScreenViewTest, ALockScreenPoppedAwayEndsTheLoginAndTheLock) {
    lockNow();
    nav->popToRootViewControllerAnimated(false); // as the tab bar does when the tab is left
    EXPECT_FALSE(LockScreenView::lockScreanStatus()) << "the idle timer can arm again";
    EXPECT_FALSE(login->m_bLogin) << "nothing is left open behind a lock that went";
}

TEST_F(LockScreenViewTest, PasswordFieldTakesLettersAndDigits) {
    lockNow();
    ui::TextField& field = lockScreen()->passwordField();
    typeInto(field, "ab#1");
    EXPECT_EQ(field.text(), "ab1");
    driver->backspace();
    EXPECT_EQ(field.text(), "ab");
}

TEST(LockScreenMaskTest, CustomerNumbersAreStarredBeforeTheirLastTwo) {
    struct Case {
        std::optional<std::string> number;
        const char* shown;
    };
    const Case cases[] = {
        {std::nullopt, ""},   {"12", "12"},          {"123", "*23"},
        {"1234567", "*****67"}, {"12345678", "******78"}, {"001210018888", "0012******88"},
    };
    for (const Case& c : cases) EXPECT_EQ(LockScreenView::maskedCustomerNumber(c.number), c.shown);
}
