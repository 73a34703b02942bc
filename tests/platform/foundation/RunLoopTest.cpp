#include "foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using foundation::RunLoop;

TEST(RunLoop, VirtualClockFiresInDueOrderThenSchedulingOrder) {
    auto& loop = RunLoop::main();
    std::vector<std::string> fired;
    loop.schedule(2.0, [&] { fired.push_back("b@2"); });
    loop.schedule(1.0, [&] { fired.push_back("a@1"); });
    loop.schedule(2.0, [&] { fired.push_back("c@2"); });
    loop.schedule(5.0, [&] { fired.push_back("late"); });

    loop.advance(1.999);
    EXPECT_EQ(fired, (std::vector<std::string>{"a@1"}));
    loop.advance(0.001);
    EXPECT_EQ(fired, (std::vector<std::string>{"a@1", "b@2", "c@2"}));
}

TEST(RunLoop, TimerScheduledFromTimerSeesItsOwnDueTime) {
    auto& loop = RunLoop::main();
    const double start = loop.now();
    std::vector<double> times;
    loop.schedule(1.0, [&] {
        times.push_back(loop.now() - start);
        loop.schedule(1.0, [&] { times.push_back(loop.now() - start); });
    });
    loop.advance(10);
    ASSERT_EQ(times.size(), 2u);
    EXPECT_DOUBLE_EQ(times[0], 1.0);
    EXPECT_DOUBLE_EQ(times[1], 2.0);
    EXPECT_DOUBLE_EQ(loop.now() - start, 10.0);
}

TEST(RunLoop, CancelledTimerNeverFires) {
    auto& loop = RunLoop::main();
    bool fired = false;
    auto id = loop.schedule(1.0, [&] { fired = true; });
    EXPECT_TRUE(loop.isScheduled(id));
    loop.cancel(id);
    EXPECT_FALSE(loop.isScheduled(id));
    loop.advance(2);
    EXPECT_FALSE(fired);
}

TEST(RunLoop, PostFromAnotherThreadRunsOnTheLoop) {
    auto& loop = RunLoop::main();
    bool ranOnLoop = false;
    std::thread worker([&] { loop.post([&] { ranOnLoop = loop.isLoopThread(); }); });
    worker.join();
    EXPECT_TRUE(loop.runUntil([&] { return ranOnLoop; }, 5.0));
}

TEST(RunLoop, RealClockTimersFireWhileRunning) {
    RunLoop loop; // a private loop on the real clock
    bool fired = false;
    loop.schedule(0.01, [&] { fired = true; });
    EXPECT_TRUE(loop.runUntil([&] { return fired; }, 5.0));
}

// Regression: a tick of 0.1 s scheduled from an odd start time drifted a
// rounding error past the time a test advanced to, so the fifteenth tick of
// a loading screen fired in one run and not in the next.
TEST(RunLoop, TicksSummedFromDecimalIntervalsFireAtTheTargetTime) {
    auto& loop = RunLoop::main();
    for (double offset : {0.0, 0.123, 0.7, 3.3}) {
        loop.advance(offset);
        int ticks = 0;
        std::function<void()> tick = [&] {
            ++ticks;
            loop.schedule(0.1, tick);
        };
        loop.schedule(0.1, tick);
        loop.advance(1.5);
        EXPECT_EQ(ticks, 15) << "after an offset of " << offset;
        loop.reset();
    }
}

// The clock that counts the machine's sleep moves on by the time the
// boot-time clock gains on the monotonic one (a suspend), on the real clock
// and on the virtual one alike; the loop's own clock and its timers stand
// still through it.
TEST(RunLoop, TheClockCountingSleepMovesOnByTheTimeTheMachineSlept) {
    auto& loop = RunLoop::main();
    for (const bool virtualClock : {true, false}) {
        SCOPED_TRACE(virtualClock ? "virtual clock" : "real clock");
        loop.setVirtualClock(virtualClock);
        RunLoop::SuspendClocks readings{5000, 4000}; // slept 1000 s before
        loop.setSuspendClocksForTesting([&readings] { return readings; });
        bool fired = false;
        loop.schedule(60, [&] { fired = true; });
        const double before = loop.now(), countingBefore = loop.nowCountingSleep();
        readings.boottime += 14 * 3600; // a night asleep
        EXPECT_NEAR(loop.nowCountingSleep() - countingBefore, 14 * 3600, 1);
        EXPECT_NEAR(loop.now() - before, 0, 1);
        EXPECT_FALSE(fired);
        readings.boottime += 30; // awake: both clocks run
        readings.monotonic += 30;
        EXPECT_NEAR(loop.nowCountingSleep() - countingBefore, 14 * 3600, 1);
        loop.setSuspendClocksForTesting(nullptr);
        loop.reset();
    }
    loop.setVirtualClock(true);
}

// A wake of the machine is told once, at the start of the first turn of the
// loop after the sleep, before that turn's posted work and timers; a turn
// without a sleep tells nothing, and a watcher that stopped hears no more.
TEST(RunLoop, AWakeIsToldAtTheFirstTurnAfterASleepBeforeAnythingElse) {
    auto& loop = RunLoop::main();
    for (const bool virtualClock : {true, false}) {
        SCOPED_TRACE(virtualClock ? "virtual clock" : "real clock");
        loop.setVirtualClock(virtualClock);
        RunLoop::SuspendClocks readings{5000, 4000};
        loop.setSuspendClocksForTesting([&readings] { return readings; });
        loop.poll(); // what earlier tests left of the clocks is seen
        std::vector<std::string> seen;
        const auto watch = loop.watchWakes([&] { seen.push_back("wake"); });
        auto turn = [&] {
            seen.clear();
            loop.post([&] { seen.push_back("posted"); });
            loop.schedule(0, [&] { seen.push_back("timer"); });
            loop.poll();
            return seen;
        };
        EXPECT_EQ(turn(), (std::vector<std::string>{"posted", "timer"})) << "no sleep";
        readings.boottime += 15 * 60;
        EXPECT_EQ(turn(), (std::vector<std::string>{"wake", "posted", "timer"})) << "after a sleep";
        EXPECT_EQ(turn(), (std::vector<std::string>{"posted", "timer"})) << "the next turn";
        loop.unwatchWakes(watch);
        readings.boottime += 15 * 60;
        EXPECT_EQ(turn(), (std::vector<std::string>{"posted", "timer"})) << "no longer watched";
        loop.setSuspendClocksForTesting(nullptr);
        loop.reset();
    }
    loop.setVirtualClock(true);
}

// The loop run as the app runs it (run(), its handlers dispatched by the
// system's queue rather than by poll()): after a sleep, the wake is told
// before the call posted meanwhile (a socket's posted disconnect, an HTTP
// completion) and before the timer that falls due.
TEST(RunLoop, RunningForRealAWakeIsToldBeforeThePostedCallAndTheTimer) {
    RunLoop loop; // a private loop on the real clock
    RunLoop::SuspendClocks readings{5000, 4000};
    loop.setSuspendClocksForTesting([&readings] { return readings; });
    std::vector<std::string> seen;
    loop.watchWakes([&] { seen.push_back("wake"); });
    readings.boottime += 15 * 60; // asleep, with a call posted and a timer due
    loop.post([&] { seen.push_back("posted"); });
    loop.schedule(0, [&] {
        seen.push_back("timer");
        loop.stop();
    });
    const auto guard = loop.schedule(5, [&] { loop.stop(); }); // never hangs
    loop.run();
    loop.cancel(guard);
    EXPECT_EQ(seen, (std::vector<std::string>{"wake", "posted", "timer"}));
}
