// The trade login, lock screen and reserved information against the demo
// counter, through the real network client: captcha, login of both demo
// customers, notices, wrong password, unlock and the reserved information.
#include "support/ClientWait.h"
#include "TradeScreenFixture.h"

#include "ExamplePages.h"

#include "firmsim/Server.h"
#include "firmsim/counter/Counter.h"
#include "kit/ZELNetwork.h"
#include "kit/ZELSessionKey.h"
#include "net/HttpClient.h"
#include "quote/ZELManager.h"
#include "support/KitOnFirmsim.h"
#include "support/ReplyOnTheLine.h"
#include "trade/framework/SMTradeSubView.h"
#include "trade/framework/TradeSubmitKeeper.h"
#include "trade/framework/SaveSettingReserveInfoView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

using namespace tradetest;

namespace {

firmsim::Options demoOptions() {
    firmsim::Options options;
    options.demo = true;
    return options;
}

class TradeLoginOnFirmsimTest : public TradeScreenTest {
protected:
    firmsim::Server server{demoOptions()};
    ZELManager& manager = ZELManager::sharedZELManager();

    void SetUp() override {
        TradeScreenTest::SetUp();
        net.reset(); // the real network client
        std::string error;
        ASSERT_TRUE(server.start(&error)) << error;
        ASSERT_TRUE(testsupport::connectKitTo(server, manager, waitFor));
    }
    void TearDown() override {
        TradeScreenTest::TearDown();
        ZELNetwork::resetNetworkForTesting();
        manager.resetForTesting();
        ZELResetSessionForTesting();
        server.stop();
        for (const char* key : {"ZELUseAutoSelectSever", "ZELDefaultServer"})
            foundation::UserDefaults::standard().removeObjectForKey(key);
    }
    static bool waitFor(const std::function<bool()>& done) { return testsupport::waitForClient(done); }
    static bool waitForAnswer(const std::function<bool()>& served) {
        return testsupport::waitForClient(served) && testsupport::waitForIdle();
    }
    // Waits for a captcha and logs in with what the customer types.
    void logInAs(const std::string& account, const std::string& password) {
        ASSERT_TRUE(waitFor([&] { return login->m_uVerifyCode.has_value(); }));
        auto& f = form();
        for (ui::TextField* field : f.fields()) field->setText("");
        typeInto(*f.m_userNameField, account);
        typeInto(*f.m_passwordField, password);
        typeInto(*f.m_verifyField, *login->m_uVerifyCode);
        driver->pressReturn(); // the keyboard goes, the form slides back
        advance(0.3);
        window->layoutIfNeeded();
        ASSERT_TRUE(driver->tap(f.m_loginButton.get()));
        ASSERT_TRUE(waitFor([&] { return login->m_bLogin || modals.top() != nullptr; }));
        window->layoutIfNeeded();
    }
    // A buy form of its own on the trade tab (in the place of the one
    // before): 100 shares of the code, confirmed with "买入".
    void buy(std::shared_ptr<ExampleBuyForm>& page, const char* code) {
        if (page) page->removeFromSuperview();
        page = std::make_shared<ExampleBuyForm>(gfx::Rect{0, 46, 320, 370});
        login->view()->addSubview(page);
        window->layoutIfNeeded();
        page->m_stockCodeField().becomeFirstResponder();
        ASSERT_TRUE(driver->type(code));
        ASSERT_TRUE(waitFor([&] { return !page->m_stockPriceField().text().empty(); }));
        page->m_stockVolumnField().setText("100");
        page->verifyInput();
        ASSERT_TRUE(modals.press("买入"));
    }
};

} // namespace

