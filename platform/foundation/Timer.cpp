#include "foundation/Timer.h"

#include <cmath>
#include <utility>

namespace foundation {

namespace {
// The platform treats intervals below 0.1 ms as 0.1 ms; a repeating timer of
// interval 0 would otherwise spin the loop.
constexpr double kMinimumInterval = 0.0001;
} // namespace

Timer::Timer(double interval, bool repeats, Callback fn)
    : interval_(std::isfinite(interval) && interval > kMinimumInterval ? interval : kMinimumInterval),
      repeats_(repeats), fn_(std::move(fn)) {}

// The loop's pending call holds the timer; once the timer goes away no call
// is pending (or the loop is dropping it right now), so there is nothing to
// cancel here.
Timer::~Timer() = default;

std::shared_ptr<Timer> Timer::make(double interval, bool repeats, Callback fn) {
    return std::shared_ptr<Timer>(new Timer(interval, repeats, std::move(fn)));
}

std::shared_ptr<Timer> Timer::scheduled(double interval, bool repeats, Callback fn) {
    auto timer = make(interval, repeats, std::move(fn));
    timer->schedule();
    return timer;
}

void Timer::schedule() {
    if (!valid_ || pending_ != 0) return;
    arm(RunLoop::main().now() + interval_);
}

void Timer::arm(double due) {
    auto& loop = RunLoop::main();
    fireTime_ = due;
    pending_ = loop.schedule(due - loop.now(), [self = shared_from_this()] { self->onDue(); });
}

void Timer::onDue() {
    pending_ = 0;
    if (!valid_) return;
    if (repeats_) {
        // Next firing on the original grid, skipping missed ones.
        const double now = RunLoop::main().now();
        double next = fireTime_ + interval_;
        if (next <= now) next += std::floor((now - next) / interval_ + 1) * interval_;
        arm(next);
    }
    call();
    if (!repeats_) invalidate();
}

void Timer::call() {
    if (!fn_) return;
    ++firing_;
    fn_(*this);
    --firing_;
    // Invalidated from inside the callback: its captures go now that it has returned.
    if (!valid_ && firing_ == 0) fn_ = nullptr;
}

void Timer::invalidate() {
    if (!valid_) return;
    valid_ = false;
    fireTime_ = 0;
    // Dropping the loop's call may drop the last hold on us: keep ourselves
    // until the end of this call.
    auto self = shared_from_this();
    if (const auto pending = std::exchange(pending_, 0); pending != 0) RunLoop::main().cancel(pending);
    // The callback's captures go now, unless the callback is running.
    if (firing_ == 0) fn_ = nullptr;
}

void Timer::fire() {
    if (!valid_) return;
    auto self = shared_from_this();
    call();
    if (!repeats_) invalidate();
}

} // namespace foundation
