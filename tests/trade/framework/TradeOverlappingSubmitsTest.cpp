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
// ("再次提交") that never leave the queue (the kit's time-out) drop out of it,
// each alone: the order's mark becomes what its other submits are by then,
// the earlier one's outcome as it was or as its answer told it meanwhile, a
// later copy's as it comes, never what stood when a copy was taken.
TEST_F(TradeResubmitTest, ACopyThatNeverLeftGivesTheOrderBackToTheSubmitsThatWent) {
    const ZELError timedOut{ZELErrorTextTimeout, ZELErrorCodeTimeout};
    const ZELError lineLost{ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown};
    auto sendAgain = [&](const std::string& qty = "100") {
        modals.clear();
        ASSERT_TRUE(orders->order("600100", qty));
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
         tradetest::unknown("网络连接中断") +
             "操作类别:买入委托\n证券代码:600100\n买入数量:100\n提交时间:14:30:00\n"},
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
         tradetest::unknown("尚未收到答复") +
             "操作类别:买入委托\n证券代码:600100\n买入数量:100\n提交时间:14:30:00\n"},
        {"the earlier one unsent while its copy is out, then the copy's line lost",
         [&] {
             ASSERT_TRUE(orders->order("600100"));
             foundation::RunLoop::main().advance(5);
             sendAgain("200");
             ASSERT_TRUE(net.fail("Order", timedOut, tradetest::FakeTradeNetwork::Pick::Oldest));
             modals.closeAll();
             ASSERT_TRUE(net.fail("Order", lineLost));
         },
         tradetest::unknown("网络连接中断") +
             "操作类别:买入委托\n证券代码:600100\n买入数量:200\n提交时间:14:30:05\n"},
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

// An order's mark follows what is true of each of its submits now. A submit's
// unknown outcome stands until its own answer, or until a copy sent again
// ("再次提交") is booked; a refused or failed copy settles nothing, and a
// submit still waiting when its copy was booked is owed again once it is
// told unknown. A copy left unknown outlives the earlier submit's answer.
// The question names the latest submit still owed whose outcome is least
// known (no answer before a failure status), with its own figures and time;
// on the page and with the page gone alike.
TEST_F(TradeResubmitTest, AnUnknownOutcomeStandsUntilItsOwnAnswerOrABookedCopy) {
    using Pick = tradetest::FakeTradeNetwork::Pick;
    const ZELError lineLost{ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown};
    const ZELError noReply{ZELErrorTextNoReply, ZELErrorCodeOutcomeUnknown};
    const auto booked = tradetest::recordSet({"ordersno"}, {{"1001"}});
    const auto withoutRows = tradetest::recordSet({"ordersno"}, {});
    // The buy of 600100 goes again after the question, in this quantity.
    auto sendAgain = [&](const std::string& qty, bool reading) {
        modals.clear();
        ASSERT_TRUE(reading ? orders->orderReading("600100", qty) : orders->order("600100", qty));
        ASSERT_FALSE(modals.question().empty());
        ASSERT_TRUE(modals.press("再次提交"));
    };
    auto buy = [](const std::string& qty, const std::string& at) {
        return "操作类别:买入委托\n证券代码:600100\n买入数量:" + qty + "\n提交时间:" + at + "\n";
    };
    struct Case {
        const char* name;
        // leave: the page goes, from where the row calls it on.
        std::function<void(const std::function<void()>& leave)> steps;
        std::string says; // the start of the question at the end ("": it goes at once)
    };
    const Case cases[] = {
        {"a copy refused after an unknown outcome",
         [&](const auto& leave) {
             lose();
             foundation::RunLoop::main().advance(5);
             sendAgain("999900", false);
             leave();
             ASSERT_TRUE(net.replyError("Order", "可用资金不足"));
         },
         tradetest::unknown("网络连接中断") + buy("100", "14:30:00")},
        {"a copy failing with a status after an unknown outcome",
         [&](const auto& leave) {
             lose();
             foundation::RunLoop::main().advance(5);
             sendAgain("200", false);
             leave();
             ASSERT_TRUE(net.fail("Order", {"后台异常(7)", ZELErrorCodeServer}));
         },
         tradetest::unknown("网络连接中断") + buy("100", "14:30:00")},
        {"a copy booked after an unknown outcome", [&](const auto& leave) {
             lose();
             foundation::RunLoop::main().advance(5);
             sendAgain("100", false);
             leave();
             ASSERT_TRUE(net.reply("Order", {booked}));
         },
         ""},
        {"the earlier submit told unknown after its copy was booked",
         [&](const auto& leave) {
             ASSERT_TRUE(orders->order("600100"));
             foundation::RunLoop::main().advance(5);
             sendAgain("100", false);
             leave();
             ASSERT_TRUE(net.reply("Order", {booked}));
             modals.closeAll();
             ASSERT_TRUE(net.fail("Order", noReply, Pick::Oldest));
         },
         tradetest::unknown("15秒内未收到应答") + buy("100", "14:30:00")},
        {"a copy's line lost, then the earlier submit booked",
         [&](const auto& leave) {
             ASSERT_TRUE(orders->order("600100"));
             foundation::RunLoop::main().advance(5);
             sendAgain("100", false);
             leave();
             ASSERT_TRUE(net.fail("Order", lineLost));
             modals.closeAll();
             ASSERT_TRUE(net.reply("Order", {booked}, Pick::Oldest));
         },
         tradetest::unknown("网络连接中断") + buy("100", "14:30:05")},
        {"a copy's line lost while the earlier submit still waits",
         [&](const auto& leave) {
             ASSERT_TRUE(orders->order("600100"));
             foundation::RunLoop::main().advance(5);
             sendAgain("100", false);
             leave();
             ASSERT_TRUE(net.fail("Order", lineLost));
         },
         tradetest::unknown("网络连接中断") + buy("100", "14:30:05")},
        {"a copy's reply unreadable, then the earlier submit booked",
         [&](const auto& leave) {
             ASSERT_TRUE(orders->orderReading("600100"));
             foundation::RunLoop::main().advance(5);
             sendAgain("100", true);
             leave();
             ASSERT_TRUE(net.reply("Order", {withoutRows}));
             modals.closeAll();
             ASSERT_TRUE(net.reply("Order", {booked}, Pick::Oldest));
         },
         tradetest::unknown("应答中没有处理结果") + buy("100", "14:30:05")},
    };
    for (const auto& c : cases) {
        for (const bool gone : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (gone ? ", the page gone" : ", on the page"));
            foundation::WallClock::useRunLoop(kInSession);
            TradeDataBase::sharedInstance().resetForTesting();
            restart();
            logIn("fundid=1&trdpwd=9");
            net.clear();
            c.steps([&] {
                if (!gone) return;
                orders->removeFromSuperview();
                orders = std::make_shared<tradetest::OrderPage>(gfx::Rect{0, 46, 320, 370});
                phone.window->addSubview(orders);
            });
            modals.closeAll();
            const std::size_t sent = net.count("Order");
            EXPECT_EQ(asks(), !c.says.empty());
            if (!c.says.empty()) {
                EXPECT_TRUE(modals.shown().front().message().starts_with(c.says))
                    << modals.shown().front().message();
            }
            EXPECT_EQ(net.count("Order"), sent + (c.says.empty() ? 1 : 0)) << "nothing went unasked";
            while (net.fail("Order", noReply))
                modals.closeAll();
        }
    }
}

