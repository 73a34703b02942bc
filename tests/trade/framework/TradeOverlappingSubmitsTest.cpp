#include "trade/framework/TradeRequesterFixture.h"

using tradetest::TradeResubmitTest;
using tradetest::kInSession;

// Two submits of one page overlap: a buy of 600100 waits for its answer
// while the question about an earlier buy of 002111 holds the page's next
// submit. Whatever becomes of the waiting one acts on it alone: the question
// still speaks of 002111 as it went, "取消" leaves every mark as it was, and
// then each order asks before it goes again exactly when its own outcome is
// unknown.
TEST_F(TradeResubmitTest, OverlappingSubmitsOfAPageEachKeepTheirOwnOutcome) {
    struct Case {
        const char* name;
        std::function<void()> outcome; // of the waiting buy
        std::string says;              // its question afterwards ("": it goes at once)
    };
    const Case cases[] = {
        {"the answer",
         [&] { ASSERT_TRUE(net.reply("Order", {tradetest::recordSet({"ordersno"}, {{"1001"}})})); }, ""},
        {"a refusal", [&] { ASSERT_TRUE(net.replyError("Order", "资金不足")); }, ""},
        {"a reply without rows", [&] { ASSERT_TRUE(net.reply("Order", {tradetest::recordSet({"ordersno"}, {})})); },
         tradetest::unknown("应答中没有处理结果")},
        {"no reply", [&] { ASSERT_TRUE(net.fail("Order", {ZELErrorTextNoReply, ZELErrorCodeOutcomeUnknown})); },
         tradetest::unknown("15秒内未收到应答")},
        {"the line lost",
         [&] { ASSERT_TRUE(net.fail("Order", {ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown})); },
         tradetest::unknown("网络连接中断")},
    };
    const std::string first = tradetest::unknown("网络连接中断") +
                              "操作类别:买入委托\n证券代码:002111\n买入数量:100\n提交时间:14:30:00" +
                              tradetest::resubmitClosing("委托查询");
    for (const auto& c : cases) {
        for (const char* answer : {"取消", "再次提交"}) {
            SCOPED_TRACE(std::string(c.name) + ", " + answer);
            foundation::WallClock::useRunLoop(kInSession);
            TradeDataBase::sharedInstance().resetForTesting();
            restart();
            logIn("fundid=1&trdpwd=9");
            net.clear();
            lose("002111");
            foundation::RunLoop::main().advance(5);
            ASSERT_TRUE(orders->orderReading("600100"));
            foundation::RunLoop::main().advance(5);
            modals.clear();
            ASSERT_TRUE(orders->orderReading("002111", "200"));
            ASSERT_EQ(modals.question(), first);
            const auto question = *modals.top();
            c.outcome();
            fprintf(stderr, "DBG %s|%s|%zu\n", c.name, question.message().c_str(), modals.count());
            EXPECT_EQ(question.message(), first) << "the question speaks of its own order";
            const bool again = std::string(answer) == "再次提交";
            ASSERT_TRUE(question.panel->tapButton(again ? 0 : 1));
            modals.closeAll();
            if (again) {
                ASSERT_TRUE(net.reply("Order", {tradetest::recordSet({"ordersno"}, {{"1002"}})}));
            }
            modals.closeAll();
            EXPECT_EQ(net.count("Order"), again ? 3u : 2u);

            EXPECT_EQ(asks("600100"), !c.says.empty()) << "the buy that waited";
            if (!c.says.empty()) {
                EXPECT_EQ(modals.shown().front().message(),
                          c.says + "操作类别:买入委托\n证券代码:600100\n买入数量:100\n提交时间:14:30:05" +
                              tradetest::resubmitClosing("委托查询"));
            }
            EXPECT_EQ(asks("002111"), !again) << "the buy the question was about";
            if (!again) {
                EXPECT_EQ(modals.shown().front().message(), first);
            }
        }
    }
}

// The mark stands for the submits of the order that went. Copies sent again
// ("再次提交") that never leave the queue (the kit's time-out) drop out of it:
// the order's mark becomes what its other submits are by then, the earlier
// one's outcome as it was or as its answer told it meanwhile, never what
// stood when a copy was taken.
TEST_F(TradeResubmitTest, ACopyThatNeverLeftGivesTheOrderBackToTheSubmitsThatWent) {
    const ZELError timedOut{ZELErrorTextTimeout, ZELErrorCodeTimeout};
    auto sendAgain = [&] {
        modals.clear();
        ASSERT_TRUE(orders->order("600100"));
        ASSERT_TRUE(modals.press("再次提交"));
        foundation::RunLoop::main().advance(5);
    };
    struct Case {
        const char* name;
        std::function<void()> steps;
        std::string says; // the question at the end ("": the order goes at once)
    };
    const Case cases[] = {
        {"two copies after a lost line, both unsent",
         [&] {
             lose();
             foundation::RunLoop::main().advance(5);
             sendAgain();
             sendAgain();
             ASSERT_TRUE(net.fail("Order", timedOut, tradetest::FakeTradeNetwork::Pick::Oldest));
             ASSERT_TRUE(net.fail("Order", timedOut));
         },
         tradetest::unknown("网络连接中断") + "操作类别:买入委托\n证券代码:600100\n买入数量:100\n提交时间:14:30:00\n"},
        {"a copy unsent behind an answer to the earlier one",
         [&] {
             ASSERT_TRUE(orders->order("600100"));
             foundation::RunLoop::main().advance(5);
             sendAgain();
             ASSERT_TRUE(net.reply("Order", {}, tradetest::FakeTradeNetwork::Pick::Oldest));
             modals.closeAll();
             ASSERT_TRUE(net.fail("Order", timedOut));
         },
         ""},
        {"a copy unsent while the earlier one still waits",
         [&] {
             ASSERT_TRUE(orders->order("600100"));
             foundation::RunLoop::main().advance(5);
             sendAgain();
             ASSERT_TRUE(net.fail("Order", timedOut));
         },
         tradetest::unknown("尚未收到答复") + "操作类别:买入委托\n证券代码:600100\n买入数量:100\n提交时间:14:30:00\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        foundation::WallClock::useRunLoop(kInSession);
        TradeDataBase::sharedInstance().resetForTesting();
        restart();
        logIn("fundid=1&trdpwd=9");
        net.clear();
        c.steps();
        modals.closeAll();
        EXPECT_EQ(asks(), !c.says.empty());
        if (!c.says.empty()) {
            EXPECT_TRUE(modals.shown().front().message().starts_with(c.says))
                << modals.shown().front().message();
        }
        while (net.fail("Order", {ZELErrorTextNoReply, ZELErrorCodeOutcomeUnknown}))
            modals.closeAll();
    }
}