TEST_F(TradeLoginOnFirmsimTest, OrdinaryCustomerLogsInSeesNoticesAndLogsOut) {
    showTradeTab();
    ASSERT_TRUE(waitFor([&] { return login->m_uVerifyCode.has_value() && login->m_verifyImg; }))
        << "the server's PNG";
    EXPECT_EQ(login->m_verifyImg->size(), (gfx::Size{64, 18}));
    EXPECT_EQ(login->m_uVerifyCode->size(), 4u);

    logInAs("10018888", "111111");
    ASSERT_TRUE(login->m_bLogin) << (modals.top() ? modals.top()->message() : "");
    auto& store = TradeDataBase::sharedInstance();
    EXPECT_EQ(store.getFundidFromErString(), "001210018888");
    EXPECT_EQ(store.account().size(), 5u);
    EXPECT_EQ(store.prompt(), "春风十里");
    auto* menu = login->tradeViewManagerController();
    ASSERT_NE(menu->_noticeView, nullptr);
    EXPECT_EQ(menu->_noticeView->notices().size(), 3u);
    shot("trade-firmsim-notices");
    menu->_noticeView->clickCancel();
    advance(UINoticeView::kFadeSeconds);

    auto sent = server.log().entriesFor("500", "500");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent[0].envelope.encrypted);

    menu->btnSelected(26);
    modals.press("确认");
    EXPECT_FALSE(login->m_bLogin);
    ASSERT_TRUE(waitForAnswer([&] { return server.log().entriesFor("181", "1").size() >= 2; }));
}

TEST_F(TradeLoginOnFirmsimTest, MarginCustomerGetsCreditAndOrdinaryAccounts) {
    showTradeTab();
    form().m_tradeTypeSegmented->setSelectedSegmentIndex(1);
    login->tradeChange();
    login->branchSelect(1, 0); // 北京 金融大街营业部
    logInAs("20028888", "222222");
    ASSERT_TRUE(login->m_bLogin) << (modals.top() ? modals.top()->message() : "");
    auto& store = TradeDataBase::sharedInstance();
    EXPECT_EQ(store.account().size(), 2u);
    EXPECT_EQ(store.accountPT().size(), 2u);
    EXPECT_EQ(store.getLoginTypeFromErString(), "1");
    EXPECT_EQ(login->tradeViewManagerController()->_noticeView->notices().size(), 1u);
}

TEST_F(TradeLoginOnFirmsimTest, WrongPasswordThenANewCaptchaThenALockedAccount) {
    showTradeTab();
    for (int attempt = 1; attempt <= firmsim::counter::Counter::kMaxFailedLogons; ++attempt) {
        if (attempt > 1) {
            login->m_uVerifyCode.reset();
            modals.press(0); // closing the error fetches a new captcha
        }
        logInAs("10018888", "999999");
        ASSERT_FALSE(login->m_bLogin);
        ASSERT_NE(modals.top(), nullptr);
        EXPECT_EQ(modals.top()->title(), "错误提示");
        EXPECT_EQ(modals.top()->message(),
                  attempt < firmsim::counter::Counter::kMaxFailedLogons ? "交易密码错误"
                                                                        : "交易密码连续错误5次，账户已被锁定");
    }
    login->m_uVerifyCode.reset();
    modals.press(0);
    logInAs("10018888", "111111");
    EXPECT_FALSE(login->m_bLogin);
    EXPECT_EQ(modals.top()->message(), "账户已被锁定，请到营业部办理解锁");
}

TEST_F(TradeLoginOnFirmsimTest, LockScreenUnlocksWithThePassword) {
    showTradeTab();
    logInAs("10018888", "111111");
    ASSERT_TRUE(login->m_bLogin);
    login->tradeViewManagerController()->_noticeView->clickCancel();
    LockScreenView::sendLockTimeEvent();
    auto* screen = dynamic_cast<LockScreenView*>(nav->topViewController());
    ASSERT_NE(screen, nullptr);
    screen->passwordField().setText("123456");
    screen->clickLogin();
    ASSERT_TRUE(waitFor([&] { return modals.top() != nullptr; }));
    EXPECT_EQ(modals.top()->message(), "交易密码错误");
    modals.press(0);
    screen->passwordField().setText("111111");
    screen->clickLogin();
    ASSERT_TRUE(waitFor([&] { return !LockScreenView::lockScreanStatus(); }));
    EXPECT_EQ(nav->topViewController(), login.get());
}

