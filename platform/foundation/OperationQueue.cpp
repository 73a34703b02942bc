/*
 * Runs queued work on worker threads and reports each end on the main loop. addOperation queues an
 * Item and startWorkers adds threads up to the limit; workerLoop takes items from the front until
 * none may be taken, and postCompletion hands the outcome to the main RunLoop. One mutex guards
 * the State apart from the atomic destroyed, and it is released while work runs. Threads and
 * posted completions share the State, so it can outlive the queue, whose destructor cancels, waits
 * for the workers and joins them.
 */
#include "foundation/OperationQueue.h"

#include "foundation/RunLoop.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace foundation {

namespace {
struct Item {
    std::shared_ptr<Operation> operation;
    OperationQueue::Work work;
    OperationQueue::Completion completion;
};
} // namespace

// Workers are threads started on demand, one per running operation; each
// takes the next queued item when it finishes one, and ends when none is
// left.
struct OperationQueue::State : std::enable_shared_from_this<OperationQueue::State> {
    mutable std::mutex mutex;
    // Signalled when a worker ends or the queue is emptied; waiters test their own condition
    // again.
    std::condition_variable idle;
    std::deque<Item> queued;
    int maxConcurrent = 1;
    int running = 0;
    // Counts started threads, including those that have not taken an item yet, so it is never
    // below running.
    int workers = 0;
    bool suspended = false;
    bool shuttingDown = false;
    std::vector<std::thread> threads;
    std::vector<std::shared_ptr<Operation>> active;

    // Atomic because completions read it on the main loop without taking the mutex.
    std::atomic<bool> destroyed{false};

    // Completions run on the main loop, and never once the queue is gone:
    // their captures usually point at the queue's owner.
    void postCompletion(Completion completion, bool cancelled) {
        if (!completion) return;
        RunLoop::main().post([self = shared_from_this(), completion = std::move(completion), cancelled] {
            if (!self->destroyed.load()) completion(cancelled);
        });
    }

    // Under the lock: starts workers while there is room.
    void startWorkers(std::unique_lock<std::mutex>&) {
        // With a limit of 3, one busy worker and two queued items, the loop below starts two
        // threads: 0 < 2, then 1 < 2, then the limit stops it.
        reapThreads();
        // Workers not yet running an item will each take one queued item.
        while (!suspended && !shuttingDown && workers < maxConcurrent &&
               workers - running < static_cast<int>(queued.size())) {
            // Counted here and not in the new thread, so the loop condition and anyone waiting for
            // workers to reach 0 see it at once.
            ++workers;
            threads.emplace_back([self = shared_from_this()] { self->workerLoop(); });
        }
    }

    // Threads that ended are joined the next time workers start.
    std::vector<std::thread::id> finishedThreads;
    // Runs under the lock. Joining there cannot deadlock, because a listed thread has already let
    // go of the mutex for the last time.
    void reapThreads() {
        for (auto id : finishedThreads) {
            for (auto it = threads.begin(); it != threads.end(); ++it) {
                if (it->get_id() == id) {
                    it->join();
                    threads.erase(it);
                    break;
                }
            }
        }
        finishedThreads.clear();
    }

    void workerLoop() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            // The lock is held from this test to the decrement of workers, so an item added
            // meanwhile is not missed: either this test sees it or startWorkers sees one worker
            // fewer. The test of running lets a lowered limit take effect between items.
            if (suspended || queued.empty() || running >= maxConcurrent) break;
            Item item = std::move(queued.front());
            queued.pop_front();
            ++running;
            // Lets cancelAllOperations reach an operation that has left the queue.
            active.push_back(item.operation);
            lock.unlock();
            bool cancelled = item.operation->isCancelled();
            if (!cancelled && item.work) item.work(*item.operation);
            // Read again because the operation may have been cancelled while its work ran. One
            // cancelled before it started skips the work but still gets its completion.
            cancelled = item.operation->isCancelled();
            postCompletion(std::move(item.completion), cancelled);
            item.work = nullptr; // release captures off the lock
            lock.lock();
            --running;
            for (auto it = active.begin(); it != active.end(); ++it) {
                if (*it == item.operation) {
                    active.erase(it);
                    break;
                }
            }
        }
        --workers;
        finishedThreads.push_back(std::this_thread::get_id());
        idle.notify_all();
    }
};

OperationQueue::OperationQueue() : state_(std::make_shared<State>()) {}

OperationQueue::~OperationQueue() {
    // Set first, so completions still waiting on the main loop are dropped, along with those
    // posted by the cancelling below.
    state_->destroyed = true;
    cancelAllOperations();
    std::vector<std::thread> threads;
    {
        std::unique_lock<std::mutex> lock(state_->mutex);
        state_->shuttingDown = true;
        // Blocks until running work returns, as cancelling only sets a state the work may check.
        // The queue must therefore not be destroyed from its own worker.
        state_->idle.wait(lock, [&] { return state_->workers == 0; });
        threads = std::move(state_->threads);
        state_->finishedThreads.clear();
    }
    for (auto& t : threads)
        if (t.joinable()) t.join();
}

void OperationQueue::setMaxConcurrentOperationCount(int count) {
    std::unique_lock<std::mutex> lock(state_->mutex);
    // Raising the limit starts workers at once; lowering it interrupts nothing.
    state_->maxConcurrent = count < 1 ? 1 : count;
    state_->startWorkers(lock);
}

int OperationQueue::maxConcurrentOperationCount() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->maxConcurrent;
}

std::shared_ptr<Operation> OperationQueue::addOperation(Work work, Completion completion) {
    auto operation = std::make_shared<Operation>();
    std::unique_lock<std::mutex> lock(state_->mutex);
    if (state_->shuttingDown) {
        operation->cancel();
        state_->postCompletion(std::move(completion), true);
        return operation;
    }
    state_->queued.push_back(Item{operation, std::move(work), std::move(completion)});
    state_->startWorkers(lock);
    return operation;
}

void OperationQueue::setSuspended(bool suspended) {
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->suspended = suspended;
    // Needed because workers end while the queue is suspended, so nothing else would pick up the
    // waiting items.
    if (!suspended) state_->startWorkers(lock);
}

bool OperationQueue::isSuspended() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->suspended;
}

void OperationQueue::cancelAllOperations() {
    std::deque<Item> dropped;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        for (auto& op : state_->active)
            op->cancel();
        // Swapped out so that completions are posted and captures released without the lock.
        dropped.swap(state_->queued);
        state_->idle.notify_all();
    }
    for (auto& item : dropped) {
        item.operation->cancel();
        state_->postCompletion(std::move(item.completion), true);
    }
}

void OperationQueue::waitUntilAllOperationsAreFinished() {
    std::unique_lock<std::mutex> lock(state_->mutex);
    state_->idle.wait(lock, [&] {
        // A suspended queue counts as finished even with items waiting. Calling this from an
        // operation's own work would never return, since that worker is still counted.
        return state_->running == 0 && (state_->queued.empty() || state_->suspended) && state_->workers == 0;
    });
}

std::size_t OperationQueue::operationCount() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->queued.size() + static_cast<std::size_t>(state_->running);
}

} // namespace foundation
