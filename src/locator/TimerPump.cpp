/*
 * Updates registered models from one timer and a list of model ids with their periods.
 * setUpdateFrequency is the way in: it checks the model, narrows the timer's period where needed,
 * records the entry and starts the timer, which then calls timeAction on each tick.
 * timerInvalidate clears the count and the interval with the timer but leaves the entries, so a
 * narrowed timer can start again over the same list.
 */
#include "locator/TimerPump.h"

#include "foundation/Timer.h"
#include "locator/BaseModel.h"

TimerPump& TimerPump::sharedTimerPump() {
    static TimerPump* pump = new TimerPump(); // lives for the process (models tell it as they go)
    return *pump;
}

// Euclid's method: 10 and 4 pass through (4, 10) and (2, 4) to (0, 2) and give 2. If a is 0, b
// comes back unchanged.
std::uint32_t TimerPump::commonDivisorWithA(std::uint32_t a, std::uint32_t b) {
    while (a != 0) {
        const std::uint32_t r = b % a;
        b = a;
        a = r;
    }
    return b;
}

void TimerPump::setUpdateFrequency(std::uint32_t seconds, std::int32_t modelID) {
    auto model = BaseModel::getModelByID(modelID);
    if (!model || seconds == 0) {
        removeModel(modelID);
        if (modelArray_.empty()) timerInvalidate();
        return;
    }
    // This is also the model's first update, ahead of any tick; a model that answers false gets no
    // new entry.
    if (!model->setNeedsUpdate(nullptr)) return;
    if (!modelArray_.empty()) {
        const std::uint32_t period = commonDivisorWithA(scheduledTimeInterval_, seconds);
        // With 10 running, a request for 4 restarts the timer at 2, while 20 leaves the timer and
        // its count alone. The new interval is stored after timerInvalidate because that call
        // zeroes it.
        if (period != scheduledTimeInterval_) {
            timerInvalidate();
            scheduledTimeInterval_ = period;
        }
    } else {
        scheduledTimeInterval_ = seconds;
    }
    addModel(modelID, seconds);
    if (!timer_)
        timer_ = foundation::Timer::scheduled(scheduledTimeInterval_, true, [this](foundation::Timer&) { timeAction(); });
}

void TimerPump::stopTimerByID(std::int32_t modelID) {
    setUpdateFrequency(0, modelID);
}

void TimerPump::addModel(std::int32_t modelID, std::uint32_t time) {
    for (auto it = modelArray_.rbegin(); it != modelArray_.rend(); ++it) {
        if (it->modelID == modelID) {
            it->time = time;
            return;
        }
    }
    modelArray_.push_back({modelID, time});
}

bool TimerPump::removeModel(std::int32_t modelID) {
    for (auto it = modelArray_.rbegin(); it != modelArray_.rend(); ++it) {
        if (it->modelID == modelID) {
            // A reverse iterator's base() points one past its element, so stepping on once first
            // gives the forward iterator to the same entry.
            modelArray_.erase(std::next(it).base());
            return true;
        }
    }
    return false;
}

void TimerPump::timerInvalidate() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    count_ = 0;
    scheduledTimeInterval_ = 0;
}

void TimerPump::timeAction() {
    // A copy: a model may change its period while it is updated.
    const auto entries = modelArray_;
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        // The zero test comes first because a remainder by 0 is undefined. A count of 0 divides by
        // any period, so the first tick asks them all; with periods 4 and 10, count 8 asks just
        // the first.
        if (it->time == 0 || count_ % it->time != 0) continue;
        if (auto model = BaseModel::getModelByID(it->modelID)) model->setNeedsUpdate(nullptr);
    }
    count_ += scheduledTimeInterval_;
    if (count_ > kCountLimit) count_ = 0;
}

void TimerPump::resetForTesting() {
    timerInvalidate();
    modelArray_.clear();
}
