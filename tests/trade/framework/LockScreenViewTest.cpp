// The idle lock end to end on the virtual clock: the application delegate's
// timer restarted by touches on the window, the lock screen over the trade
// tab, unlocking with the password and leaving trading; what was open on a
// trade page when the lock came.
#include "TradeScreenFixture.h"

#include "ExamplePages.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeReply.h"
#include "trade/framework/TradeSubmitKeeper.h"

#include "ui/Button.h"
#include "ui/Label.h"

using namespace tradetest;

namespace {

class LockScreenViewTest : public TradeScreenTest {
protected:
    std::shared_ptr<ExampleBuyForm> form;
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
    // A buy form of 002111 on the trade tab, 100 shares entered; its order's
    // submit goes under the form's order key.
    void openForm(std::shared_ptr<ExampleBuyForm> page = nullptr) {
        if (form) form->removeFromSuperview();
        form = page ? std::move(page) : std::make_shared<ExampleBuyForm>(gfx::Rect{0, 46, 320, 370});
        login->view()->addSubview(form);
        window->layoutIfNeeded();
        form->m_stockCodeField().becomeFirstResponder();
        ASSERT_TRUE(driver->type("002111"));
        auto info = recordSet({"market:int", "stkname", "price", "num", "fundavl", "precision:int"},
                              {{"0", "华北制药", "8.50", "1000", "100000.00", "2"}});
        ASSERT_TRUE(net->reply(SMTradeFunStockBSView::kStockInfoKey, {info}));
        form->m_stockVolumnField().setText("100");
    }
    std::size_t orders() const { return net->count(SMTradeFunStockBSView::kOrderKey); }
    // The customer starts the submit from the page: its confirmation, "买入".
    void buy() {
        form->verifyInput();
        ASSERT_TRUE(modals.press("买入"));
    }
    // The counter's answer to the order.
    void answer() {
        ASSERT_TRUE(net->reply(SMTradeFunStockBSView::kOrderKey, {recordSet({"ordersno"}, {{"1001"}})}));
        foundation::RunLoop::main().poll();
    }
    void comesTheLock() {
        advance(5 * 60);
        ASSERT_NE(lockScreen(), nullptr);
        window->layoutIfNeeded();
    }
    // The process ends, nothing of the run left but the home; the lock and
    // its timer with it.
    void endTheRun() {
        TradeDataBase::sharedInstance().restartForTesting();
        window->setRootViewController(nullptr);
        form->removeFromSuperview();
        form.reset();
        nav.reset();
        login.reset();
        foundation::RunLoop::main().poll();
        LockScreenView::setScreanStatus(false);
        delegate.stopTimer();
        modals.clear();
    }
    void unlock() {
        typeInto(lockScreen()->passwordField(), "111111");
        ASSERT_TRUE(driver->tap(&lockScreen()->loginButton()));
        ASSERT_TRUE(net->reply(LockScreenView::kUnlockKey, {recordRow({{"ER_Int:int", "1"}})}));
        ASSERT_EQ(lockScreen(), nullptr);
        window->layoutIfNeeded();
    }
    // Whether the account's marks file holds the form's order (its one
    // entry).
    static bool markedInTheFile() {
        const std::string account = TradeDataBase::sharedInstance().outcomeAccount();
        return !TradeUnknownOutcomes(account, TradeUnknownOutcomes::pathFor(account)).empty();
    }
};

// A buy form of 002111 on the trade tab, as the customer left it when the
// lock came.
class LockOverTradePageTest : public LockScreenViewTest {
protected:
    void SetUp() override {
        LockScreenViewTest::SetUp();
        touch(); // the last touch: the lock comes 300 seconds on
        openForm();
    }
};

// A page that asks about a marked order in its own way, with no panel that
// the lock could answer: the customer's answer may come after the lock.
class OwnQuestionBuyForm : public ExampleBuyForm {
public:
    using ExampleBuyForm::ExampleBuyForm;
    bool tradeRequestAskBeforeResubmit(const std::string&, const TradeUnknownOutcome&) override { return true; }
};

// A buy form that closes its last notice as it clears its rows after an
// answer: the answer's notice is gone as soon as it is shown.
class ClosingBuyForm : public ExampleBuyForm {
public:
    using ExampleBuyForm::ExampleBuyForm;
    void clearData() override {
        ExampleBuyForm::clearData();
        performDismiss();
    }
};

// No trade login yet: each test sets up its own.
class LockWithoutTradeTabTest : public LockScreenViewTest {
protected:
    void SetUp() override { TradeScreenTest::SetUp(); }
};

} // namespace

