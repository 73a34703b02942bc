#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace foundation {
class Timer;
}

// The models' shared periodic update: one repeating timer whose period is
// the greatest common divisor of the periods asked for; on each tick every
// model whose period divides the seconds counted is asked setNeedsUpdate.
// The timer runs only while some model has a period.
class TimerPump {
public:
    // Counting starts over past this many seconds.
    static constexpr std::uint32_t kCountLimit = 10000;

    struct Entry {
        std::int32_t modelID;
        std::uint32_t time;
    };

    static TimerPump& sharedTimerPump();
    TimerPump(const TimerPump&) = delete;
    TimerPump& operator=(const TimerPump&) = delete;

    // A period of 0 (or a model that is not registered) drops the model.
    void setUpdateFrequency(std::uint32_t seconds, std::int32_t modelID);
    void stopTimerByID(std::int32_t modelID);

    void addModel(std::int32_t modelID, std::uint32_t time);
    bool removeModel(std::int32_t modelID);
    void timerInvalidate();
    static std::uint32_t commonDivisorWithA(std::uint32_t a, std::uint32_t b);
    void timeAction();

    std::uint32_t scheduledTimeInterval() const { return scheduledTimeInterval_; }
    std::uint32_t count() const { return count_; }
    bool isRunning() const { return timer_ != nullptr; }
    const std::vector<Entry>& modelArray() const { return modelArray_; }

    // Tests: no timer, no entries.
    void resetForTesting();

private:
    TimerPump() = default;
    std::shared_ptr<foundation::Timer> timer_;
    std::uint32_t count_ = 0;
    std::vector<Entry> modelArray_;
    std::uint32_t scheduledTimeInterval_ = 0;
};
