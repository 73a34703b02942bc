#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <memory>

namespace foundation {

// An operation run on a worker thread of an OperationQueue. The work checks
// isCancelled() and returns early when asked to.
class Operation {
public:
    bool isCancelled() const { return cancelled_.load(); }
    void cancel() { cancelled_.store(true); }

private:
    std::atomic<bool> cancelled_{false};
};

// Runs operations on worker threads, at most maxConcurrentOperationCount at a
// time (default 1), in the order they were added. Completions are posted back
// to the main run loop. The destructor cancels everything, waits for running
// operations, and no completion runs after it.
class OperationQueue {
public:
    using Work = std::function<void(const Operation&)>;
    using Completion = std::function<void(bool cancelled)>;

    OperationQueue();
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    void setMaxConcurrentOperationCount(int count);
    int maxConcurrentOperationCount() const;

    // Adds work; completion (optional) runs on the main loop after the work
    // ended or was cancelled before it started. Returns the operation so that
    // it can be cancelled on its own.
    std::shared_ptr<Operation> addOperation(Work work, Completion completion = {});

    void setSuspended(bool suspended);
    bool isSuspended() const;
    void suspend() { setSuspended(true); }
    void resume() { setSuspended(false); }

    // Marks every queued and running operation cancelled; queued ones never
    // start.
    void cancelAllOperations();
    // Blocks until nothing is queued or running (a suspended queue with work
    // left would wait for ever, so it returns at once then). Call it off the
    // main loop or in tests: completions are posted, not run.
    void waitUntilAllOperationsAreFinished();
    std::size_t operationCount() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace foundation
