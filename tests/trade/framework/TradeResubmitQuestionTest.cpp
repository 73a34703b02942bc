#include "trade/framework/TradeRequesterFixture.h"

using tradetest::TradeResubmitTest;
using tradetest::OrderPage;

// The question names the earlier order as the customer entered it, when it
// went, what became of it, and where the page's menu shows it; "取消" sends
// nothing and asks again next time, "再次提交" sends it and ends the mark of
// that order alone (another unknown order still asks), and the counter's
// answer keeps it ended.
TEST_F(TradeResubmitTest, ASubmitWhoseOutcomeIsUnknownAsksBeforeTheSameOrderGoesAgain) {
    ASSERT_TRUE(orders->order("600100"));
    net.fail("Order", {ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown});
    ASSERT_EQ(modals.count(), 1u);
    EXPECT_EQ(modals.last()->message(), std::string(ZELErrorTextConnectionLost) + " [4]");
    modals.press(0);
    EXPECT_TRUE(orders->requests().isOutcomeUnknown("Order"));
    lose("002111");

    foundation::RunLoop::main().advance(65); // the question names when it went
    for (const char* answer : {"取消", "再次提交"}) {
        SCOPED_TRACE(answer);
        modals.clear();
        EXPECT_TRUE(orders->order("600100"));
        EXPECT_EQ(net.count("Order"), 2u);
        EXPECT_EQ(modals.question(), tradetest::unknown("网络连接中断") +
                                         "操作类别:买入委托\n证券代码:600100\n买入数量:100\n"
                                         "提交时间:14:30:00" +
                                         tradetest::resubmitClosing("委托查询"));
        ASSERT_TRUE(modals.press(answer));
    }
    EXPECT_EQ(net.count("Order"), 3u);
    EXPECT_TRUE(orders->requests().isOutcomeUnknown("Order")) << "its own mark, until its answer is told";
    ASSERT_TRUE(net.reply("Order", {}));
    EXPECT_FALSE(orders->requests().isOutcomeUnknown("Order"));
    modals.clear();
    ASSERT_TRUE(orders->order("600100")); // known again: goes at once
    EXPECT_EQ(net.count("Order"), 4u);
    EXPECT_EQ(modals.count(), 0u);

    // A time-out (never written) never asks.
    net.fail("Order", {ZELErrorTextTimeout, ZELErrorCodeTimeout});
    modals.closeAll();
    ASSERT_TRUE(orders->order("600100"));
    EXPECT_EQ(net.count("Order"), 5u);
    EXPECT_TRUE(modals.question().empty());
    ASSERT_TRUE(net.reply("Order", {}));
    modals.closeAll();
    EXPECT_TRUE(asks("002111")) << "the other order's question stays";
}

// The mark belongs to the order: another stock goes at once and leaves it in
// place; the same stock asks from whichever page, whatever its quantity, and
// the question names the earlier order as it was entered.
TEST_F(TradeResubmitTest, AnotherOrderOfTheFunctionGoesAtOnceAndLeavesTheMark) {
    ASSERT_TRUE(orders->order("002111"));
    net.fail("Order", {ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown});
    modals.clear();
    ASSERT_TRUE(orders->order("600100"));
    EXPECT_EQ(net.count("Order"), 2u);
    EXPECT_EQ(modals.count(), 0u);
    ASSERT_TRUE(net.reply("Order", {}));
    ASSERT_TRUE(orders->order("002111", "200"));
    EXPECT_EQ(net.count("Order"), 2u);
    EXPECT_TRUE(modals.question().find("\n买入数量:100\n") != std::string::npos) << modals.question();
    ASSERT_TRUE(modals.press("取消"));

    orders->removeFromSuperview();
    orders.reset();
    auto again = std::make_shared<OrderPage>(gfx::Rect{0, 46, 320, 370});
    phone.window->addSubview(again);
    modals.clear();
    ASSERT_TRUE(again->order("002111"));
    EXPECT_EQ(net.count("Order"), 2u);
    EXPECT_TRUE(modals.question().starts_with(
        "上一笔提交的结果未知（网络连接中断）：\n操作类别:买入委托\n证券代码:002111\n"))
        << modals.question();
    ASSERT_TRUE(modals.press("取消"));
}

