#include "trade/framework/TradeRequesterFixture.h"

using tradetest::TradeResubmitTest;
using tradetest::OrderPage;

// A submit is marked before it goes, and the mark ends only once its outcome
// has been told. Its page going (replaced by another) withdraws nothing: the
// answer, or the failure, comes and is told over whatever is on show, and
// until then the same order from another page asks first.
TEST_F(TradeResubmitTest, ASubmitWhosePageGoesIsToldAndMarkedUntilThen) {
    struct Case {
        const char* name;
        std::function<void()> outcome;
        const char* told;
        bool marked; // after it was told
    };
    const Case cases[] = {
        {"an answer",
         [&] { ASSERT_TRUE(net.reply("Order", {tradetest::recordSet({"ordersno"}, {{"1001"}})})); },
         "委托已提交,委托序号为1001", false},
        {"an answer that does not say",
         [&] { ASSERT_TRUE(net.reply("Order", {tradetest::recordSet({"ordersno"}, {})})); }, "委托结果未知",
         true},
        {"a refusal", [&] { ASSERT_TRUE(net.replyError("Order", "资金不足")); }, "资金不足", false},
        {"no reply", [&] { ASSERT_TRUE(net.fail("Order", {ZELErrorTextNoReply, ZELErrorCodeOutcomeUnknown})); },
         ZELErrorTextNoReply, true},
        {"never written", [&] { ASSERT_TRUE(net.fail("Order", {ZELErrorTextTimeout, ZELErrorCodeTimeout})); },
         ZELErrorTextTimeout, false},
    };
    // The mark is in the account's file as the network takes the request:
    // a process that dies as it is written leaves it.
    const std::string file = TradeUnknownOutcomes::pathFor(TradeDataBase::sharedInstance().outcomeAccount());
    std::size_t markedOnDisk = 0;
    net.onTake = [&](const std::string&) {
        markedOnDisk = TradeUnknownOutcomes(TradeDataBase::sharedInstance().outcomeAccount(), file).size();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TradeDataBase::sharedInstance().unknownOutcomes().clear();
        modals.clear();
        markedOnDisk = 0;
        const std::size_t sent = net.count("Order");
        ASSERT_TRUE(orders->requests().submit(
            "Order",
            {"操作类别:买入委托\n证券代码:600100", "委托查询",
             trade::numberedAnswer("委托已提交,委托序号为", "ordersno", "委托结果未知")},
            TradeRequestText().functions(500, 6).session().pair("stkcode", "600100").pair("qty", "100"), nullptr));
        EXPECT_EQ(markedOnDisk, 1u) << "marked before it went";
        // Another page takes its place.
        orders->removeFromSuperview();
        orders = std::make_shared<OrderPage>(gfx::Rect{0, 46, 320, 370});
        phone.window->addSubview(orders);
        EXPECT_TRUE(net.isPending("Order")) << "not withdrawn";
        // The same order from the other page asks first.
        modals.clear();
        ASSERT_TRUE(orders->order("600100"));
        EXPECT_TRUE(modals.question().starts_with(tradetest::unknown("尚未收到答复"))) << modals.question();
        ASSERT_TRUE(modals.press("取消"));
        modals.clear();
        c.outcome();
        ASSERT_NE(modals.last(), nullptr);
        EXPECT_NE(modals.last()->message().find(c.told), std::string::npos) << modals.last()->message();
        EXPECT_EQ(net.count("Order"), sent + 1);
        EXPECT_EQ(!TradeDataBase::sharedInstance().unknownOutcomes().empty(), c.marked);
        modals.closeAll();
        EXPECT_EQ(asks(), c.marked);
    }
}