TEST_F(LockScreenViewTest, LocksAfterTheSetMinutesCountedFromTheLastTouch) {
    EXPECT_TRUE(delegate.isLockTimerArmed()) << "the log-on's answer starts one";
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

// The question after a lost order is open when the lock comes: it goes as
// its "取消" under the lock screen, which is on top and takes the password,
// and "再次提交" can send nothing. After the unlock the same order asks
// again, and with no lock "再次提交" sends it.
TEST_F(LockOverTradePageTest, AQuestionOpenWhenTheLockComesSendsNothingAndAsksAgainAfterTheUnlock) {
    buy();
    ASSERT_TRUE(net->fail(SMTradeFunStockBSView::kOrderKey,
                          {ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown}));
    modals.closeAll();
    buy();
    const std::string question = modals.question();
    ASSERT_TRUE(question.starts_with("上一笔提交的结果未知（网络连接中断）：\n")) << question;
    const auto asked = modals.top()->panel;

    comesTheLock();
    EXPECT_EQ(window->topModal(), nullptr) << "the lock screen is on top";
    shot("trade-lock-over-question");
    EXPECT_FALSE(modals.press(SMTradeBaseView::kAskResubmitButton));
    EXPECT_FALSE(asked->tapButton(0));
    EXPECT_EQ(orders(), 1u);
    EXPECT_TRUE(form->requests().isOutcomeUnknown(SMTradeFunStockBSView::kOrderKey)) << "the mark stays";

    unlock();
    EXPECT_EQ(modals.top(), nullptr) << "nothing of the question comes back";
    buy();
    EXPECT_EQ(modals.question(), question) << "asks as before";
    ASSERT_TRUE(modals.press(SMTradeBaseView::kAskResubmitButton));
    EXPECT_EQ(orders(), 2u);
}

// The order's confirmation is open when the lock comes: it goes as its
// "取消"; and a submit that the page still makes under the lock (a late
// callback) is refused, its words told once the lock is over. After the
// unlock the customer's new confirmation sends the order, without a question.
TEST_F(LockOverTradePageTest, AConfirmationOpenWhenTheLockComesSendsNothing) {
    form->verifyInput();
    const auto confirmation = modals.top()->panel;
    ASSERT_EQ(confirmation->tag(), SMTradeFunStockBSView::kConfirmTag);

    comesTheLock();
    EXPECT_EQ(window->topModal(), nullptr);
    EXPECT_FALSE(confirmation->tapButton(0));
    form->alertView(dynamic_cast<ui::AlertView&>(*confirmation), 0);
    form->verifyInput(); // shown under the lock: it goes as its "取消"
    foundation::RunLoop::main().poll();
    EXPECT_EQ(window->topModal(), nullptr);
    form->alertView(*form->m_baseAlert(), 0);
    EXPECT_FALSE(form->requests().submit(SMTradeFunStockBSView::kOrderKey, {"操作类别:买入委托", "委托查询"},
                                         TradeRequestText().functions(500, 6).session().pair("stkcode", "002111"),
                                         nullptr));
    foundation::RunLoop::main().poll();
    EXPECT_EQ(window->topModal(), nullptr) << "its words wait for the unlock";
    EXPECT_EQ(orders(), 0u);
    EXPECT_FALSE(form->requests().isOutcomeUnknown(SMTradeFunStockBSView::kOrderKey)) << "no mark was written";

    unlock();
    ASSERT_NE(modals.top(), nullptr);
    EXPECT_EQ(modals.top()->message(), TradeSubmitKeeper::kNotSentLocked);
    modals.closeAll();
    buy();
    EXPECT_EQ(orders(), 1u);
    EXPECT_TRUE(modals.question().empty());
}

// Whatever else is open on the page when the lock comes leaves the lock
// screen on top: a list as by its back button (the page hears that nothing
// was chosen), a hosted keypad as its cancel; a notice, which has nothing to
// cancel, comes back after the password unlock, and is dropped unread when
// the customer leaves trading instead.
TEST_F(LockOverTradePageTest, ListsKeypadsAndNoticesLeaveTheLockScreenOnTop) {
    for (const bool leave : {false, true}) {
        SCOPED_TRACE(leave ? "left" : "unlocked");
        if (leave) {
            touch();
            form->m_stockVolumnField().becomeFirstResponder();
        }
        form->showAlertMsg(TradeAlerts::kTipTitle, "委托已提交,委托序号为1001", std::string());
        form->showAccountList();
        form->showActionSheet(ui::View::create(gfx::Rect{0, 0, 320, 200}), window.get());
        ASSERT_NE(form->alertSheet(), nullptr);
        ASSERT_NE(SMTradeBaseView::sharedActionSheet(), nullptr);

        comesTheLock();
        EXPECT_EQ(window->topModal(), nullptr);
        EXPECT_EQ(form->alertSheet(), nullptr);
        EXPECT_FALSE(SMTradeBaseView::sharedActionSheet() && SMTradeBaseView::sharedActionSheet()->isVisible());
        typeInto(lockScreen()->passwordField(), "1");
        EXPECT_EQ(lockScreen()->passwordField().text(), "1") << "the password field takes typing";
        lockScreen()->passwordField().setText("");

        if (leave) {
            lockScreen()->clickLogout();
            ASSERT_TRUE(modals.press("确认"));
            EXPECT_EQ(window->topModal(), nullptr) << "shown only to whoever unlocks";
            logIn();
            continue;
        }
        unlock();
        ASSERT_NE(modals.top(), nullptr);
        EXPECT_EQ(modals.top()->message(), "委托已提交,委托序号为1001");
        EXPECT_EQ(modals.top()->buttons(), std::vector<std::string>{"关闭"});
        modals.closeAll();
        EXPECT_EQ(window->topModal(), nullptr);
    }
}

// ---- What the lock sets aside, and the mark of the order it tells of

// The order's answer comes under the lock: the lock comes first, or the
// answer comes at the wake from a sleep past the lock time, just before the
// lock's timer looks. Its notice is set aside and its mark stays in the file
// until the password unlock shows it; then the mark ends, and the order goes
// again without a question.
TEST_F(LockOverTradePageTest, AnAnswerUnderTheLockKeepsItsMarkUntilTheUnlockShowsIt) {
    for (const bool atTheWake : {false, true}) {
        SCOPED_TRACE(atTheWake ? "answered at the wake" : "answered under the lock");
        touch();
        openForm();
        buy();
        const std::size_t sent = orders();
        if (atTheWake) {
            foundation::RunLoop::main().sleepForTesting(400);
            answer();
            advance(1); // the lock's timer looks
            ASSERT_NE(lockScreen(), nullptr);
        } else {
            comesTheLock();
            answer();
        }
        EXPECT_EQ(window->topModal(), nullptr) << "the lock screen is on top";
        EXPECT_TRUE(markedInTheFile()) << "nobody has seen the answer";
        EXPECT_TRUE(form->requests().isOutcomeUnknown(SMTradeFunStockBSView::kOrderKey));

        unlock();
        ASSERT_NE(modals.top(), nullptr);
        EXPECT_EQ(modals.top()->message(), "委托已提交,委托序号为1001");
        EXPECT_FALSE(markedInTheFile()) << "shown: the mark ends";
        modals.closeAll();
        openForm();
        buy();
        EXPECT_TRUE(modals.question().empty());
        EXPECT_EQ(orders(), sent + 1);
        answer();
        modals.closeAll();
    }
}

// The app ends with the answer set aside under the lock, neither seen nor
// dropped: on the next start the same order asks, naming the answer that
// came (it was in hand, never to be asked about as not come).
TEST_F(LockOverTradePageTest, AnAnswerUnderTheLockAsksOnTheNextStart) {
    buy();
    comesTheLock();
    answer();
    endTheRun();

    logIn();
    openForm();
    const std::size_t sent = orders();
    buy();
    EXPECT_TRUE(modals.question().starts_with("上一笔提交已收到答复：委托已提交,委托序号为1001\n"))
        << modals.question();
    EXPECT_EQ(orders(), sent);
}

// The lock ends without the password, by its "退出" or by the tab bar
// popping it: the login form comes back with no notice over it, and the
// order whose answer nobody saw asks before it goes again, naming the
// answer that came (it was in hand, never to be asked about as not come):
// in the same run, and on the next start.
TEST_F(LockOverTradePageTest, ALockLeftWithoutThePasswordDropsItsNoticesUnreadAndTheOrderAsks) {
    const struct {
        const char* name;
        bool byTheTabBar;
        bool nextStart;
    } cases[] = {
        {"退出", false, false},
        {"the tab bar", true, false},
        {"退出, then the next start", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        touch();
        openForm();
        buy();
        comesTheLock();
        answer();
        if (c.byTheTabBar) {
            nav->popToRootViewControllerAnimated(false);
        } else {
            lockScreen()->clickLogout();
            ASSERT_TRUE(modals.press("确认"));
        }
        foundation::RunLoop::main().poll();
        ASSERT_EQ(nav->topViewController(), login.get());
        EXPECT_FALSE(login->m_bLogin);
        EXPECT_EQ(window->topModal(), nullptr) << "no notice over the login form";
        if (!c.byTheTabBar && !c.nextStart) {
            // As the customer sees it, the trade pages gone with the login.
            form->removeFromSuperview();
            giveCaptcha();
            shot("trade-login-after-lock-left");
        }

        if (c.nextStart)
            endTheRun();
        else
            login->refreshVerifyCode(); // the customer taps the code's picture
        logIn();
        openForm();
        buy();
        EXPECT_TRUE(modals.question().starts_with("上一笔提交已收到答复：委托已提交,委托序号为1001\n"))
            << modals.question();
        ASSERT_TRUE(modals.press(SMTradeBaseView::kAskResubmitButton));
        answer();
        modals.closeAll();
    }
}

// The answer's notice is gone before its telling ends while the lock is up,
// and nobody read it: its page closed it as it cleared the form, or there
// was no window to show it in (told by the page, or by the keeper once the
// page had gone). The order's mark stays, now holding the answer: after
// "退出" the same buy asks, naming the answer (it was in hand, never to be
// asked about as not come), in that run and on the next start; and so it
// does on the next start after the app was killed as the notice went, no
// mark having changed since.
TEST_F(LockOverTradePageTest, ANoticeGoneUnderTheLockBeforeItsTellingEndsLeavesTheOrderAskingWithItsAnswer) {
    enum class Gone { ClosedByItsPage, NoWindow, NoWindowPageGone };
    const struct {
        const char* name;
        Gone gone;
    } ways[] = {
        {"closed by its page", Gone::ClosedByItsPage},
        {"no window to show it in", Gone::NoWindow},
        {"no window to show it in, its page gone", Gone::NoWindowPageGone},
    };
    // The same buy from a new form asks first, naming the answer; nothing
    // goes.
    auto asksNamingTheAnswer = [&] {
        openForm();
        const std::size_t sent = orders();
        modals.clear();
        buy();
        EXPECT_NE(modals.question().find("已收到答复：委托已提交,委托序号为1001\n"), std::string::npos)
            << modals.question();
        EXPECT_EQ(orders(), sent);
    };
    for (const auto& way : ways) {
        for (const bool killed : {false, true}) {
            SCOPED_TRACE(std::string(way.name) + (killed ? ", the app killed" : ", then 退出"));
            touch();
            openForm(way.gone == Gone::ClosedByItsPage
                         ? std::make_shared<ClosingBuyForm>(gfx::Rect{0, 46, 320, 370})
                         : nullptr);
            buy();
            if (way.gone == Gone::NoWindowPageGone) openForm(); // the keeper tells its answer
            comesTheLock();
            modals.clear();
            const bool noWindow = way.gone != Gone::ClosedByItsPage;
            if (noWindow) ui::Application::sharedApplication().setKeyWindow(nullptr);
            answer();
            if (noWindow) window->makeKeyWindow();
            ASSERT_EQ(modals.count(), 1u) << "its notice";
            EXPECT_EQ(modals.last()->message(), "委托已提交,委托序号为1001");
            EXPECT_FALSE(modals.last()->isShown());

            if (killed) {
                endTheRun();
            } else {
                lockScreen()->clickLogout();
                ASSERT_TRUE(modals.press("确认"));
                foundation::RunLoop::main().poll();
                EXPECT_EQ(window->topModal(), nullptr) << "nothing over the login form";
                login->refreshVerifyCode();
                logIn();
                asksNamingTheAnswer();
                ASSERT_TRUE(modals.press("取消"));
                endTheRun();
            }
            logIn();
            asksNamingTheAnswer();
            // Sent again and its answer seen: nothing is owed for the next
            // case.
            ASSERT_TRUE(modals.press(SMTradeBaseView::kAskResubmitButton));
            answer();
            modals.closeAll();
        }
    }
}

// An outcome told while the lock is up, with nothing over the lock screen to
// read it: an answer its page shows in place (a wizard's next step, no
// notice), a time-out of a submit that never left told by its page, or by
// the keeper once the page had gone. The password unlock shows it (the
// page, or the notice set aside), and its mark ends: the same order then
// goes without a question. Left by "退出", nobody saw it: the same order
// asks first, naming it.
TEST_F(LockOverTradePageTest, AnOutcomeToldUnderTheLockEndsItsMarkOnlyOnceShown) {
    enum class Told { InPlace, TimeOutByItsPage, TimeOutPageGone };
    const struct {
        const char* name;
        Told told;
        const char* words;
    } rows[] = {
        {"an answer its page shows in place", Told::InPlace, "委托已提交,委托序号为1001"},
        {"a time-out its page tells", Told::TimeOutByItsPage, "请求超时 [3]"},
        {"a time-out the keeper tells, its page gone", Told::TimeOutPageGone, "请求超时 [3]"},
    };
    // The order as the row sends it: the form's buy, or a submit whose
    // answer its page shows in place (no notice).
    auto send = [&](Told told) {
        if (told != Told::InPlace) {
            buy();
            return;
        }
        ASSERT_TRUE(form->requests().submit(
            SMTradeFunStockBSView::kOrderKey,
            {"操作类别:买入委托\n证券代码:002111", "委托查询",
             trade::numberedAnswer("委托已提交,委托序号为", "ordersno", "委托结果未知")},
            TradeRequestText().functions(500, 6).session().pair("stkcode", "002111"),
            [](const ZELTCRS::List&) {}));
    };
    for (const auto& row : rows) {
        for (const bool leave : {false, true}) {
            SCOPED_TRACE(std::string(row.name) + (leave ? ", then 退出" : ", then unlocked"));
            touch();
            openForm();
            send(row.told);
            if (row.told == Told::TimeOutPageGone) openForm();
            comesTheLock();
            modals.clear();
            if (row.told == Told::InPlace)
                answer();
            else
                ASSERT_TRUE(
                    net->fail(SMTradeFunStockBSView::kOrderKey, {ZELErrorTextTimeout, ZELErrorCodeTimeout}));
            foundation::RunLoop::main().poll();
            EXPECT_EQ(window->topModal(), nullptr) << "the lock screen is on top";
            if (leave) {
                lockScreen()->clickLogout();
                ASSERT_TRUE(modals.press("确认"));
                foundation::RunLoop::main().poll();
                EXPECT_EQ(window->topModal(), nullptr) << "nothing over the login form";
                login->refreshVerifyCode();
                logIn();
            } else {
                unlock();
                if (row.told != Told::InPlace) {
                    ASSERT_NE(modals.top(), nullptr);
                    EXPECT_EQ(modals.top()->message(), row.words);
                }
                modals.closeAll();
            }
            openForm();
            modals.clear();
            const std::size_t sent = orders();
            send(row.told);
            if (leave) {
                EXPECT_TRUE(
                    modals.question().starts_with(std::string("上一笔提交已收到答复：") + row.words + "\n"))
                    << modals.question();
                ASSERT_TRUE(modals.press(SMTradeBaseView::kAskResubmitButton));
            } else {
                EXPECT_EQ(modals.question(), "") << "shown: its mark ended";
            }
            EXPECT_EQ(orders(), sent + 1);
            answer(); // nothing is owed for the next row
            modals.closeAll();
        }
    }
}

// The log-on's answer starts the idle period: with no touch after it, the
// lock comes after the set minutes.
TEST_F(LockScreenViewTest, ALogOnWithNoTouchAfterItLocksAfterTheIdleTime) {
    advance(299);
    EXPECT_EQ(lockScreen(), nullptr);
    advance(1);
    ASSERT_NE(lockScreen(), nullptr);
    EXPECT_TRUE(LockScreenView::lockScreanStatus());
}

// The machine wakes past the lock time and the customer's first touch comes
// before the lock's timer has looked: the touch meets the lock, and the form's
// submit button under it does nothing (no confirmation of the account's order).
TEST_F(LockOverTradePageTest, ATouchAtTheWakePastTheLockTimeMeetsTheLock) {
    foundation::RunLoop::main().sleepForTesting(400);
    EXPECT_TRUE(driver->tap(&form->m_funBtn()));
    ASSERT_NE(lockScreen(), nullptr);
    EXPECT_TRUE(LockScreenView::lockScreanStatus());
    EXPECT_EQ(window->topModal(), nullptr) << "no confirmation";
    EXPECT_EQ(orders(), 0u);
    unlock();
    ASSERT_TRUE(driver->tap(&form->m_funBtn()));
    EXPECT_NE(window->topModal(), nullptr) << "after the unlock the button asks as before";
}

// ---- The lock's two guards, each alone

// The page makes a submit under the lock (it answers its confirmation late)
// for an order whose outcome is unknown: it is refused before the question,
// which nobody could answer, and the refusal is told after the unlock.
TEST_F(LockOverTradePageTest, ASubmitUnderTheLockIsRefusedBeforeItsQuestion) {
    buy();
    ASSERT_TRUE(net->fail(SMTradeFunStockBSView::kOrderKey,
                          {ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown}));
    modals.closeAll();
    comesTheLock();
    modals.clear();
    form->verifyInput();
    form->alertView(*form->m_baseAlert(), 0); // the page answers its confirmation itself
    foundation::RunLoop::main().poll();
    EXPECT_FALSE(form->requests().isHeld(SMTradeFunStockBSView::kOrderKey));
    for (const auto& shown : modals.shown())
        EXPECT_NE(shown.tag(), SMTradeBaseView::kAskResubmitTag) << "asked under the lock";

    unlock();
    ASSERT_NE(modals.top(), nullptr);
    EXPECT_EQ(modals.top()->message(), TradeSubmitKeeper::kNotSentLocked);
    EXPECT_EQ(orders(), 1u);
}

// A submit held for the page's own question, whose "再次提交" comes after
// the lock: it does not go, and the refusal is told after the unlock.
TEST_F(LockOverTradePageTest, AHeldSubmitSentUnderTheLockDoesNotGo) {
    openForm(std::make_shared<OwnQuestionBuyForm>(gfx::Rect{0, 46, 320, 370}));
    buy();
    ASSERT_TRUE(net->fail(SMTradeFunStockBSView::kOrderKey,
                          {ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown}));
    modals.closeAll();
    buy();
    ASSERT_TRUE(form->requests().isHeld(SMTradeFunStockBSView::kOrderKey));
    comesTheLock();
    ASSERT_TRUE(form->requests().isHeld(SMTradeFunStockBSView::kOrderKey)) << "no panel of the lock's held it";

    form->requests().sendHeld(SMTradeFunStockBSView::kOrderKey);
    foundation::RunLoop::main().poll();
    EXPECT_EQ(orders(), 1u);
    EXPECT_TRUE(form->requests().isOutcomeUnknown(SMTradeFunStockBSView::kOrderKey)) << "the mark stays";
    unlock();
    ASSERT_NE(modals.top(), nullptr);
    EXPECT_EQ(modals.top()->message(), TradeSubmitKeeper::kNotSentLocked);
}

// A read a page sends while the lock is up (one a late answer leads to, or
// the page's own timer) is not handed on and shows no waiting sign: it goes
// once the password has unlocked the trade, and never after "退出".
TEST_F(LockOverTradePageTest, AReadSentUnderTheLockGoesOnlyOnceThePasswordUnlocks) {
    const std::string key = SMTradeFunStockBSView::kMaxBuyKey;
    for (const bool unlocks : {true, false}) {
        SCOPED_TRACE(unlocks ? "unlocked" : "退出");
        touch();
        openForm();
        comesTheLock();
        const std::size_t before = net->count(key);
        form->SendQueryMaxBuyVolumn();
        EXPECT_EQ(net->count(key), before) << "sent under the lock";
        EXPECT_FALSE(login->waitingIndicator().isShowing());
        if (unlocks) {
            unlock();
            ASSERT_EQ(net->count(key), before + 1);
            EXPECT_TRUE(login->waitingIndicator().isShowing());
            ASSERT_TRUE(net->reply(key, {recordSet({"num"}, {{"500"}})}));
            EXPECT_EQ(form->m_maxVolumnLabel().text(), "500 股");
            EXPECT_FALSE(login->waitingIndicator().isShowing());
        } else {
            lockScreen()->clickLogout();
            ASSERT_TRUE(modals.press("确认"));
            foundation::RunLoop::main().poll();
            login->refreshVerifyCode();
            logIn();
            EXPECT_EQ(net->count(key), before) << "sent after the lock was left";
        }
    }
}

// The lock time passes while the trade login is on no screen of its tab (no
// navigation to push a lock screen on): the lock's flag stays down, and a
// later log-on on the trade tab submits.
TEST_F(LockWithoutTradeTabTest, TheLockTimeWithNoTradeLoginOnScreenLeavesTheFlagDown) {
    login = SMLoginViewController::initWithNibName("LoginViewController");
    window->setRootViewController(login);
    window->layoutIfNeeded();
    logIn();
    touch();
    ASSERT_TRUE(delegate.isLockTimerArmed());
    advance(5 * 60);
    EXPECT_FALSE(delegate.isLockTimerArmed()) << "the lock time passed";
    EXPECT_FALSE(LockScreenView::lockScreanStatus());

    window->setRootViewController(nullptr);
    login.reset();
    logIn();
    ASSERT_NE(nav, nullptr);
    openForm();
    buy();
    EXPECT_EQ(orders(), 1u);
    ASSERT_TRUE(net->reply(SMTradeFunStockBSView::kOrderKey, {recordSet({"ordersno"}, {{"1001"}})}));
    ASSERT_NE(modals.top(), nullptr);
    EXPECT_EQ(modals.top()->message(), "委托已提交,委托序号为1001");
}