// A question on show about an earlier submit of the order says what became
// of that one as soon as it is known: "再次提交" answers those words. Once the
// earlier one turns out never to have gone, the question goes, with the
// submit it held, and the customer starts anew.
TEST_F(TradeResubmitTest, TheQuestionOnShowSaysWhatBecameOfTheEarlierSubmit) {
    struct Case {
        const char* name;
        std::function<void()> outcome;
        std::string says; // the question's opening now; "": it went
    };
    const Case cases[] = {
        {"the answer",
         [&] { ASSERT_TRUE(net.reply("Order", {tradetest::recordSet({"ordersno"}, {{"1001"}})})); },
         "上一笔提交已收到答复：委托已提交,委托序号为1001\n操作类别:买入委托\n"},
        {"a refusal", [&] { ASSERT_TRUE(net.replyError("Order", "资金不足")); },
         "上一笔提交已收到答复：资金不足\n操作类别:买入委托\n"},
        {"the line lost",
         [&] {
             ASSERT_TRUE(net.fail("Order", {ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown}));
         },
         tradetest::unknown("网络连接中断") + "操作类别:买入委托\n"},
        {"never written",
         [&] {
             ASSERT_TRUE(net.fail("Order", {ZELErrorTextTimeout, ZELErrorCodeTimeout}));
         },
         ""},
    };
    auto asking = std::make_shared<OrderPage>(gfx::Rect{0, 46, 320, 370});
    phone.window->addSubview(asking);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TradeDataBase::sharedInstance().unknownOutcomes().clear();
        modals.clear();
        const std::size_t sent = net.count("Order");
        ASSERT_TRUE(orders->requests().submit(
            "Order",
            {"操作类别:买入委托\n证券代码:600100", "委托查询",
             trade::numberedAnswer("委托已提交,委托序号为", "ordersno", "委托结果未知")},
            TradeRequestText().functions(500, 6).session().pair("stkcode", "600100").pair("qty", "100"),
            nullptr));
        ASSERT_TRUE(asking->order("600100"));
        ASSERT_TRUE(modals.question().starts_with(tradetest::unknown("尚未收到答复"))) << modals.question();
        const auto question = *modals.top();
        c.outcome();
        if (c.says.empty()) {
            EXPECT_FALSE(question.isShown());
            EXPECT_FALSE(asking->requests().isHeld("Order"));
            EXPECT_EQ(net.count("Order"), sent + 1);
            modals.closeAll();
            continue;
        }
        EXPECT_TRUE(question.message().starts_with(c.says)) << question.message();
        EXPECT_TRUE(question.message().ends_with(tradetest::resubmitClosing("委托查询")))
            << question.message();
        ASSERT_TRUE(question.panel->tapButton(0)); // 再次提交
        EXPECT_EQ(net.count("Order"), sent + 2);
        ASSERT_TRUE(net.reply("Order", {}));
        modals.closeAll();
    }
    // A question whose page goes (a logout takes the menu) goes with it.
    lose();
    modals.clear();
    ASSERT_TRUE(asking->order("600100"));
    ASSERT_FALSE(modals.question().empty());
    const auto question = *modals.top();
    asking->removeFromSuperview();
    asking.reset();
    EXPECT_FALSE(question.isShown());
}

