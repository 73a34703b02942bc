#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace asio {
class io_context;
}

namespace foundation {

// The process's one main loop. Sockets, timers, delayed calls, animations and
// notifications all run on it.
//
// The loop keeps its own clock. Normally it follows the steady system clock;
// with the virtual clock on (tests), time stands still until advance() moves
// it, and every timer that falls due on the way fires in order of its due time
// (ties in the order they were scheduled), without sleeping.
class RunLoop {
public:
    using TimerId = std::uint64_t;

    // The process's loop. It lives until the process ends and is never
    // destroyed, nor is the work still queued on it then.
    static RunLoop& main();

    RunLoop();
    ~RunLoop();
    RunLoop(const RunLoop&) = delete;
    RunLoop& operator=(const RunLoop&) = delete;

    // The Asio context that carries sockets; its handlers run on this loop.
    asio::io_context& context();

    // Seconds on the loop's clock. Monotonic; starts near 0. It stands still
    // while the machine is suspended, and so do the timers on it.
    double now() const;
    // Seconds on a clock that runs on while the machine is suspended (on
    // Linux the boot-time clock): now() and the time slept since the loop
    // began. What must keep the time of day (the server's clock carried
    // forward, an idle limit) reads this one.
    double nowCountingSleep() const;
    // Tests: the machine sleeps for seconds: nowCountingSleep() moves on by
    // them, now() and the timers do not.
    void sleepForTesting(double seconds);
    // Tests: where nowCountingSleep() reads the time the machine has slept,
    // in place of the system's boot-time and monotonic clocks (their
    // difference is the sleep), also on the virtual clock; an empty one
    // goes back to the system's. The sleep counts from the readings given
    // at this call.
    struct SuspendClocks {
        double boottime = 0;
        double monotonic = 0;
    };
    void setSuspendClocksForTesting(std::function<SuspendClocks()> readings);

    // The machine woke from a sleep: fn is called at the start of the first
    // turn of the loop after each sleep (nowCountingSleep() moved on past
    // now()), before anything else that turn runs: a timer, posted work, a
    // socket's completion. Returns an id that unwatchWakes() takes.
    using WakeWatchId = std::uint64_t;
    WakeWatchId watchWakes(std::function<void()> fn);
    void unwatchWakes(WakeWatchId id);
    // Where a turn begins: calls the wake watchers when the machine slept
    // since the last look. The loop calls it before every timer and posted
    // call it runs; a handler it does not dispatch itself (a socket's
    // completion) calls it first.
    void turnBegins();

    // Switches to the virtual clock (frozen at its current reading) or back.
    void setVirtualClock(bool on);
    bool isVirtualClock() const;

    // Calls fn once on the loop after delay seconds (0 or less: on the next
    // turn). Returns an id that cancel() takes.
    TimerId schedule(double delaySeconds, std::function<void()> fn);
    void cancel(TimerId id);
    bool isScheduled(TimerId id) const;
    // Due time of the earliest pending timer, if any.
    bool nextDueTime(double& due) const;

    // Queues fn to run on the loop. Safe from any thread.
    void post(std::function<void()> fn);
    bool isLoopThread() const;

    // Runs until stop(). The calling thread becomes the loop thread.
    void run();
    void stop();

    // Runs everything that is ready now (posted work, socket events, due
    // timers) without waiting. Returns the number of handlers run.
    std::size_t poll();

    // Virtual clock: moves time forward by seconds, firing due timers in order
    // and running ready work after each. With the real clock it runs the loop
    // for that long.
    void advance(double seconds);

    // Runs the loop, waiting for real I/O, until done() holds or
    // realTimeoutSeconds of real time have passed. The virtual clock does not
    // move. Returns done().
    bool runUntil(const std::function<bool()>& done, double realTimeoutSeconds);

    // Tests: drops every pending timer and queued call.
    void reset();

    // Benchmarks: told, after every timer and posted call the loop runs,
    // the seconds it took (a step of the loop); an empty one stops it.
    void setStepWatcher(std::function<void(double seconds)> watcher);

private:
    struct State;
    std::unique_ptr<State> state_;

    void fireDueTimers(double upTo, std::size_t& count);
    // Runs fn as one step (timed when a step watcher is set).
    void runStep(const std::function<void()>& fn);
    void armWakeTimer();
};

} // namespace foundation