TEST_F(TradeLoginOnFirmsimTest, ReservedInformationChangeReachesTheCounter) {
    showTradeTab();
    logInAs("10018888", "111111");
    ASSERT_TRUE(login->m_bLogin);
    auto* menu = login->tradeViewManagerController();
    menu->_noticeView->clickCancel();
    menu->btnSelected(25);
    auto* safe = dynamic_cast<SMTradeSubView*>(menu->m_subPageView.get());
    ASSERT_NE(safe, nullptr);
    safe->menuSelected(0);
    auto* page = dynamic_cast<SaveSettingReserveInfoView*>(safe->m_curView.get());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->currentLabel().text(), "春风十里");
    page->reserveField().setText("秋月当空");
    page->actionOK();
    modals.press("确认");
    ASSERT_TRUE(waitFor([&] { return modals.top() && modals.top()->message() == "修改已成功！"; }));
    modals.press(0);
    EXPECT_EQ(page->currentLabel().text(), "秋月当空");
    shot("trade-firmsim-reserve-info");

    // The next login brings the new text back.
    menu->lockTimeLogoutEvent();
    login->m_uVerifyCode.reset();
    login->refreshVerifyCode();
    logInAs("10018888", "111111");
    ASSERT_TRUE(login->m_bLogin);
    EXPECT_EQ(TradeDataBase::sharedInstance().getPrompt(), "秋月当空");
}

// The counter reads the log-on and says nothing (it answers only after the
// line was given up, or never), or the server has stopped: the log-on is
// written at most once (a second writing would spend the captcha again and
// be refused as a wrong one), and the customer reads its time-out once, in
// one alert. Closing it fetches a new captcha.
TEST_F(TradeLoginOnFirmsimTest, ALogOnThatGoesUnansweredIsWrittenOnceAndToldOnce) {
    for (const bool stopped : {false, true}) {
        SCOPED_TRACE(stopped ? "the server stopped" : "the counter silent");
        showTradeTab();
        ASSERT_TRUE(waitFor([&] { return login->m_uVerifyCode.has_value(); }));
        const std::size_t captchas = server.log().entriesFor("181", "1").size();
        if (stopped)
            server.stop();
        else
            server.faults().add(
                firmsim::FaultPlan::Entry{firmsim::Fault(firmsim::FaultMode::NoReply), "500", "500", 1, false});
        modals.clear();
        auto& f = form();
        for (ui::TextField* field : f.fields()) field->setText("");
        typeInto(*f.m_userNameField, "10018888");
        typeInto(*f.m_passwordField, "111111");
        typeInto(*f.m_verifyField, *login->m_uVerifyCode);
        driver->pressReturn();
        advance(0.3);
        window->layoutIfNeeded();
        ASSERT_TRUE(driver->tap(f.m_loginButton.get()));
        if (!stopped)
            ASSERT_TRUE(testsupport::waitUntil([&] { return server.log().entriesFor("500", "500").size() == 1; }));
        advance(17); // past the answer wait: the silence rule drops the line
        ASSERT_TRUE(waitFor([&] { return modals.top() != nullptr; }));
        advance(60);
        ASSERT_TRUE(waitFor([] { return true; }));
        std::vector<std::string> told;
        for (const auto& shown : modals.shown()) told.push_back(shown.message());
        EXPECT_EQ(told, std::vector<std::string>{"请求超时 [3]"}) << "one alert";
        EXPECT_FALSE(login->m_bLogin);
        if (!stopped) EXPECT_EQ(server.log().entriesFor("500", "500").size(), 1u) << "written once";

        modals.press(0); // closing the alert fetches a new captcha
        if (!stopped) {
            EXPECT_TRUE(waitForAnswer([&] { return server.log().entriesFor("181", "1").size() > captchas; }))
                << "a new captcha";
        }
        window->setRootViewController(nullptr);
        nav.reset();
        login.reset();
        modals.closeAll();
    }
}