// A question on show while copies of its order are out follows them: a
// refusal of the earlier copy leaves the later one owed, and once the later
// one is booked nothing is owed: the question quotes that answer, with the
// booked copy's own figures and time, never the earlier refusal.
TEST_F(TradeResubmitTest, TheQuestionOnShowQuotesTheAnswerOfTheLastCopy) {
    auto buy = [](const std::string& qty, const std::string& at) {
        return "操作类别:买入委托\n证券代码:600100\n买入数量:" + qty + "\n提交时间:" + at +
               tradetest::resubmitClosing("委托查询");
    };
    ASSERT_TRUE(orders->orderReading("600100", "100"));
    foundation::RunLoop::main().advance(5);
    modals.clear();
    ASSERT_TRUE(orders->orderReading("600100", "200"));
    ASSERT_TRUE(modals.press("再次提交"));
    foundation::RunLoop::main().advance(5);
    modals.clear();
    ASSERT_TRUE(orders->orderReading("600100", "300"));
    ASSERT_EQ(modals.question(), tradetest::unknown("尚未收到答复") + buy("200", "14:30:05"));
    const auto question = *modals.top();

    ASSERT_TRUE(
        net.reply("Order", {tradetest::errorSet("资金不足")}, tradetest::FakeTradeNetwork::Pick::Oldest));
    EXPECT_EQ(question.message(), tradetest::unknown("尚未收到答复") + buy("200", "14:30:05"))
        << "the later copy is still owed";
    ASSERT_TRUE(net.reply("Order", {tradetest::recordSet({"ordersno"}, {{"1002"}})}));
    EXPECT_EQ(question.message(),
              "上一笔提交已收到答复：委托已提交,委托序号为1002\n" + buy("200", "14:30:05"));
    EXPECT_EQ(net.count("Order"), 2u);
}

// The question speaks of the submit whose outcome it asks about: a reply
// without the order's number that comes while the question is up rewords it
// with that submit's own figures and time, never those of the submit the
// question holds, and so it reads after a restart.
TEST_F(TradeResubmitTest, TheQuestionKeepsTheFiguresOfTheSubmitItAsksAbout) {
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    logIn(zhang);
    ASSERT_TRUE(orders->orderReading("002111", "100"));
    foundation::RunLoop::main().advance(5);
    modals.clear();
    ASSERT_TRUE(orders->orderReading("002111", "200"));
    const std::string order = "操作类别:买入委托\n证券代码:002111\n买入数量:100\n提交时间:14:30:00" +
                              tradetest::resubmitClosing("委托查询");
    ASSERT_EQ(modals.question(), tradetest::unknown("尚未收到答复") + order);
    const auto question = *modals.top();
    ASSERT_TRUE(net.reply("Order", {tradetest::recordSet({"ordersno"}, {})}));
    EXPECT_EQ(question.message(), tradetest::unknown("应答中没有处理结果") + order);
    ASSERT_TRUE(question.panel->tapButton(1)); // 取消
    modals.closeAll();

    restart();
    logIn(zhang);
    EXPECT_TRUE(asks("002111"));
    EXPECT_EQ(modals.shown().front().message(), tradetest::unknown("应答中没有处理结果") + order);
    EXPECT_EQ(net.count("Order"), 1u);
}

// A submit that no connection takes does not go: the page says so, and its
// mark ends. Sent again after a question about an earlier one, that earlier
// order's question is back, as it was.
TEST_F(TradeResubmitTest, ASubmitNoConnectionTakesIsToldItWasNotSent) {
    net.setConnected(false);
    EXPECT_FALSE(orders->order("600100"));
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->title(), "错误提示");
    EXPECT_EQ(modals.last()->message(), TradeSubmitKeeper::kNotSentNoConnection);
    EXPECT_TRUE(TradeDataBase::sharedInstance().unknownOutcomes().empty());
    modals.closeAll();

    net.setConnected(true);
    lose();
    net.setConnected(false);
    modals.clear();
    ASSERT_TRUE(orders->order("600100"));
    ASSERT_TRUE(modals.press("再次提交"));
    EXPECT_EQ(modals.last()->message(), TradeSubmitKeeper::kNotSentNoConnection);
    modals.closeAll();
    net.setConnected(true);
    EXPECT_TRUE(asks());
    EXPECT_TRUE(modals.shown().front().message().starts_with(tradetest::unknown("网络连接中断")))
        << modals.shown().front().message();
    EXPECT_EQ(net.count("Order"), 1u);
}

