#include "trade/framework/TradeRequesterFixture.h"

#include "kit/ZELNetwork.h"
#include "trade/support/DamagedFile.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sys/resource.h>

using tradetest::TradeResubmitTest;
using tradetest::kInSession;

// The marks stay with the account over a logout and a new login in the same
// run, until their trading day ends; another account never sees them, and
// a session that names no account keeps them only until its logout.
TEST_F(TradeResubmitTest, TheMarksStayWithTheAccountUntilTheTradingDayEnds) {
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    const std::string li = "fundid=20028888&orgid=0002&logintype=1&trdpwd=222222&netaddr=mdn:a";
    logIn(zhang);
    lose();
    logIn(
        "fundid=10018888&orgid=0001&logintype=0&trdpwd=654321&netaddr=mdn:b"); // a new password, a new device
    EXPECT_TRUE(asks()) << "the same account after a logout";
    logIn(li);
    EXPECT_FALSE(asks()) << "another account";
    logIn(zhang.substr(0, zhang.find("&logintype")) + "&logintype=1&trdpwd=111111"); // its credit login
    EXPECT_FALSE(asks()) << "another login type of the customer";
    logIn(zhang);
    EXPECT_TRUE(asks());
    foundation::RunLoop::main().advance(10 * 3600); // 00:30 the next day
    EXPECT_FALSE(asks()) << "the next trading day";

    logIn("trdpwd=1&netaddr=mdn:a"); // names no account
    lose();
    EXPECT_TRUE(asks());
    logIn("trdpwd=1&netaddr=mdn:a");
    EXPECT_FALSE(asks()) << "kept only until its logout";
}

// The marks outlive a restart: kept in the home, sealed, holding the order as
// it was entered and no password, read at the account's next login, and
// forgotten with their trading day (the file goes with the last of them).
TEST_F(TradeResubmitTest, TheMarksOutliveARestartUntilTheirTradingDayEnds) {
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=715533&netaddr=mdn:a";
    const std::string path = markFile(zhang);
    logIn(zhang);
    lose();
    const auto sealed = foundation::readFile(path);
    ASSERT_TRUE(sealed);
    const std::string onDisk(sealed->begin(), sealed->end());
    for (const char* hidden : {"600100", "10018888", "715533"})
        EXPECT_EQ(onDisk.find(hidden), std::string::npos) << hidden;
    const auto plain = ZELDecryptLocalData(*sealed);
    ASSERT_TRUE(plain);
    const auto list = foundation::propertyListFromBytes(*plain);
    ASSERT_TRUE(list);
    EXPECT_EQ((*list)["outcomes"].at(0)["what"].stringValue(),
              "操作类别:买入委托\n证券代码:600100\n买入数量:100");
    const std::string opened = list->description();
    for (const char* never : {"715533", "trdpwd", "pwd"})
        EXPECT_EQ(opened.find(never), std::string::npos) << never;

    restart();
    logIn(zhang);
    EXPECT_TRUE(asks());
    EXPECT_TRUE(modals.shown().front().message().find("\n提交时间:14:30:00\n") != std::string::npos)
        << modals.shown().front().message();
    EXPECT_FALSE(asks("002111"));
    restart();
    logIn("fundid=20028888&orgid=0002&logintype=1&trdpwd=222222&netaddr=mdn:a");
    EXPECT_FALSE(asks()) << "another account";

    restart();
    foundation::RunLoop::main().advance(10 * 3600); // 00:30 the next day
    logIn(zhang);
    EXPECT_FALSE(std::filesystem::exists(path)) << "forgotten as the login read it";
    EXPECT_FALSE(asks());
}

// Looking up a mark of the day before forgets the days before today's and
// no more: a mark of today stays, in the run and in the file. Here a submit
// sent at 23:59:50 became unknown after midnight, beside one sent today.
TEST(TradeUnknownOutcomesTest, AMarkOfYesterdayLookedUpLeavesTodaysMarks) {
    testsupport::PhoneWindow phone;
    tradetest::ServerTime serverTime;
    TradeDataBase::sharedInstance().resetForTesting();
    foundation::WallClock::useRunLoop(1796832020); // 00:00:20 in GMT+8
    tradetest::ServerTime::tell(1796832020);
    const std::string account = "logintype=0&orgid=0001&fundid=10018888";
    const std::string path = TradeUnknownOutcomes::pathFor(account);
    ASSERT_FALSE(path.empty());
    const std::string today =
        TradeUnknownOutcomes::orderOf("TC_MFUNCNO=500&TC_SFUNCNO=6&stkcode=600100&bsflag=B");
    const std::string yesterday =
        TradeUnknownOutcomes::orderOf("TC_MFUNCNO=500&TC_SFUNCNO=6&stkcode=002111&bsflag=S");
    const auto now = foundation::Date::now();
    TradeUnknownOutcomes marks(account, path);
    ASSERT_TRUE(marks.add({today,
                           {"操作类别:买入委托", "委托查询"},
                           now.addingTimeInterval(-10),
                           "网络连接中断",
                           false,
                           now.addingTimeInterval(-10)}));
    ASSERT_TRUE(marks.add({yesterday,
                           {"操作类别:卖出委托", "委托查询"},
                           now.addingTimeInterval(-30),
                           "网络连接中断",
                           false,
                           now.addingTimeInterval(-30)}));
    ASSERT_EQ(marks.size(), 2u);

    EXPECT_EQ(marks.find(yesterday), nullptr);
    EXPECT_EQ(marks.size(), 1u);
    EXPECT_NE(marks.find(today), nullptr) << "today's mark still asks";
    TradeUnknownOutcomes restarted(account, path);
    EXPECT_EQ(restarted.size(), 1u);
    EXPECT_NE(restarted.find(today), nullptr) << "and after a restart";
    EXPECT_EQ(restarted.find(yesterday), nullptr);
    foundation::WallClock::useSystem();
    TradeDataBase::sharedInstance().resetForTesting();
}