// A submit settled while it still waits (its copy was booked) owes nothing
// in this run until it is told unknown. Should the app end before its
// answer, the next start asks about it, as it waited; once its own outcome
// is told (booked, refused, or it never left), the marks file keeps nothing
// of the order and no later start asks.
TEST_F(TradeResubmitTest, ASubmitSettledWhileItWaitsIsAskedAboutAfterARestartOnlyUntilItsOwnOutcome) {
    using Pick = tradetest::FakeTradeNetwork::Pick;
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=715533&netaddr=mdn:a";
    const struct {
        const char* name;
        // The first submit's own outcome, once its copy was booked (none:
        // the app ends first).
        std::function<void(tradetest::FakeTradeNetwork&)> firstOutcome;
    } cases[] = {
        {"the first booked",
         [](auto& net) {
             ASSERT_TRUE(net.reply("Order", {tradetest::recordSet({"ordersno"}, {{"1001"}})}, Pick::Oldest));
         }},
        {"the first refused",
         [](auto& net) {
             ASSERT_TRUE(net.reply("Order", {tradetest::errorSet("可用资金不足")}, Pick::Oldest));
         }},
        {"the first never left",
         [](auto& net) {
             ASSERT_TRUE(net.fail("Order", {ZELErrorTextTimeout, ZELErrorCodeTimeout}, Pick::Oldest));
         }},
        {"the app ends before the first's answer", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        foundation::WallClock::useRunLoop(kInSession);
        TradeDataBase::sharedInstance().resetForTesting();
        restart();
        logIn(zhang);
        net.clear();
        ASSERT_TRUE(orders->order("600100"));
        foundation::RunLoop::main().advance(5);
        modals.clear();
        ASSERT_TRUE(orders->order("600100"));
        ASSERT_TRUE(modals.press("再次提交"));
        ASSERT_TRUE(net.reply("Order", {tradetest::recordSet({"ordersno"}, {{"1002"}})}));
        modals.closeAll();
        EXPECT_FALSE(asks()) << "the copy booked ends the question";
        if (c.firstOutcome) {
            c.firstOutcome(net);
            modals.closeAll();
        }

        const std::string account = TradeDataBase::sharedInstance().outcomeAccount();
        restart();
        // The marks file as the next start reads it.
        TradeUnknownOutcomes kept(account, TradeUnknownOutcomes::pathFor(account));
        logIn(zhang);
        if (c.firstOutcome) {
            EXPECT_TRUE(kept.empty()) << "nothing of the order stays in the file";
            EXPECT_FALSE(asks());
            continue;
        }
        EXPECT_EQ(kept.size(), 1u);
        EXPECT_TRUE(asks());
        EXPECT_TRUE(modals.shown().front().message().starts_with(
            tradetest::unknown("尚未收到答复") +
            "操作类别:买入委托\n证券代码:600100\n买入数量:100\n提交时间:14:30:00\n"))
            << modals.shown().front().message();
        while (net.fail("Order", {ZELErrorTextTimeout, ZELErrorCodeTimeout}))
            modals.closeAll();
    }
}
