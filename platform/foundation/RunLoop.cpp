#include "foundation/RunLoop.h"

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>
#include <asio/steady_timer.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <map>
#include <optional>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

namespace foundation {

namespace {
using Clock = std::chrono::steady_clock;
using TimerKey = std::pair<double, RunLoop::TimerId>; // due time, then order of scheduling

// A handler that keeps rescheduling itself at no delay would never let the
// loop finish a turn; poll() gives up after this many rounds.
constexpr int kMaxPollRounds = 10000;

// Timers built from sums of decimal intervals (ten ticks of 0.1 s) land a
// rounding error away from the time a test advances to; on the virtual clock
// a timer due within this much of the target counts as due.
constexpr double kVirtualTolerance = 1e-6;

// The boot-time and monotonic clocks are read one after the other, so the
// sleep they tell wavers by the moment between the two readings; only more
// than this counts as a sleep.
constexpr double kSleepTolerance = 0.01;
} // namespace

struct RunLoop::State {
    asio::io_context io;
    asio::executor_work_guard<asio::io_context::executor_type> work{io.get_executor()};
    asio::steady_timer wake{io};
    Clock::time_point start = Clock::now();
    bool virtualClock = false;
    double virtualNow = 0;
    TimerId nextId = 1;
    std::map<TimerKey, std::function<void()>> timers;
    std::unordered_map<TimerId, double> dueById;
    std::thread::id loopThread = std::this_thread::get_id();
    std::optional<double> armedFor;

    // The time the machine had slept when the loop began, and the sleep
    // tests added since.
    double sleptAtStart = sleptSoFar();
    double sleptForTesting = 0;
    // A test's boot-time and monotonic readings, and the sleep they told
    // when they were given.
    std::function<SuspendClocks()> suspendClocks;
    double suspendClocksAtStart = 0;

    // The sleep seen when a turn last began, and who hears of a wake.
    double sleptSeen = 0;
    WakeWatchId nextWakeId = 1;
    std::map<WakeWatchId, std::function<void()>> wakeWatchers;
    bool tellingWake = false;
    std::function<void(double)> stepWatcher;

    double realNow() const { return std::chrono::duration<double>(Clock::now() - start).count(); }

    // Seconds the machine has been suspended since it booted: the boot-time
    // clock runs on through a suspend, the monotonic clock (the steady one)
    // does not.
    static double sleptSoFar() {
#ifdef CLOCK_BOOTTIME
        timespec boot{}, awake{};
        if (clock_gettime(CLOCK_BOOTTIME, &boot) != 0 || clock_gettime(CLOCK_MONOTONIC, &awake) != 0)
            return 0;
        return slept({double(boot.tv_sec) + double(boot.tv_nsec) * 1e-9,
                      double(awake.tv_sec) + double(awake.tv_nsec) * 1e-9});
#else
        return 0;
#endif
    }
    static double slept(SuspendClocks readings) { return std::max(0.0, readings.boottime - readings.monotonic); }
};

RunLoop& RunLoop::main() {
    // Made once and never destroyed: work still queued when the process ends
    // (a screen a window let go of, a timer's call) is never destroyed either,
    // so its destructors never run after the objects they talk to are gone.
    static RunLoop* const loop = new RunLoop;
    return *loop;
}

RunLoop::RunLoop() : state_(std::make_unique<State>()) {}

RunLoop::~RunLoop() = default;

asio::io_context& RunLoop::context() {
    return state_->io;
}

double RunLoop::now() const {
    return state_->virtualClock ? state_->virtualNow : state_->realNow();
}

double RunLoop::nowCountingSleep() const {
    // The virtual clock knows only the sleeps a test makes.
    double slept = 0;
    if (state_->suspendClocks)
        slept = State::slept(state_->suspendClocks()) - state_->suspendClocksAtStart;
    else if (!state_->virtualClock)
        slept = State::sleptSoFar() - state_->sleptAtStart;
    return now() + std::max(0.0, slept) + state_->sleptForTesting;
}

void RunLoop::sleepForTesting(double seconds) {
    state_->sleptForTesting += std::max(0.0, seconds);
}

void RunLoop::setSuspendClocksForTesting(std::function<SuspendClocks()> readings) {
    state_->suspendClocks = std::move(readings);
    state_->suspendClocksAtStart = state_->suspendClocks ? State::slept(state_->suspendClocks()) : 0;
}

RunLoop::WakeWatchId RunLoop::watchWakes(std::function<void()> fn) {
    const WakeWatchId id = state_->nextWakeId++;
    state_->wakeWatchers.emplace(id, std::move(fn));
    return id;
}

void RunLoop::unwatchWakes(WakeWatchId id) {
    state_->wakeWatchers.erase(id);
}

void RunLoop::turnBegins() {
    // A watcher that runs the loop meanwhile is inside this turn still.
    if (state_->tellingWake) return;
    const double slept = nowCountingSleep() - now();
    // A test's clocks may go back to the system's.
    if (slept < state_->sleptSeen) state_->sleptSeen = slept;
    if (slept <= state_->sleptSeen + kSleepTolerance) return;
    state_->sleptSeen = slept;
    if (state_->wakeWatchers.empty()) return;
    state_->tellingWake = true;
    // Each is called only while it still watches: one may end another.
    std::vector<WakeWatchId> ids;
    for (const auto& [id, fn] : state_->wakeWatchers)
        ids.push_back(id);
    for (const WakeWatchId id : ids) {
        auto it = state_->wakeWatchers.find(id);
        if (it == state_->wakeWatchers.end()) continue;
        auto fn = it->second; // the watcher may unwatch itself
        fn();
    }
    state_->tellingWake = false;
}

void RunLoop::setVirtualClock(bool on) {
    if (on == state_->virtualClock) return;
    if (on) {
        // Start on a whole second so that sums of intervals stay exact where
        // they can (and never earlier than the real reading: monotonic).
        state_->virtualNow = std::ceil(state_->realNow());
        state_->wake.cancel();
        state_->armedFor.reset();
    } else {
        // Keep the clock monotonic: the real clock continues from the virtual reading.
        state_->start = Clock::now() - std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(state_->virtualNow));
    }
    state_->virtualClock = on;
    armWakeTimer();
}