// An order left unknown asks before it goes again until its trading day is
// over by every clock that dated it: the server's, as the run's log-on
// answer told it and carried forward since, and the phone's at the submit.
// Either may have been wrong then (the phone set a day behind or ahead, the
// run's server clock a day behind after a night the machine slept through);
// the other keeps the entry, and it goes the day after both days are over.
// The phone's clock changed while the app runs changes nothing; a run that
// has heard no server time yet forgets nothing. An entry without the
// server's time (sent before the run heard it, or kept by an earlier
// version) takes the server's day of the first run that reads it with one
// and keeps it. An entry an earlier version kept under the earlier naming of
// orders asks about the order it names, or, when it cannot be read as any,
// before every submit of the account. The question names the submit by the
// phone's time of it, the time the customer saw.
TEST_F(TradeResubmitTest, AnOutcomeLeftUnknownAsksUntilItsDayIsOverAtTheCounter) {
    constexpr double kDay = 24 * 3600;
    // The server's clock runs a little ahead of the phone's (set right).
    constexpr double kServerAhead = 75;
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    const std::string account = "logintype=0&orgid=0001&fundid=10018888";
    // The fixture's buy of 600100 as the stock form named it before.
    const char* kEarlier = "500/6|creditflag=&market=&stkcode=600100|B";
    enum class Asks { No, AboutIt, EarlierUnreadable };
    const struct {
        const char* name;
        // In days from kInSession: the phone's clock at the log-on answer of
        // the submit's run and the server's it told (nothing: none), then the
        // phone's at the submit.
        double phone;
        std::optional<double> server;
        double phoneAtSubmit;
        // Kept by an earlier version under this name, sent at phoneAtSubmit,
        // instead of a submit lost in that run.
        const char* earlier;
        // At the next start: the phone's clock and the server's its log-on
        // answer tells (nothing: no answer yet).
        double phoneLater;
        std::optional<double> serverLater;
        Asks asks;
        // The day, on both clocks, of a start that no longer asks (nothing:
        // asked no more once the server's time is told).
        std::optional<double> forgottenOn;
    } cases[] = {
        {"the phone a day behind at the submit, then right", -1, 0, -1, nullptr, 0, 0, Asks::AboutIt, 1},
        {"the phone a day ahead at the submit, then right", 1, 0, 1, nullptr, 0, 0, Asks::AboutIt, 2},
        {"the phone a day ahead at the submit, then the server's next day", 1, 0, 1, nullptr, 1, 1,
         Asks::AboutIt, 2},
        {"the server's next day, the phone right", 0, 0, 0, nullptr, 1, 1, Asks::No},
        {"the phone set a day behind while the app ran, then right", 0, 0, -1, nullptr, 0, 0, Asks::AboutIt,
         1},
        {"the phone set a day ahead while the app ran, then the server's next day", 0, 0, 1, nullptr, 1, 1,
         Asks::AboutIt, 2},
        {"the run's server clock a day behind, the phone right", 0, -1, 0, nullptr, 0, 0, Asks::AboutIt, 1},
        {"no log-on answer yet on the next day", 0, 0, 0, nullptr, 1, std::nullopt, Asks::AboutIt},
        {"sent before any server time, the phone a day behind, read on the server's same day", -1,
         std::nullopt, -1, nullptr, 0, 0, Asks::AboutIt, 1},
        {"sent before any server time, the phone a day behind, read first on the server's next day", -1,
         std::nullopt, -1, nullptr, 1, 1, Asks::AboutIt, 2},
        {"an entry of the earlier naming, of today", 0, 0, 0, kEarlier, 0, 0, Asks::AboutIt, 1},
        {"an entry of the earlier naming, the phone a day behind", 0, 0, -1, kEarlier, 0, 0, Asks::AboutIt,
         1},
        {"an entry of an earlier naming that cannot be read, of today", 0, 0, 0, "600100", 0, 0,
         Asks::EarlierUnreadable, 1},
        {"an entry of an earlier naming that cannot be read, the phone a day behind", 0, 0, -1, "600100", 0,
         0, Asks::EarlierUnreadable, 1},
    };
    auto at = [&](double days) { return kInSession + days * kDay; };
    auto server = [&](std::optional<double> days) {
        return days ? std::optional<double>(at(*days) + kServerAhead) : std::nullopt;
    };
    // Whether each order asks, and how.
    auto check = [&](Asks asks) {
        const std::size_t sent = net.count("Order");
        for (const char* code : {"600100", "002111"}) {
            SCOPED_TRACE(code);
            const bool asked = this->asks(code);
            const bool named = code == std::string_view("600100");
            EXPECT_EQ(asked, asks == Asks::EarlierUnreadable || (named && asks == Asks::AboutIt));
            if (!asked) continue;
            const std::string question = modals.shown().front().message();
            if (asks == Asks::EarlierUnreadable)
                EXPECT_EQ(question, tradetest::earlierUnreadable("委托查询"));
            else
                EXPECT_NE(question.find("\n提交时间:14:30:00\n"), std::string::npos) << question;
        }
        if (asks == Asks::AboutIt) EXPECT_EQ(net.count("Order"), sent + 1) << "only the other order went";
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TradeDataBase::sharedInstance().resetForTesting();
        foundation::WallClock::useRunLoop(at(c.phone));
        restart(server(c.server));
        if (c.earlier) {
            tradetest::writeMarksFile(account, {tradetest::markEntry(c.earlier, at(c.phoneAtSubmit))});
        } else {
            logIn(zhang);
            foundation::WallClock::useRunLoop(at(c.phoneAtSubmit));
            lose();
        }
        foundation::WallClock::useRunLoop(at(c.phoneLater));
        restart(server(c.serverLater));
        logIn(zhang);
        check(c.asks);
        if (c.asks == Asks::No) continue;
        // While the entry's day lasts at the server, the phone's clock set a
        // day ahead while the app runs changes nothing.
        const bool serverDayOver = c.server && c.serverLater && *c.server < *c.serverLater;
        foundation::WallClock::useRunLoop(at(c.phoneLater + 1));
        if (!serverDayOver) EXPECT_TRUE(asks());
        if (!c.serverLater) {
            tradetest::ServerTime::tell(*server(c.phoneLater));
            EXPECT_FALSE(asks()) << "once the log-on answer tells the server's next day";
        }
        if (!c.forgottenOn) continue;
        SCOPED_TRACE("a later start");
        // Kept over a restart on the day before, with the day it took.
        if (*c.forgottenOn - 1 > c.phoneLater) {
            foundation::WallClock::useRunLoop(at(*c.forgottenOn - 1));
            restart(server(*c.forgottenOn - 1));
            logIn(zhang);
            check(c.asks);
        }
        foundation::WallClock::useRunLoop(at(*c.forgottenOn));
        restart(server(*c.forgottenOn));
        logIn(zhang);
        check(Asks::No);
    }
}

