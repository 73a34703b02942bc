#pragma once

#include "foundation/RunLoop.h"

#include <functional>
#include <memory>

namespace foundation {

// A timer on the main run loop. The loop keeps a scheduled timer alive until
// it is invalidated or, when it does not repeat, until it has fired; callers
// may hold a shared_ptr (strong) or a weak_ptr to reach it. A repeating timer
// fires every interval after it was scheduled (a late firing does not shift
// later ones; missed ones are skipped).
class Timer : public std::enable_shared_from_this<Timer> {
public:
    using Callback = std::function<void(Timer&)>;

    static std::shared_ptr<Timer> scheduled(double interval, bool repeats, Callback fn);
    // Not yet scheduled; schedule() puts it on the main loop.
    static std::shared_ptr<Timer> make(double interval, bool repeats, Callback fn);

    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    void schedule();
    // Stops the timer for good and lets the loop release it. Safe from the
    // timer's own callback and more than once.
    void invalidate();
    bool isValid() const { return valid_; }
    // Calls the callback now. A one-shot timer is invalidated afterwards; a
    // repeating one keeps its schedule.
    void fire();
    double interval() const { return interval_; }
    bool repeats() const { return repeats_; }
    // Loop time of the next firing (0 when not scheduled).
    double fireTime() const { return fireTime_; }

private:
    Timer(double interval, bool repeats, Callback fn);
    void arm(double due);
    void onDue();
    void call();

    double interval_;
    bool repeats_;
    Callback fn_;
    bool valid_ = true;
    int firing_ = 0;               // nesting depth of calls to the callback
    RunLoop::TimerId pending_ = 0; // the loop's call, which owns the timer
    double fireTime_ = 0;
};

} // namespace foundation