bool RunLoop::isVirtualClock() const {
    return state_->virtualClock;
}

RunLoop::TimerId RunLoop::schedule(double delaySeconds, std::function<void()> fn) {
    const TimerId id = state_->nextId++;
    const double due = now() + std::max(0.0, delaySeconds);
    state_->timers.emplace(TimerKey{due, id}, std::move(fn));
    state_->dueById.emplace(id, due);
    armWakeTimer();
    return id;
}

void RunLoop::cancel(TimerId id) {
    auto it = state_->dueById.find(id);
    if (it == state_->dueById.end()) return;
    state_->timers.erase(TimerKey{it->second, id});
    state_->dueById.erase(it);
}

bool RunLoop::isScheduled(TimerId id) const {
    return state_->dueById.count(id) != 0;
}

bool RunLoop::nextDueTime(double& due) const {
    if (state_->timers.empty()) return false;
    due = state_->timers.begin()->first.first;
    return true;
}

void RunLoop::post(std::function<void()> fn) {
    asio::post(state_->io, [this, fn = std::move(fn)] {
        turnBegins();
        runStep(fn);
    });
}

bool RunLoop::isLoopThread() const {
    return std::this_thread::get_id() == state_->loopThread;
}

void RunLoop::run() {
    state_->loopThread = std::this_thread::get_id();
    if (state_->io.stopped()) state_->io.restart();
    armWakeTimer();
    state_->io.run();
}

void RunLoop::stop() {
    state_->io.stop();
}

void RunLoop::fireDueTimers(double upTo, std::size_t& count) {
    while (!state_->timers.empty()) {
        turnBegins();
        if (state_->timers.empty()) break;
        auto first = state_->timers.begin();
        const double due = first->first.first;
        if (due > upTo) break;
        auto fn = std::move(first->second);
        state_->dueById.erase(first->first.second);
        state_->timers.erase(first);
        if (state_->virtualClock) state_->virtualNow = std::max(state_->virtualNow, due);
        runStep(fn);
        ++count;
    }
}

std::size_t RunLoop::poll() {
    std::size_t total = 0;
    for (int round = 0; round < kMaxPollRounds; ++round) {
        turnBegins();
        if (state_->io.stopped()) state_->io.restart();
        std::size_t count = state_->io.poll();
        fireDueTimers(now(), count);
        total += count;
        if (count == 0) break;
    }
    armWakeTimer();
    return total;
}

void RunLoop::advance(double seconds) {
    if (!state_->virtualClock) {
        runUntil([] { return false; }, seconds);
        return;
    }
    const double target = state_->virtualNow + std::max(0.0, seconds);
    poll();
    while (!state_->timers.empty() && state_->timers.begin()->first.first <= target + kVirtualTolerance) {
        std::size_t count = 0;
        fireDueTimers(state_->timers.begin()->first.first, count);
        poll();
    }
    state_->virtualNow = std::max(state_->virtualNow, target);
    poll();
}

bool RunLoop::runUntil(const std::function<bool()>& done, double realTimeoutSeconds) {
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(realTimeoutSeconds));
    const auto previousThread = state_->loopThread;
    state_->loopThread = std::this_thread::get_id();
    bool result = false;
    for (;;) {
        poll();
        if (done()) {
            result = true;
            break;
        }
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero()) break;
        if (state_->io.stopped()) state_->io.restart();
        state_->io.run_one_for(std::min<Clock::duration>(left, std::chrono::milliseconds(5)));
    }
    state_->loopThread = previousThread;
    return result;
}

void RunLoop::setStepWatcher(std::function<void(double seconds)> watcher) {
    state_->stepWatcher = std::move(watcher);
}

void RunLoop::runStep(const std::function<void()>& fn) {
    if (!state_->stepWatcher) {
        fn();
        return;
    }
    const auto start = Clock::now();
    fn();
    // The watcher may be changed by the step itself.
    if (auto watcher = state_->stepWatcher)
        watcher(std::chrono::duration<double>(Clock::now() - start).count());
}

void RunLoop::reset() {
    state_->timers.clear();
    state_->dueById.clear();
    if (state_->io.stopped()) state_->io.restart();
    // Run what is queued so that handlers holding resources release them.
    state_->io.poll();
    armWakeTimer();
}

void RunLoop::armWakeTimer() {
    if (state_->virtualClock || state_->timers.empty()) {
        if (state_->armedFor) {
            state_->wake.cancel();
            state_->armedFor.reset();
        }
        return;
    }
    const double due = state_->timers.begin()->first.first;
    if (state_->armedFor && *state_->armedFor == due) return;
    state_->armedFor = due;
    state_->wake.expires_at(state_->start +
                            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(due)));
    state_->wake.async_wait([this](const std::error_code& error) {
        if (error) return; // cancelled or re-armed
        state_->armedFor.reset();
        turnBegins();
        std::size_t count = 0;
        fireDueTimers(now(), count);
        armWakeTimer();
    });
}

} // namespace foundation