// The run's copy of the counter's clock runs behind the counter by the time
// its log-on answer was on the way, a sleep of the machine then included: a
// buy left unknown just after the counter's midnight, dated by that copy
// alone, would look like one of the day before. An entry is dated by the
// latest counter time at which it may have gone, and asks while that day
// lasts at the counter by the earliest time it may be now, in the run and
// after a restart; on the counter's next day it goes at once.
TEST_F(TradeResubmitTest, AnOutcomeLeftUnknownAsksUntilItsDayIsOverHoweverLateTheLogOnAnswerCame) {
    constexpr double kDay = 24 * 3600;
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    // The counter's midnight after kInSession: 2026-12-11 00:00:00.
    const double midnight = kInSession + 9.5 * 3600;
    const struct {
        const char* name;
        // From midnight, on the counter's clock: when the log-on request
        // went (its answer tells that time), and when the buy went.
        double asked;
        double buy;
        // Seconds the answer was on the way, and of them with the machine
        // asleep.
        double held;
        double slept;
        // How far the phone's clock is behind the counter's until the app
        // starts again.
        double phoneBehind;
        // The same buy later that counter day: in the run, and after a
        // restart with both clocks right.
        bool asks;
        // The server in front of the counter answered the buy with a
        // failure status (else its line was lost: the kit gave up on it,
        // and it is dated again by the latest time then).
        bool answered = false;
    } cases[] = {
        {"a log-on answer held 12 s, the phone 30 s behind", -60, 6, 12, 0, 30, true},
        {"a log-on answer held 3 s, the phone 10 s behind", -60, 2, 3, 0, 10, true},
        {"a night's sleep while the log-on answer was on the way, the phone a day behind", -4 * 3600,
         10 * 3600 + 10, 14 * 3600 + 1, 14 * 3600, kDay, true},
        // Dated by the latest counter time at the buy, not the earliest:
        // 6 minutes before midnight by the latest is within the hold, 6
        // minutes 12 s by the earliest is not.
        {"a log-on answer held 12 s, a buy 6 minutes before midnight answered with a failure", -1000, -360,
         12, 0, 0, true, true},
        // Controls.
        {"the answer not held, the phone 30 s behind", -60, 6, 0, 0, 30, true},
        {"a buy 10 minutes before midnight, the answer held 12 s", -660, -600, 12, 0, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TradeDataBase::sharedInstance().resetForTesting();
        tradetest::SuspendClocks machine;
        auto phoneAt = [&](double counter) { foundation::WallClock::useRunLoop(midnight + counter - c.phoneBehind); };
        phoneAt(c.asked);
        restart(std::nullopt);
        logIn(zhang);
        {
            tradetest::LogonRequest logon;
            foundation::RunLoop::main().advance(c.held - c.slept);
            machine.sleep(c.slept);
            phoneAt(c.asked + c.held); // the phone's clock ran on through the sleep
            logon.answer(midnight + c.asked);
        }
        foundation::RunLoop::main().advance(c.buy - c.asked - c.held);
        if (c.answered) {
            ASSERT_TRUE(orders->order("600100"));
            ASSERT_TRUE(net.fail("Order", {"后台异常(7)", ZELErrorCodeServer}));
            modals.closeAll();
        } else {
            lose();
        }
        // A minute later on the counter's next day.
        foundation::RunLoop::main().advance(std::max(c.buy, 0.0) + 60 - c.buy);
        EXPECT_EQ(asks(), c.asks) << "in the run";
        if (!c.asks) continue;
        foundation::WallClock::useRunLoop(midnight + c.buy + 3600);
        restart(midnight + c.buy + 3600);
        logIn(zhang);
        EXPECT_TRUE(asks()) << "after a restart that day";
        foundation::WallClock::useRunLoop(midnight + kDay + 3600);
        restart(midnight + kDay + 3600);
        logIn(zhang);
        EXPECT_FALSE(asks()) << "on the counter's next day";
    }
}

// The kit may write a submit, and the counter read it, a while after the
// page handed it over: after a session renewal answered late (the copy
// rebuilt for the new session), from the outbox once a new line is up, or
// off a line that stalled; the app may be killed meanwhile. A buy tapped in
// the last seconds of a counter day may so be booked on the next one: its
// entry asks through that day too, in the run and after a new start, and
// is forgotten on the day after. Here each case is the time from the tap to
// the buy's end. A buy tapped minutes before midnight goes at once on the
// counter's next day; one tapped after midnight asks, as always.
TEST_F(TradeResubmitTest, ASubmitTheKitMayWriteAfterTheCountersMidnightAsksThroughItsNextDay) {
    constexpr double kDay = 24 * 3600;
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    const double midnight = kInSession + 9.5 * 3600;
    enum class End { NoRows, LineLost, Killed };
    const struct {
        const char* name;
        // From midnight on the counter's clock (the phone's right).
        double tapped;
        // Seconds from the tap to the end.
        double held;
        End end;
        bool asks;
    } cases[] = {
        {"a renewal answered 9 s late, the rebuilt buy answered without rows", -7, 10, End::NoRows, true},
        {"written from the outbox 15 s late, its line lost", -14, 17, End::LineLost, true},
        {"a line stalled 12 s, then answered without rows", -6, 12, End::NoRows, true},
        {"the app killed 1 s after the rebuilt buy was written", -7, 11, End::Killed, true},
        // Past what the kit may hold it (64.5 s), within what a line may
        // hold it after that (300 s more).
        {"tapped 3 minutes before midnight, answered at once without rows", -180, 0, End::NoRows, true},
        {"tapped 364 s before midnight, answered at once without rows", -364, 0, End::NoRows, true},
        // Controls.
        {"tapped 365 s before midnight, answered at once without rows", -365, 0, End::NoRows, false},
        {"tapped 10 minutes before midnight, its line stalled 12 s", -600, 12, End::NoRows, false},
        {"tapped 6 s after midnight, answered at once without rows", 6, 0, End::NoRows, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TradeDataBase::sharedInstance().resetForTesting();
        foundation::WallClock::useRunLoop(midnight + c.tapped);
        restart(midnight + c.tapped);
        logIn(zhang);
        ASSERT_TRUE(orders->orderReading("600100"));
        foundation::RunLoop::main().advance(c.held);
        if (c.end == End::NoRows) {
            ASSERT_TRUE(net.reply("Order", {}));
        } else if (c.end == End::LineLost) {
            ASSERT_TRUE(net.fail("Order", {ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown}));
        }
        modals.closeAll();
        foundation::RunLoop::main().advance(std::max(c.tapped + c.held, 0.0) + 40 - c.tapped - c.held);
        if (c.end != End::Killed) {
            EXPECT_EQ(asks(), c.asks) << "in the run, 40 s later";
        }
        foundation::WallClock::useRunLoop(midnight + 3600);
        restart(midnight + 3600);
        logIn(zhang);
        EXPECT_EQ(asks(), c.asks) << "after a new start that day";
        if (!c.asks) continue;
        foundation::WallClock::useRunLoop(midnight + kDay + 3600);
        restart(midnight + kDay + 3600);
        logIn(zhang);
        EXPECT_FALSE(asks()) << "on the counter's day after";
    }
}

// The kit waits for a written submit's answer on the loop's clock, which
// stands still while the machine sleeps: a buy written before the counter's
// midnight may be read by a line that moves again after the wake, on the
// counter's next day. When the kit gives up on it, its entry asks through
// the day of the latest counter time it may reach the counter by then, in
// the run and after a new start, and is forgotten on the day after. Without
// a sleep, a buy ten minutes before midnight goes at once after it.
TEST_F(TradeResubmitTest, ASubmitWhoseAnswerWaitSpansASleepPastMidnightAsksOnTheCountersNextDay) {
    constexpr double kDay = 24 * 3600;
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    const double midnight = kInSession + 9.5 * 3600;
    const double tapped = -600;
    const struct {
        const char* name;
        // Seconds the machine slept while the answer was awaited.
        double slept;
        bool asks;
    } cases[] = {
        {"an hour's sleep, given up after the wake", 3600, true},
        {"a sleep of 9 minutes 30 s, given up 13 s before midnight", 570, true},
        // Control.
        {"no sleep", 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TradeDataBase::sharedInstance().resetForTesting();
        tradetest::SuspendClocks machine;
        foundation::WallClock::useRunLoop(midnight + tapped);
        restart(midnight + tapped);
        logIn(zhang);
        ASSERT_TRUE(orders->orderReading("600100"));
        machine.sleep(c.slept);
        // The phone's clock ran on through the sleep.
        foundation::WallClock::useRunLoop(midnight + tapped + c.slept);
        foundation::RunLoop::main().advance(17);
        ASSERT_TRUE(net.fail("Order", {ZELErrorTextNoReply, ZELErrorCodeOutcomeUnknown}));
        modals.closeAll();
        // A minute into the counter's next day.
        const double given = tapped + c.slept + 17;
        foundation::RunLoop::main().advance(std::max(given, 0.0) + 60 - given);
        EXPECT_EQ(asks(), c.asks) << "in the run";
        if (!c.asks) continue;
        foundation::WallClock::useRunLoop(midnight + 3 * 3600);
        restart(midnight + 3 * 3600);
        logIn(zhang);
        EXPECT_TRUE(asks()) << "after a new start that day";
        foundation::WallClock::useRunLoop(midnight + kDay + 3600);
        restart(midnight + kDay + 3600);
        logIn(zhang);
        EXPECT_FALSE(asks()) << "on the counter's day after";
    }
}

// A buy that went while the run's first log-on answer was still on its way
// (a slow one), before the run heard the counter's time, then waited through
// a quarter of an hour of sleep that took the counter past its midnight: the
// kit gives it up at the wake, when it may yet reach the counter on its next
// day. Its entry is dated from the counter's latest time at the wake, not
// from the first hearing before the sleep: after a quit, on a start on the
// counter's next day, the same buy asks. Without the sleep, given up 17 s
// after it went, it goes at once on the next day.
TEST_F(TradeResubmitTest, ABuySentBeforeTheCountersTimeWasHeardAndGivenUpAtAWakePastMidnightAsksOnTheNextDay) {
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    const double midnight = kInSession + 9.5 * 3600;
    // The log-on request goes 10 minutes before the counter's midnight; its
    // answer comes 8 s later, 3 s after the buy went.
    const double asked = -600;
    for (const double slept : {15.0 * 60, 0.0}) {
        SCOPED_TRACE(slept > 0 ? "a sleep of 15 minutes" : "control: no sleep");
        TradeDataBase::sharedInstance().resetForTesting();
        tradetest::SuspendClocks machine;
        foundation::WallClock::useRunLoop(midnight + asked);
        restart(std::nullopt);
        logIn(zhang);
        {
            tradetest::LogonRequest logon;
            foundation::RunLoop::main().advance(5);
            ASSERT_TRUE(orders->orderReading("600100"));
            foundation::RunLoop::main().advance(3);
            logon.answer(midnight + asked);
        }
        ASSERT_TRUE(ZELLogonState::shared().latestWhenFirstHeard) << "heard after the buy went";
        machine.sleep(slept);
        foundation::WallClock::useRunLoop(midnight + asked + 8 + slept); // the phone's clock ran on
        foundation::RunLoop::main().advance(9);
        ASSERT_TRUE(net.fail("Order", {ZELErrorTextNoReply, ZELErrorCodeOutcomeUnknown}));
        modals.closeAll();
        // Quit; the next start on the counter's next day, both clocks right.
        foundation::WallClock::useRunLoop(midnight + 1800);
        restart(midnight + 1800);
        logIn(zhang);
        EXPECT_EQ(asks(), slept > 0) << "the same buy on the counter's next day";
    }
}

// A buy that went before the run heard the counter's time went by the
// latest counter time of that first hearing, whatever the run hears after
// it. Here the first log-on answer was half an hour on its way (the machine
// slept before its request was written), so that its latest counter time is
// already past midnight; a narrower answer then tells a latest time 25
// minutes before midnight. The buy waits through a quarter of an hour of
// sleep, past midnight by the first answer, and is given up at the wake:
// by that answer it may reach the counter on its next day. After a quit,
// on a start on the counter's next day, the same buy asks. Without the
// first answer's long way (control), it goes at once.
TEST_F(TradeResubmitTest, ABuySentBeforeTheCountersTimeWasHeardKeepsTheDayOfThatHearingPastANarrowerAnswer) {
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    const double midnight = kInSession + 9.5 * 3600;
    // From midnight on the counter's clock; the phone's runs with it.
    auto phoneAt = [&](double counter) { foundation::WallClock::useRunLoop(midnight + counter); };
    for (const double sleptFirst : {1800.0, 0.0}) {
        SCOPED_TRACE(sleptFirst > 0 ? "the first log-on answer half an hour on its way"
                                    : "control: the first log-on answer 5 s on its way");
        TradeDataBase::sharedInstance().resetForTesting();
        tradetest::SuspendClocks machine;
        phoneAt(-1500 - sleptFirst);
        restart(std::nullopt);
        logIn(zhang);
        {
            tradetest::LogonRequest logon;
            machine.sleep(sleptFirst);
            phoneAt(-1500);
            foundation::RunLoop::main().advance(2);
            ASSERT_TRUE(orders->orderReading("600100"));
            foundation::RunLoop::main().advance(3);
            logon.answer(midnight - 1496);
        }
        {
            tradetest::LogonRequest logon;
            foundation::RunLoop::main().advance(1);
            logon.answer(midnight - 1495);
        }
        machine.sleep(15 * 60);
        phoneAt(-1494 + 15 * 60);
        foundation::RunLoop::main().advance(9);
        ASSERT_TRUE(net.fail("Order", {ZELErrorTextNoReply, ZELErrorCodeOutcomeUnknown}));
        modals.closeAll();
        // Quit; the next start on the counter's next day, both clocks right.
        phoneAt(1800);
        restart(midnight + 1800);
        logIn(zhang);
        EXPECT_EQ(asks(), sleptFirst > 0) << "the same buy on the counter's next day";
    }
}

// The run's copy of the counter's clock is read at its two ends: an entry
// is forgotten once the counter's next day has begun by the earliest time
// it may be now (by the latest alone it may not have), and a sleep of the
// machine before the log-on request is no time its answer was on the way.
TEST_F(TradeResubmitTest, AnEntryIsForgottenOnceTheCountersEarliestTimeIsOnTheNextDay) {
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    const double midnight = kInSession + 9.5 * 3600;
    const struct {
        const char* name;
        // Seconds the machine slept before the log-on request, and that its
        // answer was on the way; how far the phone's clock runs ahead.
        double sleptBefore;
        double held;
        double phoneAhead;
    } cases[] = {
        {"the log-on answer held 12 s, the phone 30 s ahead", 0, 12, 30},
        {"a night's sleep before the log-on request", 10 * 3600, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TradeDataBase::sharedInstance().resetForTesting();
        tradetest::SuspendClocks machine;
        restart(std::nullopt);
        logIn(zhang);
        machine.sleep(c.sleptBefore);
        // The counter's earliest time from the log-on answer on, from
        // midnight; the phone runs on with it.
        foundation::WallClock::useRunLoop(midnight - 7200 + c.phoneAhead);
        {
            tradetest::LogonRequest logon;
            foundation::RunLoop::main().advance(c.held);
            logon.answer(midnight - 7200);
        }
        ASSERT_TRUE(ZELLogonState::shared().serverClock) << "the answer was read";
        foundation::RunLoop::main().advance(3600);
        lose();
        foundation::RunLoop::main().advance(3590);
        EXPECT_TRUE(asks()) << "10 s before midnight by the earliest time";
        foundation::RunLoop::main().advance(20);
        EXPECT_FALSE(asks()) << "10 s after it";
    }
}

// A submit that went while the run's first log-on answer was on its way,
// before the run heard the counter's time, went by the latest counter time
// of that first hearing: its entry keeps that date whenever it is kept
// again, answered or settled, never another submit's of the order, nor the
// time a later log-on answer tells. Here it went a quarter of an hour before the
// counter's midnight and its outcome was kept again after it: its day is
// over once the next start hears the counter's time.
TEST_F(TradeResubmitTest, ASubmitSentBeforeTheRunHeardTheCountersTimeKeepsTheDayOfItsFirstHearing) {
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    const double midnight = kInSession + 9.5 * 3600;
    // The server in front of the counter answers it with a failure status:
    // its outcome is still unknown, but the answer says it went no later.
    // (One given up unanswered may have been on its way until then: it is
    // dated when it is given up.)
    const ZELError failure{"后台异常(7)", ZELErrorCodeServer};
    // The same buy again: the first one's counter day is over, so it goes
    // at once.
    auto copy = [&] {
        modals.clear();
        const std::size_t sent = net.count("Order");
        ASSERT_TRUE(orders->order("600100"));
        EXPECT_EQ(modals.question(), "");
        EXPECT_EQ(net.count("Order"), sent + 1);
    };
    const struct {
        const char* name;
        std::function<void()> afterMidnight;
        // A log-on answer after midnight tells the counter's time again
        // before the entry is dated.
        bool answeredAgain = false;
    } cases[] = {
        {"a failure status", [&] { ASSERT_TRUE(net.fail("Order", failure)); }},
        {"a failure status after a later log-on answer", [&] { ASSERT_TRUE(net.fail("Order", failure)); },
         true},
        {"a copy refused, then a failure status",
         [&] {
             copy();
             ASSERT_TRUE(net.replyError("Order", "资金不足"));
             ASSERT_TRUE(net.fail("Order", failure));
         }},
        {"a copy booked while it waits: kept for the next start",
         [&] {
             copy();
             ASSERT_TRUE(net.reply("Order", {}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TradeDataBase::sharedInstance().resetForTesting();
        foundation::WallClock::useRunLoop(midnight - 900);
        restart(std::nullopt);
        logIn(zhang);
        {
            tradetest::LogonRequest logon;
            foundation::RunLoop::main().advance(5);
            ASSERT_TRUE(orders->order("600100"));
            foundation::RunLoop::main().advance(5);
            logon.answer(midnight - 900);
        }
        foundation::RunLoop::main().advance(910);
        if (c.answeredAgain) {
            tradetest::LogonRequest logon;
            foundation::RunLoop::main().advance(5);
            logon.answer(midnight + 20);
        }
        c.afterMidnight();
        modals.closeAll();
        foundation::WallClock::useRunLoop(midnight + 600);
        restart(midnight + 600);
        logIn(zhang);
        EXPECT_FALSE(asks()) << "its counter day is over";
    }
}

// A submit that went before the run heard the counter's time is dated by
// the latest counter time of that first hearing with the same hold as any
// other: what the kit and a line may hold it. Heard 3 minutes before the
// counter's midnight, its entry asks through the counter's next day, in the
// run and after a new start, and is forgotten on the day after.
TEST_F(TradeResubmitTest, ASubmitSentBeforeTheRunHeardTheCountersTimeIsHeldAsLongAsAnyOther) {
    constexpr double kDay = 24 * 3600;
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    const double midnight = kInSession + 9.5 * 3600;
    foundation::WallClock::useRunLoop(midnight - 185);
    restart(std::nullopt);
    logIn(zhang);
    {
        tradetest::LogonRequest logon;
        ASSERT_TRUE(orders->order("600100"));
        foundation::RunLoop::main().advance(5);
        logon.answer(midnight - 180);
    }
    ASSERT_TRUE(net.fail("Order", {ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown}));
    modals.closeAll();
    foundation::RunLoop::main().advance(240);
    EXPECT_TRUE(asks()) << "in the run, a minute into the counter's next day";
    foundation::WallClock::useRunLoop(midnight + 3600);
    restart(midnight + 3600);
    logIn(zhang);
    EXPECT_TRUE(asks()) << "after a new start that day";
    foundation::WallClock::useRunLoop(midnight + kDay + 3600);
    restart(midnight + kDay + 3600);
    logIn(zhang);
    EXPECT_FALSE(asks()) << "on the counter's day after";
}

// An entry an earlier version kept holds the server's time by a copy of the
// counter's clock that may have run behind (a day, after a night the machine
// slept through): it is dated afresh by the first run that reads it with the
// counter's time, and asks while that day lasts.
TEST_F(TradeResubmitTest, AnEntryOfAnEarlierVersionIsDatedByTheRunThatReadsIt) {
    constexpr double kDay = 24 * 3600;
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    const std::string account = "logintype=0&orgid=0001&fundid=10018888";
    // The fixture's buy of 600100.
    const std::string order =
        TradeUnknownOutcomes::orderOf("TC_MFUNCNO=500&TC_SFUNCNO=6&" + zhang + "&stkcode=600100&qty=100");
    restart(kInSession);
    tradetest::writeMarksFile(account, {tradetest::markEntry(order, kInSession - kDay, kInSession - kDay + 60)});
    logIn(zhang);
    EXPECT_TRUE(asks()) << "read on the counter's day of its run";
    restart(kInSession + 3600);
    logIn(zhang);
    EXPECT_TRUE(asks()) << "kept with the date it took";
    foundation::WallClock::useRunLoop(kInSession + kDay);
    restart(kInSession + kDay);
    logIn(zhang);
    EXPECT_FALSE(asks()) << "the next day";
}

// The previous version dated an entry by the latest counter time at which
// its submit was handed over, without what the kit and the line may hold it
// after that: the first reading adds that, once, and the entry asks as long
// as one of this version. Here a buy handed over 5 s before the counter's
// midnight may have been booked after it: its entry asks on the counter's
// next day, and again after a second reading, which widens nothing more.
// An entry this version wrote keeps its date.
TEST_F(TradeResubmitTest, AnEntryOfThePreviousVersionAsksAsLongAsOneOfThisVersion) {
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    const std::string account = "logintype=0&orgid=0001&fundid=10018888";
    const std::string order =
        TradeUnknownOutcomes::orderOf("TC_MFUNCNO=500&TC_SFUNCNO=6&" + zhang + "&stkcode=600100&qty=100");
    const double midnight = kInSession + 9.5 * 3600;
    const double handedOver = midnight - 5;
    // The date of the file's one entry, and whether it is marked as holding
    // the hold.
    auto kept = [&]() -> std::pair<double, bool> {
        const auto sealed = foundation::readFile(TradeUnknownOutcomes::pathFor(account));
        const auto plain = sealed ? ZELDecryptLocalData(*sealed) : std::nullopt;
        const auto list = plain ? foundation::propertyListFromBytes(*plain) : std::nullopt;
        if (!list || !(*list)["outcomes"].isArray() || (*list)["outcomes"].arrayPtr()->size() != 1)
            return {0, false};
        const auto& entry = (*list)["outcomes"].at(0);
        const auto* marked = entry.find("datedWithHold");
        EXPECT_EQ(entry["serverSentAt"].asDate(), entry["serverLatestSentAt"].asDate())
            << "what earlier versions read";
        return {entry["serverLatestSentAt"].asDate().value_or(0), marked && marked->boolValue()};
    };
    const struct {
        const char* name;
        bool previous;
    } cases[] = {{"the previous version's", true}, {"this version's", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TradeDataBase::sharedInstance().resetForTesting();
        foundation::WallClock::useRunLoop(handedOver);
        restart(handedOver);
        double date = 0;
        if (c.previous) {
            auto entry = tradetest::markEntry(order, handedOver, handedOver);
            entry["serverLatestSentAt"] = foundation::Value::date(handedOver);
            tradetest::writeMarksFile(account, {entry});
            date =
                handedOver + ZELNetwork::longestRequestHold() + TradeUnknownOutcomes::kLineHoldsBytesSeconds;
        } else {
            logIn(zhang);
            lose();
            date = kept().first;
            EXPECT_TRUE(kept().second);
            EXPECT_GT(date, midnight);
        }
        for (double after : {180.0, 240.0}) {
            foundation::WallClock::useRunLoop(midnight + after);
            restart(midnight + after);
            logIn(zhang);
            EXPECT_TRUE(asks()) << "on the counter's next day, " << after << " s past its midnight";
            const auto [read, marked] = kept();
            EXPECT_NEAR(read, date, 1e-3);
            EXPECT_TRUE(marked);
        }
    }
}

// A marks file that is there but cannot be read stops no login and is never
// written over while it cannot be read: no submit goes meanwhile, since its
// mark cannot be kept, and the customer is told why. Once the file can be
// read again its marks count, at the next login or the next submit.
TEST_F(TradeResubmitTest, AMarksFileThatCannotBeReadIsNeverWrittenOverAndNoSubmitGoesMeanwhile) {
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    const std::string path = markFile(zhang);
    logIn(zhang);
    lose();
    restart();
    const auto before = foundation::readFile(path);
    const std::size_t sent = net.count("Order");
    {
        testsupport::UnopenableFile unopenable(path);
        if (!unopenable.holds()) GTEST_SKIP() << "the file opens whatever its mode";
        logIn(zhang);
        for (const char* code : {"600100", "002111"}) {
            SCOPED_TRACE(code);
            modals.clear();
            EXPECT_FALSE(orders->order(code)) << "its mark cannot be kept";
            ASSERT_NE(modals.last(), nullptr);
            EXPECT_EQ(modals.last()->message(), TradeSubmitKeeper::notSentUnkept("没有读写权限"));
            modals.closeAll();
        }
        EXPECT_EQ(net.count("Order"), sent);
    }
    EXPECT_EQ(foundation::readFile(path), before) << "left as it was";
    EXPECT_TRUE(asks()) << "read as the order was looked up";
    EXPECT_FALSE(asks("002111")) << "a later try goes";
    restart();
    logIn(zhang);
    EXPECT_TRUE(asks()) << "read at the next login";
}

// A marks file that does not open (a bit flipped, cut short, empty, other
// bytes, larger than any of ours) is never taken for none: it is kept aside,
// never deleted nor written over, and every submit of the account asks
// first, saying that the earlier outcomes on this device cannot be read and
// where to check; "取消" sends nothing, and a restart before the customer
// goes on asks again. "继续提交" sends the submit once (its mark kept first,
// in a fresh file); from then on the account's marks start afresh, in this
// run and the next, and the damaged file stays aside.
TEST_F(TradeResubmitTest, AMarksFileThatDoesNotOpenIsKeptAsideAndEverySubmitAsksUntilTheCustomerGoesOn) {
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    auto damages = tradetest::fileDamages();
    damages.push_back({"larger than any file of ours", [](const foundation::Bytes&) {
                           return foundation::Bytes(TradeUnknownOutcomes::kMaxReadBytes + 1, 0x5a);
                       }});
    constexpr std::size_t kAnySize = 2 * TradeUnknownOutcomes::kMaxReadBytes;
    for (const auto& damage : damages) {
        SCOPED_TRACE(damage.name);
        TradeDataBase::sharedInstance().resetForTesting();
        restart();
        const std::string path = markFile(zhang);
        const std::string aside = path + ".unreadable";
        logIn(zhang);
        lose();
        const auto kept = foundation::readFile(path);
        ASSERT_TRUE(kept);
        const foundation::Bytes damaged = damage.apply(*kept);
        restart();
        ASSERT_TRUE(foundation::writeFileAtomically(path, damaged));
        logIn(zhang);

        const std::size_t sent = net.count("Order");
        for (const char* code : {"002111", "600100"}) {
            SCOPED_TRACE(code);
            modals.clear();
            EXPECT_TRUE(orders->order(code));
            EXPECT_EQ(modals.question(), tradetest::earlierUnreadable("委托查询"));
            ASSERT_TRUE(modals.press("取消"));
        }
        EXPECT_EQ(net.count("Order"), sent) << "nothing went";
        EXPECT_FALSE(std::filesystem::exists(path)) << "nothing written over it";
        EXPECT_EQ(foundation::readFile(aside, kAnySize), damaged) << "kept aside";

        restart(); // before the customer went on
        logIn(zhang);
        modals.clear();
        EXPECT_TRUE(orders->order("002111"));
        EXPECT_EQ(modals.question(), tradetest::earlierUnreadable("委托查询")) << "asked again";
        ASSERT_TRUE(modals.press("继续提交"));
        EXPECT_EQ(net.count("Order"), sent + 1);
        EXPECT_TRUE(std::filesystem::exists(path)) << "its mark kept first";
        net.reply("Order", {});
        modals.closeAll();
        EXPECT_FALSE(std::filesystem::exists(aside));
        EXPECT_EQ(foundation::readFile(aside + "-1", kAnySize), damaged) << "still kept aside";

        EXPECT_FALSE(asks("600100"));
        lose("002111");
        restart();
        logIn(zhang);
        EXPECT_FALSE(asks("600100")) << "after a restart";
        modals.clear();
        EXPECT_TRUE(orders->order("002111"));
        EXPECT_TRUE(modals.question().starts_with(tradetest::unknown("网络连接中断"))) << modals.question();
        ASSERT_TRUE(modals.press("取消"));
        EXPECT_EQ(net.count("Order"), sent + 4);
    }
}

// A marks file that does not open while an earlier one still waits aside is
// kept beside it under a number: neither is written over, and going on
// numbers the waiting one too.
TEST_F(TradeResubmitTest, ASecondMarksFileThatDoesNotOpenIsKeptBesideTheFirst) {
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    const std::string path = markFile(zhang);
    const std::string aside = path + ".unreadable";
    const foundation::Bytes first(40, 0x5a), second(48, 0x3c);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(foundation::writeFileAtomically(path, first));
    restart();
    logIn(zhang);
    EXPECT_TRUE(asks());
    restart();
    ASSERT_TRUE(foundation::writeFileAtomically(path, second));
    logIn(zhang);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(foundation::readFile(aside), first);
    EXPECT_EQ(foundation::readFile(aside + "-1"), second);

    modals.clear();
    EXPECT_TRUE(orders->order("600100"));
    ASSERT_TRUE(modals.press("继续提交"));
    net.reply("Order", {});
    modals.closeAll();
    EXPECT_EQ(foundation::readFile(aside + "-1"), second);
    EXPECT_EQ(foundation::readFile(aside + "-2"), first);
    EXPECT_FALSE(std::filesystem::exists(aside));
    EXPECT_FALSE(asks("002111"));
    EXPECT_EQ(net.count("Order"), 2u);
}

// A marks file that does not open where every name beside it is taken (the
// one waiting aside and all the numbered ones) stays in place as it is, out
// of reach: the customer may go on, but no mark can be kept, so nothing goes
// and the customer is told why. Once a name is free it is kept aside there
// and the account's submits go again.
TEST_F(TradeResubmitTest, AMarksFileThatDoesNotOpenAndCannotBeKeptAsideIsLeftAsItIs) {
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    const std::string path = markFile(zhang);
    const std::string aside = path + ".unreadable";
    const foundation::Bytes damaged(40, 0x5a);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(aside) << "taken";
    for (int n = 1; n <= 100; ++n)
        std::ofstream(aside + "-" + std::to_string(n)) << "taken";
    ASSERT_TRUE(foundation::writeFileAtomically(path, damaged));
    restart();
    logIn(zhang);
    for (const char* code : {"600100", "002111"}) {
        SCOPED_TRACE(code);
        modals.clear();
        EXPECT_TRUE(orders->order(code));
        EXPECT_EQ(modals.question(), tradetest::earlierUnreadable("委托查询"));
        ASSERT_TRUE(modals.press("继续提交"));
        EXPECT_EQ(net.count("Order"), 0u) << "nothing went";
        EXPECT_EQ(foundation::readFile(path), damaged) << "left byte for byte";
        ASSERT_NE(modals.last(), nullptr);
        EXPECT_EQ(modals.last()->message(), TradeSubmitKeeper::notSentUnkept("没有读写权限"));
        modals.closeAll();
    }

    std::filesystem::remove(aside + "-100");
    modals.clear();
    EXPECT_TRUE(orders->order("600100"));
    EXPECT_EQ(modals.question(), tradetest::earlierUnreadable("委托查询"));
    ASSERT_TRUE(modals.press("继续提交"));
    EXPECT_EQ(net.count("Order"), 1u);
    EXPECT_EQ(foundation::readFile(aside + "-100"), damaged) << "kept aside once a name was free";
    net.reply("Order", {});
    modals.closeAll();
}

namespace {

// The size no file of the process may grow past while it lives: a write
// stops part-way, as on a full disk (it fails; no signal).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

} // namespace

// A change of the marks file that fails part-way as it is written leaves the
// file as it was and nothing of the new one beside it: the submit whose
// mark it was does not go, and the customer is told why.
TEST_F(TradeResubmitTest, AMarksFileWriteThatFailsPartWayLeavesTheFileAsItWas) {
    const std::string zhang = "fundid=10018888&orgid=0001&logintype=0&trdpwd=111111&netaddr=mdn:a";
    const std::string path = markFile(zhang);
    logIn(zhang);
    lose();
    const auto before = foundation::readFile(path);
    ASSERT_TRUE(before);
    {
        FileSizeLimit limit(before->size() + 16); // two marks take more
        modals.clear();
        EXPECT_FALSE(orders->order("002111"));
    }
    ASSERT_NE(modals.last(), nullptr);
    EXPECT_EQ(modals.last()->message(), TradeSubmitKeeper::notSentUnkept("写入失败"));
    modals.closeAll();
    EXPECT_EQ(net.count("Order"), 1u);
    EXPECT_EQ(foundation::readFile(path), before);
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(path).parent_path()))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{std::filesystem::path(path).filename().string()});
    EXPECT_TRUE(asks());
    EXPECT_FALSE(asks("002111"));
}

// A submit held for the question is remembered by when it went, not when it
// was tapped: held at 23:59:20 GMT+8 and sent again at 00:00:20, its second
// loss belongs to the new day, and the next submit still asks.
TEST_F(TradeResubmitTest, AHeldSubmitIsRememberedByWhenItWent) {
    foundation::WallClock::useRunLoop(kInSession + 34140); // 23:59:00
    tradetest::ServerTime::tell(kInSession + 34140);
    lose();
    foundation::RunLoop::main().advance(20);
    modals.clear();
    ASSERT_TRUE(orders->order("600100"));
    ASSERT_FALSE(modals.question().empty());
    foundation::RunLoop::main().advance(60); // the customer answers at 00:00:20
    ASSERT_TRUE(modals.press("再次提交"));
    EXPECT_EQ(net.count("Order"), 2u);
    net.fail("Order", {ZELErrorTextNoReply, ZELErrorCodeOutcomeUnknown});
    modals.closeAll();
    modals.clear();
    ASSERT_TRUE(orders->order("600100"));
    EXPECT_EQ(net.count("Order"), 2u) << "a third goes only when the customer says so";
    EXPECT_TRUE(modals.question().find("\n提交时间:00:00:20\n") != std::string::npos) << modals.question();
    ASSERT_TRUE(modals.press("取消"));
}

// The marks file read again as a new start reads it. An entry's trading day
// is over once the server's today is a later day than the day of the latest
// server time at which its submit may have gone, and the phone's today a
// later day than the phone's day of it; one of an earlier version (without
// that time, whatever server time it holds) takes the server's day of the
// first start that reads it with one, and keeps it; nothing is over while
// the run has heard no server time.
// An entry that does not read whole (a field of another type, or missing)
// makes the file one that does not open: it is kept aside and the account's
// submits ask first.
TEST(TradeUnknownOutcomesTest,
     AMarksFileForgetsAnEntryOnceItsDayIsOverAtTheCounterAndOpensOnlyWhenEveryEntryReads) {
    testsupport::PhoneWindow phone;
    tradetest::ServerTime serverTime;
    constexpr double kDay = 24 * 3600;
    const double now = 1796884200; // 14:30 in GMT+8
    const std::string account = "logintype=0&orgid=0001&fundid=10018888";
    const std::string order =
        TradeUnknownOutcomes::orderOf("TC_MFUNCNO=500&TC_SFUNCNO=6&stkcode=600100&bsflag=B");
    using foundation::Value;
    auto changed = [&](const char* name, Value value) {
        Value e = tradetest::markEntry(order, now - 60);
        e[name] = std::move(value);
        return e;
    };
    Value missing = tradetest::markEntry(order, now - 60);
    missing.dictionaryPtr()->erase("answered");
    // As this version writes an entry.
    auto latest = [&](double sentAt, double serverLatestSentAt) {
        Value e = tradetest::markEntry(order, sentAt, serverLatestSentAt);
        e["serverLatestSentAt"] = Value::date(serverLatestSentAt);
        return e;
    };
    // A new start on the phone's day and the server's (days from now's;
    // nothing: no log-on answer yet), and whether the order asks then.
    struct Start {
        int phone;
        std::optional<int> server;
        bool asks;
    };
    const struct {
        const char* name;
        Value entry;
        bool keptAside;
        std::vector<Start> starts;
    } cases[] = {
        {"an entry of an earlier version, of yesterday",
         tradetest::markEntry(order, now - kDay),
         false,
         {{0, std::nullopt, true}, {0, -1, true}, {-1, 0, true}, {0, 0, false}}},
        {"an entry of an earlier version, of today",
         tradetest::markEntry(order, now - 60),
         false,
         {{0, 0, true}, {1, 0, true}, {0, 1, true}, {1, 1, false}}},
        {"an entry of an earlier version, of tomorrow (the phone ran ahead)",
         tradetest::markEntry(order, now + kDay),
         false,
         {{0, 0, true}, {1, 1, true}, {2, 2, false}}},
        {"an entry of today at the server, of yesterday by the phone",
         tradetest::markEntry(order, now - kDay, now - 60),
         false,
         {{0, 0, true}, {-1, 0, true}, {2, std::nullopt, true}, {0, 1, false}}},
        {"an entry of an earlier version, of yesterday, read first on the server's next day",
         tradetest::markEntry(order, now - kDay),
         false,
         {{1, 1, true}, {2, 1, true}, {2, 2, false}}},
        {"an entry of today at the server, of tomorrow by the phone",
         tradetest::markEntry(order, now + kDay, now - 60),
         false,
         {{0, 0, true}, {1, 0, true}, {1, 1, true}, {2, 2, false}}},
        // This version's: the latest counter time at which it may have gone.
        {"an entry of yesterday at the counter and by the phone", latest(now - kDay, now - kDay), false,
         {{0, 0, false}}},
        {"an entry of today at the counter, of yesterday by the phone", latest(now - kDay, now - 60), false,
         {{-1, -1, true}, {0, 0, true}, {0, 1, false}}},
        {"an entry of an earlier version, its server time yesterday", tradetest::markEntry(order, now - kDay, now - kDay),
         false, {{0, 0, true}, {1, 1, false}}},
        {"sentAt a text", changed("sentAt", "2026-12-15 14:29:00"), true, {}},
        {"serverSentAt a text", changed("serverSentAt", "2026-12-15 14:29:00"), true, {}},
        {"serverLatestSentAt a text", changed("serverLatestSentAt", "2026-12-15 14:29:00"), true, {}},
        {"takenAs a text", changed("takenAs", "2:500/6|stkcode=600100"), true, {}},
        {"an entry with an answer beside it, of today",
         changed("beside", Value::dictionary({{"what", "买入数量:999900"},
                                              {"sentAt", Value::date(now - 50)},
                                              {"happened", "可用资金不足"}})),
         false,
         {{0, 0, true}, {1, 1, false}}},
        {"beside a text", changed("beside", "可用资金不足"), true, {}},
        {"beside without its time",
         changed("beside", Value::dictionary({{"what", "买入数量:999900"}, {"happened", "可用资金不足"}})), true,
         {}},
        {"order a number", changed("order", Value(std::int64_t{600100})), true, {}},
        {"a field missing", missing, true, {}},
        {"an entry that is no dictionary", Value("an entry"), true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TradeDataBase::sharedInstance().resetForTesting();
        foundation::WallClock::useRunLoop(now);
        tradetest::ServerTime::tell(now);
        const std::string path = TradeUnknownOutcomes::pathFor(account);
        ASSERT_FALSE(path.empty());
        const foundation::Bytes sealed = tradetest::writeMarksFile(account, {c.entry});

        if (c.keptAside) {
            TradeUnknownOutcomes read(account, path);
            EXPECT_TRUE(read.isEarlierUnreadable());
            EXPECT_FALSE(std::filesystem::exists(path)) << "never written over";
            EXPECT_EQ(foundation::readFile(path + ".unreadable"), sealed) << "kept aside";
            EXPECT_TRUE(TradeUnknownOutcomes(account, path).isEarlierUnreadable())
                << "and so at the next start";
            continue;
        }
        for (const Start& start : c.starts) {
            SCOPED_TRACE(testing::Message() << "phone " << start.phone << ", server "
                                            << (start.server ? std::to_string(*start.server) : "none"));
            foundation::WallClock::useRunLoop(now + start.phone * kDay);
            if (start.server)
                tradetest::ServerTime::tell(now + *start.server * kDay);
            else
                tradetest::ServerTime::forget();
            TradeUnknownOutcomes read(account, path);
            EXPECT_FALSE(read.isEarlierUnreadable());
            EXPECT_EQ(read.find(order) != nullptr, start.asks);
            EXPECT_EQ(std::filesystem::exists(path), start.asks) << "forgotten with its day";
        }
    }
    foundation::WallClock::useSystem();
    TradeDataBase::sharedInstance().resetForTesting();
}