// 张明 buys 600100 (A): the counter books it and holds its answer. He goes
// on to buy 002111 (B) from a form of its own, which the server refuses for
// an expired session; the session's renewal is never answered. The phone
// sleeps past the lock time, A's answer reaching the line meanwhile, and at
// the wake the lock comes. Whoever picks the phone up leaves by "退出", at
// once or once B's wait has run out under the lock. Over the login form
// nothing of 张明's account shows afterwards, whenever B's wait would end;
// the next customer's captcha goes at once, not behind B's renewal; and
// 李华 logs in. The counter booked A once and never had B again: B, waiting
// for the renewal, was taken back when the lock came. When 张明 logs in
// again, each buy asks first, naming what became of it.
TEST_F(TradeLoginOnFirmsimTest, AfterTheLocksLeaveNothingOfTheAccountShowsAndTheNextLogOnGoesAtOnce) {
    struct StubRemoved {
        ~StubRemoved() { net::HttpClient::setStub(nullptr); }
    } stubRemoved;
    auto& loop = foundation::RunLoop::main();
    const struct {
        const char* name;
        bool bsWaitRanOutUnderTheLock;
    } cases[] = {
        {"退出 at the wake", false},
        // Control: B's wait would have run out while the lock was up.
        {"退出 once B's wait would have run out under the lock", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TradeDataBase::sharedInstance().resetForTesting(); // no marks of the row before
        showTradeTab();
        logInAs("10018888", "111111");
        ASSERT_TRUE(login->m_bLogin) << (modals.top() ? modals.top()->message() : "");
        login->tradeViewManagerController()->_noticeView->clickCancel();
        const std::size_t ordersBefore = server.log().entriesFor("500", "6").size();
        std::shared_ptr<ExampleBuyForm> page;
        auto buy = [&](const char* code) { TradeLoginOnFirmsimTest::buy(page, code); };
        // A: booked, its answer held.
        auto gate = std::make_shared<firmsim::Gate>();
        firmsim::Fault held(firmsim::FaultMode::Delay);
        held.gate = gate;
        server.faults().add(firmsim::FaultPlan::Entry{held, "500", "6", 1, false});
        buy("600100");
        ASSERT_TRUE(testsupport::waitUntil(
            [&] { return server.log().entriesFor("500", "6").size() == ordersBefore + 1; }));
        // B: refused for an expired session; the renewal never answered.
        server.faults().add(firmsim::FaultPlan::Entry{firmsim::Fault(firmsim::FaultMode::SessionExpired),
                                                      "500", "6", 1, false});
        net::HttpClient::setStub([](const net::HttpRequest&) {
            net::HttpStubReply reply;
            reply.result.errorCode = net::HttpErrorTimedOut;
            reply.result.errorMessage = "no answer";
            reply.delaySeconds = ZELNetwork::settings().renewalTimeout;
            return reply;
        });
        buy("002111");
        ASSERT_TRUE(waitFor([] { return ZELNetwork::network().connection()->isSuspended(); }));
        advance(0.3); // the renewal starts
        // A's answer comes while the phone sleeps past the lock time.
        gate->open();
        ASSERT_TRUE(testsupport::waitForWholeReplyOnTheLine(server.port()));
        loop.sleepForTesting(400);
        loop.poll();
        advance(1); // the lock's timer looks
        auto* screen = dynamic_cast<LockScreenView*>(nav->topViewController());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(window->topModal(), nullptr) << "the lock screen is on top";
        if (c.bsWaitRanOutUnderTheLock) {
            advance(ZELNetwork::answerWait());
            loop.poll();
            EXPECT_EQ(window->topModal(), nullptr) << "the lock screen is on top";
        }

        screen->clickLogout();
        ASSERT_TRUE(modals.press("确认"));
        page->removeFromSuperview(); // the trade pages go with the login
        page.reset();
        modals.clear();
        // The next customer's captcha goes at once.
        login->m_uVerifyCode.reset();
        EXPECT_TRUE(waitFor([&] { return login->m_uVerifyCode.has_value(); })) << "the captcha waits";
        EXPECT_FALSE(login->waitingIndicator().isShowing()) << "请稍候...";
        advance(ZELNetwork::answerWait()); // past B's wait
        loop.poll();
        EXPECT_EQ(window->topModal(), nullptr) << modals.last()->message();
        EXPECT_TRUE(modals.shown().empty()) << "shown over the login form";
        shot("trade-login-after-the-lock-left-" + std::to_string(&c - cases));

        // 李华 logs in on the margin side, and leaves.
        form().m_tradeTypeSegmented->setSelectedSegmentIndex(1);
        login->tradeChange();
        login->branchSelect(1, 0); // 北京 金融大街营业部
        login->m_uVerifyCode.reset();
        logInAs("20028888", "222222");
        ASSERT_TRUE(login->m_bLogin) << (modals.top() ? modals.top()->message() : "");
        login->tradeViewManagerController()->_noticeView->clickCancel();
        EXPECT_TRUE(modals.shown().empty()) << modals.last()->message();
        login->tradeViewManagerController()->lockTimeLogoutEvent();
        form().m_tradeTypeSegmented->setSelectedSegmentIndex(0);
        login->tradeChange();

        // 张明 again: each buy asks first, naming what became of it.
        net::HttpClient::setStub(nullptr);
        login->m_uVerifyCode.reset();
        login->refreshVerifyCode();
        logInAs("10018888", "111111");
        ASSERT_TRUE(login->m_bLogin) << (modals.top() ? modals.top()->message() : "");
        login->tradeViewManagerController()->_noticeView->clickCancel();
        const std::pair<const char*, const char*> asked[] = {
            {"002111", "上一笔提交已收到答复：提交未发出：交易已锁定，请解锁后重新提交\n"},
            {"600100", "上一笔提交已收到答复：委托已提交,委托序号为"}};
        for (const auto& [code, opening] : asked) {
            SCOPED_TRACE(code);
            modals.clear();
            buy(code);
            EXPECT_TRUE(modals.question().starts_with(opening)) << modals.question();
            modals.press("取消");
        }
        ASSERT_TRUE(testsupport::waitForIdle());
        EXPECT_EQ(server.log().entriesFor("500", "6").size(), ordersBefore + 2) << "A once, B refused once";

        page->removeFromSuperview();
        page.reset();
        login->tradeViewManagerController()->lockTimeLogoutEvent();
        window->setRootViewController(nullptr);
        nav.reset();
        login.reset();
        modals.closeAll();
        modals.clear();
    }
}

// 张明 buys 002111, which the server refuses for an expired session, and the
// renewal's answer is held; the day's orders are asked behind it, so the
// query waits on the line too. The lock comes before the renewal is
// answered; or before the expiry itself comes, to the buy and the query
// written and waiting for their answers. Once the session is new, nothing
// is written under the lock, neither what waited nor a copy rebuilt for the
// new session: the counter has the buy once (refused), the query at most
// once (refused), and no waiting sign stays. After the unlock the customer
// reads that the buy did not go, the query is asked again, and the same buy
// goes without a question. Control: without the lock the rebuilt buy goes
// once more, as it always has, and is booked.
TEST_F(TradeLoginOnFirmsimTest, NothingQueuedBeforeTheLockIsWrittenWhileItIsUp) {
    const struct {
        const char* name;
        bool lock;
        bool expiryUnderTheLock;
    } cases[] = {
        {"the renewal answered under the lock", true, false},
        {"the expiry and the renewal under the lock", true, true},
        {"control: no lock", false, false},
    };
    const std::string booked = "委托已提交,委托序号为";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TradeDataBase::sharedInstance().resetForTesting(); // no marks of the row before
        showTradeTab();
        logInAs("10018888", "111111");
        ASSERT_TRUE(login->m_bLogin) << (modals.top() ? modals.top()->message() : "");
        login->tradeViewManagerController()->_noticeView->clickCancel();
        auto buys = [&] { return server.log().entriesFor("500", "6").size(); };
        auto queries = [&] { return server.log().entriesFor("500", "8").size(); };
        const std::size_t buysBefore = buys(), queriesBefore = queries();
        // Written before the lock: the query too, when the expiry comes under it.
        const std::size_t queriesWritten = c.expiryUnderTheLock ? 1 : 0;

        auto expiry = std::make_shared<firmsim::Gate>();
        firmsim::Fault expired(firmsim::FaultMode::SessionExpired);
        if (c.expiryUnderTheLock) expired.gate = expiry;
        server.faults().add(firmsim::FaultPlan::Entry{expired, "500", "6", 1, false});
        if (c.expiryUnderTheLock) server.faults().add(firmsim::FaultPlan::Entry{expired, "500", "8", 1, false});
        auto renewal = std::make_shared<firmsim::Gate>();
        firmsim::Fault renewalHeld(firmsim::FaultMode::Delay);
        renewalHeld.gate = renewal;
        server.faults().add(firmsim::FaultPlan::Entry{renewalHeld, "100.1", "1", 1, false});
        std::shared_ptr<ExampleBuyForm> page;
        buy(page, "002111");
        if (!c.expiryUnderTheLock) {
            ASSERT_TRUE(waitFor([] { return ZELNetwork::network().connection()->isSuspended(); }));
            advance(0.3); // the renewal starts
        }
        auto list = std::make_shared<ExampleOrdersQuery>(gfx::Rect{0, 46, 320, 370});
        login->view()->addSubview(list);
        EXPECT_TRUE(login->waitingIndicator().isShowing());
        if (c.expiryUnderTheLock)
            ASSERT_TRUE(testsupport::waitUntil([&] { return buys() == buysBefore + 1 && queries() == queriesBefore + 1; }));
        if (c.lock) {
            LockScreenView::sendLockTimeEvent();
            ASSERT_NE(dynamic_cast<LockScreenView*>(nav->topViewController()), nullptr);
        }
        if (c.expiryUnderTheLock) {
            expiry->open();
            ASSERT_TRUE(waitFor([] { return ZELNetwork::network().connection()->isSuspended(); }));
            advance(0.3); // the renewal starts
        }
        renewal->open();
        ASSERT_TRUE(waitFor([] { return !ZELNetwork::network().connection()->isSuspended(); })) << "renewed";
        // Each copy the kit drops it drops on its retry timer.
        ASSERT_TRUE(waitFor(testsupport::clientIdle));

        if (c.lock) {
            EXPECT_EQ(buys(), buysBefore + 1) << "the buy written again under the lock";
            EXPECT_EQ(queries(), queriesBefore + queriesWritten) << "the query written under the lock";
            EXPECT_FALSE(login->waitingIndicator().isShowing()) << "请稍候... under the lock";
            EXPECT_EQ(window->topModal(), nullptr) << "the lock screen is on top";
            auto* screen = dynamic_cast<LockScreenView*>(nav->topViewController());
            ASSERT_NE(screen, nullptr);
            screen->passwordField().setText("111111");
            screen->clickLogin();
            ASSERT_TRUE(waitFor([] { return !LockScreenView::lockScreanStatus(); }));
            ASSERT_NE(modals.top(), nullptr);
            EXPECT_EQ(modals.top()->message(), TradeSubmitKeeper::kNotSentLocked);
        } else {
            ASSERT_TRUE(waitFor([&] { return modals.top() && modals.top()->message().starts_with(booked); }));
            EXPECT_EQ(buys(), buysBefore + 2) << "refused, then written once more";
        }
        modals.press(0);
        EXPECT_TRUE(testsupport::waitForAnswer([&] { return queries() == queriesBefore + queriesWritten + 1; }))
            << "the query asked again";
        EXPECT_FALSE(login->waitingIndicator().isShowing()) << "请稍候...";

        // The same buy again goes at once: nothing is owed on the order.
        modals.clear();
        buy(page, "002111");
        EXPECT_EQ(modals.question(), "");
        EXPECT_TRUE(waitFor([&] { return modals.top() && modals.top()->message().starts_with(booked); }))
            << (modals.top() ? modals.top()->message() : "");
        ASSERT_TRUE(testsupport::waitForIdle());
        EXPECT_EQ(buys(), buysBefore + (c.lock ? 2 : 3));

        server.faults().clear();
        modals.closeAll();
        page->removeFromSuperview();
        page.reset();
        list->removeFromSuperview();
        list.reset();
        login->tradeViewManagerController()->lockTimeLogoutEvent();
        window->setRootViewController(nullptr);
        nav.reset();
        login.reset();
        modals.clear();
    }
}