// A late outcome belongs to the account that sent the submit: whatever comes
// after its session is over (a logout, or another account's login; its page
// gone or still there) shows nothing to whoever is on now, and is filed
// under the sender's account, never under the one logged in: the sender's
// question, once it logs in again, says what happened, in the words it would
// have been told.
TEST_F(TradeResubmitTest, ALateOutcomeBelongsToTheAccountThatSentItsSubmit) {
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    const std::string li = "fundid=20028888&orgid=0002&logintype=1&trdpwd=222222&netaddr=mdn:a";
    struct Case {
        const char* name;
        bool pageGoes;
        std::function<void()> outcome;
        std::string asked;      // the start of Zhang's question afterwards
        bool loggedOut = false; // nobody logged in after him
    };
    const Case cases[] = {
        {"no reply", false,
         [&] {
             ASSERT_TRUE(net.fail("Order", {ZELErrorTextNoReply, ZELErrorCodeOutcomeUnknown}));
         },
         tradetest::unknown("15秒内未收到应答")},
        {"an answer that does not say, its page gone", true,
         [&] { ASSERT_TRUE(net.reply("Order", {tradetest::recordSet({"ordersno"}, {})})); },
         tradetest::unknown("应答中没有处理结果")},
        {"a failure status", false,
         [&] {
             ASSERT_TRUE(net.fail("Order", {"后台异常(7)", ZELErrorCodeServer}));
         },
         "上一笔提交已收到答复：后台异常(7)\n"},
        {"an answer, its page gone", true,
         [&] { ASSERT_TRUE(net.reply("Order", {tradetest::recordSet({"ordersno"}, {{"1001"}})})); },
         "上一笔提交已收到答复：委托已提交,委托序号为1001\n"},
        {"an answer, its page still there", false,
         [&] { ASSERT_TRUE(net.reply("Order", {tradetest::recordSet({"ordersno"}, {{"1002"}})})); },
         "上一笔提交已收到答复：委托已提交,委托序号为1002\n"},
        {"an answer after a logout", true,
         [&] { ASSERT_TRUE(net.reply("Order", {tradetest::recordSet({"ordersno"}, {{"1003"}})})); },
         "上一笔提交已收到答复：委托已提交,委托序号为1003\n", true},
        {"a refusal", false, [&] { ASSERT_TRUE(net.replyError("Order", "资金不足")); },
         "上一笔提交已收到答复：资金不足\n"},
        {"never written, its wait over", false,
         [&] {
             ASSERT_TRUE(net.fail("Order", {ZELErrorTextTimeout, ZELErrorCodeTimeout}));
         },
         "上一笔提交已收到答复：请求超时 [3]\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logIn(zhang);
        TradeDataBase::sharedInstance().unknownOutcomes().clear();
        ASSERT_TRUE(orders->requests().submit(
            "Order",
            {"操作类别:买入委托\n证券代码:600100", "委托查询",
             trade::numberedAnswer("委托已提交,委托序号为", "ordersno", "委托结果未知")},
            TradeRequestText().functions(500, 6).session().pair("stkcode", "600100").pair("qty", "100"), nullptr));
        if (c.pageGoes) { // the keeper tells its outcome
            orders->removeFromSuperview();
            orders = std::make_shared<OrderPage>(gfx::Rect{0, 46, 320, 370});
            phone.window->addSubview(orders);
        }
        if (c.loggedOut)
            TradeDataBase::sharedInstance().clearDataBase();
        else
            logIn(li);
        modals.clear();
        c.outcome();
        foundation::RunLoop::main().poll();
        EXPECT_EQ(modals.last(), nullptr) << modals.last()->message();
        if (!c.loggedOut) {
            EXPECT_FALSE(asks()) << "the account logged in when the outcome came";
        }
        logIn(zhang);
        modals.clear();
        EXPECT_TRUE(asks()) << "the account that sent it";
        EXPECT_TRUE(modals.shown().front().message().starts_with(c.asked))
            << modals.shown().front().message();
    }
}

// An outcome rewords only the question of the account that sent it, also
// about an order named alike (a text without account fields): 张明's late
// answer leaves 李华's question about her own unknown order as it was.
TEST_F(TradeResubmitTest, AnOutcomeRewordsOnlyItsOwnAccountsQuestion) {
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    const std::string li = "fundid=20028888&orgid=0002&logintype=1&trdpwd=222222&netaddr=mdn:a";
    auto buy = [&] {
        return orders->requests().submit(
            "Order",
            {"操作类别:买入委托\n证券代码:600100", "委托查询",
             trade::numberedAnswer("委托已提交,委托序号为", "ordersno", "委托结果未知")},
            TradeRequestText().functions(500, 6).pair("stkcode", "600100").pair("qty", "100"), nullptr);
    };
    logIn(li);
    ASSERT_TRUE(buy());
    ASSERT_TRUE(net.fail("Order", {ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown}));
    modals.closeAll();
    logIn(zhang);
    ASSERT_TRUE(buy()); // waits for its answer
    logIn(li);
    modals.clear();
    ASSERT_TRUE(buy());
    const std::string asked = modals.question();
    ASSERT_TRUE(asked.starts_with(tradetest::unknown("网络连接中断"))) << asked;
    const auto question = *modals.top();
    const std::size_t shown = modals.count();
    ASSERT_TRUE(net.reply("Order", {tradetest::recordSet({"ordersno"}, {{"1001"}})}));
    EXPECT_EQ(modals.count(), shown) << "nothing of 张明's account shows";
    EXPECT_TRUE(question.isShown());
    EXPECT_EQ(question.message(), asked);
    ASSERT_TRUE(question.panel->tapButton(1));
    EXPECT_EQ(net.count("Order"), 2u);
}

// What an answer changes in a session (the new password in the session
// string) changes only the session that sent it, and only while that login
// is on, whether its page is still there or not: a later login keeps its
// own, even the same account's. The answer is told all the same while the
// account is logged in; once its session is over, nothing of it shows.
TEST_F(TradeResubmitTest, AnAnswerChangesOnlyTheSessionThatSentIt) {
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    const std::string li = "fundid=20028888&orgid=0002&logintype=1&trdpwd=222222&netaddr=mdn:a";
    struct Case {
        const char* name;
        bool pageGoes;
        std::function<void()> between;
        std::string told; // "": nothing shown
        bool changed;     // the session took the new password
    };
    const Case cases[] = {
        {"the same login, its page gone", true, [] {}, "交易密码修改成功。", true},
        {"the same login, its page still there", false, [] {}, "交易密码修改成功。", true},
        {"after a logout", true, [] { TradeDataBase::sharedInstance().clearDataBase(); }, "", false},
        {"after another account's login", true, [&] { logIn(li); }, "", false},
        {"after another account's login, its page still there", false, [&] { logIn(li); }, "", false},
        {"after the same account logged in again", true,
         [&] { logIn("fundid=10018888&orgid=0001&logintype=0&trdpwd=654321&netaddr=mdn:b"); },
         "交易密码修改成功。", false},
        // A new password of the same login, or an unlock, is no new login.
        {"after its own login's password changed", false,
         [] { TradeDataBase::sharedInstance().erStringReplaceNewPwd("222222"); }, "交易密码修改成功。", true},
        {"after the lock screen was unlocked", false,
         [&] {
             auto screen = std::make_shared<LockScreenView>();
             screen->view();
             screen->passwordField().setText("111111");
             screen->clickLogin();
             ASSERT_TRUE(net.reply(LockScreenView::kUnlockKey, {tradetest::recordSet({"ER_Int"}, {{"1"}})}));
         },
         "交易密码修改成功。", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logIn(zhang);
        TradeDataBase::sharedInstance().unknownOutcomes().clear(); // an answer kept by the row before
        modals.clear();
        TradeSubmitNote note{"操作类别:修改交易密码", "", trade::fixedAnswer("交易密码修改成功。")};
        note.apply = [](const ZELTCRS::List&) {
            TradeDataBase::sharedInstance().erStringReplaceNewPwd("abc123");
        };
        OrderPage* sender = orders.get();
        ASSERT_TRUE(orders->requests().submit(
            "Pwd", std::move(note), TradeRequestText().functions(500, 12).session().pair("newpwd", "abc123"),
            [sender](const ZELTCRS::List&) {
                sender->showAlertMsg(TradeAlerts::kTipTitle, "交易密码修改成功。", std::string());
            }));
        if (c.pageGoes) {
            orders->removeFromSuperview();
            orders = std::make_shared<OrderPage>(gfx::Rect{0, 46, 320, 370});
            phone.window->addSubview(orders);
        }
        c.between();
        const auto before = TradeDataBase::sharedInstance().erString();
        ASSERT_TRUE(net.reply("Pwd", {tradetest::recordSet({"info"}, {{"ok"}})}));
        if (c.told.empty()) {
            EXPECT_EQ(modals.last(), nullptr) << modals.last()->message();
        } else {
            ASSERT_NE(modals.last(), nullptr);
            EXPECT_EQ(modals.last()->message(), c.told);
        }
        modals.closeAll();
        if (c.changed) {
            EXPECT_EQ(TradeDataBase::sharedInstance().erString(),
                      "fundid=10018888&orgid=0001&logintype=0&trdpwd=abc123&netaddr=mdn:a");
        } else {
            EXPECT_EQ(TradeDataBase::sharedInstance().erString(), before);
        }
    }
}
