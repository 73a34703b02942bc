/*
 * Runs timers and delayed calls on the shared main loop, whose clock moves only when a test calls
 * advance, so nothing waits for real time. Callbacks run inside advance, and the checks after it
 * see their effects. They capture locals by reference, so no call may stay scheduled past the end
 * of its test.
 */
#include "foundation/Timer.h"
#include "foundation/DelayedCall.h"
#include "foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <cmath>

using foundation::RunLoop;
using foundation::Timer;

TEST(Timer, RepeatingTimerFiresOnItsGridUntilInvalidated) {
    auto& loop = RunLoop::main();
    const double start = loop.now();
    std::vector<double> times;
    // Watches the timer's lifetime without extending it.
    std::weak_ptr<Timer> weak;
    {
        auto timer = Timer::scheduled(1.5, true, [&](Timer& t) {
            // Rounding to milliseconds removes floating-point error, so the times can be compared
            // exactly.
            times.push_back(std::round((loop.now() - start) * 1000) / 1000);
            // Stopping at the third tick leaves 6.0, 7.5 and 9.0 unfired, though the advance runs
            // on to 10.
            if (times.size() == 3) t.invalidate();
        });
        weak = timer;
    } // the loop keeps a scheduled timer alive
    loop.advance(10);
    EXPECT_EQ(times, (std::vector<double>{1.5, 3.0, 4.5}));
    EXPECT_TRUE(weak.expired()); // released once invalidated
}

TEST(Timer, OneShotTimerFiresOnceAndIsReleased) {
    auto& loop = RunLoop::main();
    int fired = 0;
    // The returned pointer is dropped at once, so from here only the loop's hold keeps the timer
    // alive.
    std::weak_ptr<Timer> weak = Timer::scheduled(2, false, [&](Timer& t) {
        ++fired;
        EXPECT_TRUE(t.isValid());
    });
    loop.advance(1.9);
    EXPECT_EQ(fired, 0);
    ASSERT_FALSE(weak.expired());
    EXPECT_DOUBLE_EQ(weak.lock()->interval(), 2);
    // This reaches 6.9, where a repeating timer would also have fired at 4 and 6.
    loop.advance(5);
    EXPECT_EQ(fired, 1);
    EXPECT_TRUE(weak.expired());
}

TEST(Timer, InvalidateBeforeDueAndManualFire) {
    auto& loop = RunLoop::main();
    int fired = 0;
    auto timer = Timer::scheduled(1, true, [&](Timer&) { ++fired; });
    timer->fire(); // now, without touching the schedule
    EXPECT_EQ(fired, 1);
    // The manual fire did not move the due time, so the scheduled tick still comes at 1.
    loop.advance(1);
    EXPECT_EQ(fired, 2);
    timer->invalidate();
    timer->invalidate(); // twice is harmless
    EXPECT_FALSE(timer->isValid());
    loop.advance(5);
    EXPECT_EQ(fired, 2);
    timer->fire(); // an invalid timer does nothing
    EXPECT_EQ(fired, 2);
}

TEST(Timer, CallbackCapturesSurviveInvalidationFromInside) {
    auto& loop = RunLoop::main();
    auto payload = std::make_shared<std::string>("captured");
    std::string seen;
    // The lambda owns a copy of the pointer. Once the test resets its own, the string lives only
    // as long as the callback, which therefore must not be destroyed while it is still running.
    Timer::scheduled(1, true, [payload, &seen](Timer& t) {
        t.invalidate();
        seen = *payload; // still valid after invalidate
    });
    payload.reset();
    loop.advance(3);
    EXPECT_EQ(seen, "captured");
}

TEST(Timer, LoopResetReleasesScheduledTimers) {
    // Tests reset the loop between cases; a timer left running must go with
    // it rather than leak or fire into the next test.
    auto& loop = RunLoop::main();
    int fired = 0;
    std::weak_ptr<Timer> weak = Timer::scheduled(1, true, [&](Timer&) { ++fired; });
    ASSERT_FALSE(weak.expired());
    // The reset itself must release the timer; the later advance shows that its callback is gone
    // too.
    loop.reset();
    EXPECT_TRUE(weak.expired());
    loop.advance(5);
    EXPECT_EQ(fired, 0);
}

TEST(DelayedCall, FiresInOrderAndCancelsPerTargetAndPerAction) {
    auto& loop = RunLoop::main();
    // Only the addresses matter: they tell one target from another.
    int screenA = 0, screenB = 0;
    std::vector<std::string> calls;
    foundation::performAfterDelay(&screenA, "sendPackage", 2, [&] { calls.push_back("A.send"); });
    foundation::performAfterDelay(&screenA, "hideTip", 1, [&] { calls.push_back("A.hide"); });
    foundation::performAfterDelay(&screenB, "sendPackage", 2, [&] { calls.push_back("B.send"); });
    // A second request with the same target and name is added to the first and does not replace
    // it.
    foundation::performAfterDelay(&screenB, "sendPackage", 3, [&] { calls.push_back("B.send2"); });
    EXPECT_EQ(foundation::pendingPerformRequests(&screenB), 2u);

    // Both the target and the name must match, so A's hideTip and B's sendPackage calls stay.
    foundation::cancelPreviousPerformRequests(&screenA, "sendPackage");
    loop.advance(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.hide", "B.send"}));
    EXPECT_EQ(foundation::pendingPerformRequests(&screenA), 0u);

    // Without a name, every request of the target goes, here the one due at 3.
    foundation::cancelPreviousPerformRequests(&screenB);
    loop.advance(5);
    EXPECT_EQ(calls, (std::vector<std::string>{"A.hide", "B.send"}));
}

TEST(DelayedCall, CallMayRescheduleAndCancelItself) {
    auto& loop = RunLoop::main();
    int target = 0;
    int runs = 0;
    std::function<void()> tick = [&] {
        ++runs;
        // The running call is no longer pending. Cancelling has to come before rescheduling, or it
        // would remove the new request and end the chain after one run.
        foundation::cancelPreviousPerformRequests(&target); // nothing pending: harmless
        if (runs < 3) foundation::performAfterDelay(&target, "tick", 1, tick);
    };
    foundation::performAfterDelay(&target, "tick", 1, tick);
    // Calls added during the advance run within it when due: at 1, 2 and 3.
    loop.advance(10);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(foundation::pendingPerformRequests(&target), 0u);
}
