/*
 * Checks a queue that runs work on other threads and hands each completion to the main run loop.
 * Waiting for the queue covers the work only: completions run when the loop is turned afterwards.
 * The tests also pin down the concurrency limit, suspending, cancelling and what the destructor
 * guarantees. Values touched by the work are atomic, while those touched only by completions are
 * plain variables.
 */
#include "foundation/OperationQueue.h"
#include "foundation/RunLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

using foundation::Operation;
using foundation::OperationQueue;
using foundation::RunLoop;

TEST(OperationQueue, RunsWorkOffTheLoopAndCompletesOnIt) {
    OperationQueue queue;
    queue.setMaxConcurrentOperationCount(3);
    std::atomic<int> ran{0};
    std::vector<int> completed; // touched on the loop only
    bool allOnLoop = true;
    for (int i = 0; i < 8; ++i) {
        queue.addOperation([&](const Operation&) { ran.fetch_add(1); },
                           [&, i](bool cancelled) {
                               EXPECT_FALSE(cancelled);
                               allOnLoop = allOnLoop && RunLoop::main().isLoopThread();
                               completed.push_back(i);
                           });
    }
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ran.load(), 8);
    EXPECT_TRUE(completed.empty()); // nothing until the loop turns
    // Gives the loop up to 10 seconds to deliver all eight. Only their number is checked, because
    // three operations at a time may finish in any order.
    EXPECT_TRUE(RunLoop::main().runUntil([&] { return completed.size() == 8; }, 10));
    EXPECT_TRUE(allOnLoop);
}

TEST(OperationQueue, NeverRunsMoreThanTheLimitAtOnce) {
    OperationQueue queue;
    queue.setMaxConcurrentOperationCount(2);
    std::atomic<int> now{0}, peak{0};
    for (int i = 0; i < 12; ++i) {
        queue.addOperation([&](const Operation&) {
            const int running = now.fetch_add(1) + 1;
            int seen = peak.load();
            // Raises peak to running unless another thread has already stored as much. A failed
            // exchange reloads seen, so with running at 2 and seen turned from 1 to 2 the loop
            // ends without a write.
            while (running > seen && !peak.compare_exchange_weak(seen, running)) {
            }
            // Stretches each operation so that several are likely to overlap; without it the limit
            // might never be put to the test.
            for (int spin = 0; spin < 200; ++spin)
                std::this_thread::yield();
            now.fetch_sub(1);
        });
    }
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_LE(peak.load(), 2);
    // Overlap depends on the scheduler, so a peak of 2 cannot be demanded, only that something
    // ran.
    EXPECT_GE(peak.load(), 1);
}

TEST(OperationQueue, SuspendHoldsWorkAndCancelDropsIt) {
    OperationQueue queue;
    // Suspended before anything is added, so neither operation can start before the checks below.
    queue.suspend();
    std::atomic<int> ran{0};
    int cancelledCompletions = 0;
    auto first = queue.addOperation([&](const Operation&) { ran.fetch_add(1); });
    queue.addOperation([&](const Operation&) { ran.fetch_add(1); },
                       [&](bool cancelled) {
                           if (cancelled) ++cancelledCompletions;
                       });
    queue.waitUntilAllOperationsAreFinished(); // returns at once while suspended
    EXPECT_EQ(ran.load(), 0);
    EXPECT_EQ(queue.operationCount(), 2u);

    // Of the two held operations only the second now runs after resume, which brings ran to 1.
    first->cancel(); // this one only
    queue.resume();
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ran.load(), 1);

    queue.suspend();
    queue.addOperation([&](const Operation&) { ran.fetch_add(1); },
                       [&](bool cancelled) {
                           if (cancelled) ++cancelledCompletions;
                       });
    queue.cancelAllOperations();
    queue.resume();
    queue.waitUntilAllOperationsAreFinished();
    EXPECT_EQ(ran.load(), 1);
    RunLoop::main().poll();
    // The second operation completed with cancelled false and the third with true; the first had
    // no completion. Hence exactly 1.
    EXPECT_EQ(cancelledCompletions, 1);
    EXPECT_EQ(queue.operationCount(), 0u);
}

TEST(OperationQueue, NoCompletionRunsAfterTheQueueIsGone) {
    // Declared outside the block because a completion that wrongly ran later would still write to
    // it.
    int completions = 0;
    {
        OperationQueue queue;
        queue.addOperation([](const Operation&) {}, [&](bool) { ++completions; });
        // The first operation may have finished by now, leaving its completion waiting for a loop
        // turn, while the second is held back. Destroying the queue has to drop both kinds.
        queue.suspend();
        queue.addOperation([](const Operation&) {}, [&](bool) { ++completions; });
        queue.waitUntilAllOperationsAreFinished();
    }
    RunLoop::main().poll();
    EXPECT_EQ(completions, 0);
}

TEST(OperationQueue, RunningWorkSeesCancelAndTheQueueWaitsForItOnDestruction) {
    // Both flags outlive the queue, since the work writes to them until the destructor has
    // finished waiting.
    std::atomic<bool> started{false}, sawCancel{false};
    {
        OperationQueue queue;
        queue.addOperation([&](const Operation& op) {
            started = true;
            while (!op.isCancelled())
                std::this_thread::yield();
            sawCancel = true;
        });
        // Cancelling before the work has begun could drop it from the queue unrun, and sawCancel
        // would stay false. Waiting for started makes sure the cancel meets running work.
        while (!started)
            std::this_thread::yield();
        queue.cancelAllOperations();
    } // the destructor waits
    EXPECT_TRUE(sawCancel.load());
}