// A submit is never given up as a read: still waiting long after the answer
// wait, it says nothing, its button stays off and its outcome stays owed,
// until the network tells what became of it.
TEST_F(TradeResubmitTest, ASubmitWaitsForTheNetworksOwnVerdict) {
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    orders->addSubview(button);
    ASSERT_TRUE(orders->sendSubmitWithButton(*button, "Order", {"操作类别:买入委托", "委托查询"},
                                             TradeRequestText().functions(500, 6).pair("stkcode", "600100"),
                                             nullptr));
    foundation::RunLoop::main().advance(3 * ZELManager::kGiveUpSeconds);
    EXPECT_EQ(modals.count(), 0u) << modals.last()->message();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(net.isPending("Order"));
    EXPECT_TRUE(orders->requests().isOutcomeUnknown("Order"));
    ASSERT_TRUE(net.fail("Order", {ZELErrorTextNoReply, ZELErrorCodeOutcomeUnknown}));
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_TRUE(modals.last()->message().starts_with(ZELErrorTextNoReply)) << modals.last()->message();
    EXPECT_TRUE(button->isEnabled());
}

// A read never asks, whatever its tries: only a page's submit marks an order.
TEST_F(TradeResubmitTest, AOneTryReadNeverArmsTheQuestion) {
    auto read = [&] {
        return orders->requests().send("TradeReqRule", TradeNetwork::kOneTry,
                                       TradeRequestText().functions(100, 97).session().pair("market", "0"),
                                       nullptr);
    };
    ASSERT_TRUE(read());
    net.fail("TradeReqRule", {ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown});
    ASSERT_TRUE(read());
    net.fail("TradeReqRule", {"后台异常(7)", 101});
    modals.clear();
    ASSERT_TRUE(read());
    EXPECT_EQ(net.count("TradeReqRule"), 3u);
    EXPECT_EQ(modals.count(), 0u);
    EXPECT_FALSE(orders->requests().isOutcomeUnknown("TradeReqRule"));
    EXPECT_TRUE(TradeDataBase::sharedInstance().unknownOutcomes().empty());
}

// The question tells what became of the earlier order: each failure as it
// was, or the server's answer (the counter may still hold the order); and it
// names the page's own entry where the order shows.
TEST_F(TradeResubmitTest, TheQuestionTellsWhatHappenedAndWhereToCheck) {
    const std::pair<ZELError, const char*> cases[] = {
        {{ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown},
         "上一笔提交的结果未知（网络连接中断）：\n"},
        {{ZELErrorTextNoReply, ZELErrorCodeOutcomeUnknown}, "上一笔提交的结果未知（15秒内未收到应答）：\n"},
        {{ZELErrorTextUnreadableReply, ZELErrorCodeOutcomeUnknown},
         "上一笔提交的结果未知（应答无法读取）：\n"},
        {{ZELErrorTextSessionExpiredAgain, ZELErrorCodeOutcomeUnknown},
         "上一笔提交的结果未知（会话再次超时）：\n"},
        {{"委托失败：该证券今日停牌", ZELErrorCodeServer},
         "上一笔提交已收到答复：委托失败：该证券今日停牌\n"},
        {{"后台异常(7)", ZELErrorCodeServer}, "上一笔提交已收到答复：后台异常(7)\n"},
    };
    for (const auto& [failure, said] : cases) {
        SCOPED_TRACE(failure.message);
        for (const char* checkIn : {"银证转账查询", ""}) {
            ASSERT_TRUE(orders->order("600100", "100", checkIn));
            net.fail("Order", failure);
            modals.closeAll();
            modals.clear();
            ASSERT_TRUE(orders->order("600100", "100", checkIn));
            const std::string asked = modals.question();
            EXPECT_TRUE(asked.starts_with(std::string(said) + "操作类别:买入委托\n")) << asked;
            EXPECT_TRUE(asked.ends_with(tradetest::resubmitClosing(checkIn))) << asked;
            ASSERT_TRUE(modals.press("再次提交"));
            ASSERT_TRUE(net.reply("Order", {}));
            modals.closeAll();
        }
    }
}
