#pragma once

// One step of the main loop that takes an answer, measured: how long it
// took, and what it made the process hold (through operator new) at the
// most on the way and once done. Linking AllocationCounter.cpp in makes
// operator new count.
#include "AllocationCounter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <string>

namespace benchsupport {

class AnswerSteps {
public:
    // Runs `step`, taking its time and memory.
    template <class Step>
    void run(Step&& step) {
        const std::size_t before = bytesInUse();
        resetPeakBytes();
        const auto start = std::chrono::steady_clock::now();
        step();
        const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
        longest_ = std::max(longest_, spent.count());
        const double now = double(bytesInUse()) - double(before);
        held_ = std::max(held_, now);
        peak_ = std::max({peak_, now, double(peakBytes()) - double(before)});
    }

    // The figures as multiples of an answer of `answerBytes`; an error when
    // they pass the client's bound (80 MB and 64 times the answer at the
    // most, and no step of a second in a release build).
    void report(benchmark::State& state, std::size_t answerBytes) const {
        const double size = double(answerBytes);
        state.counters["answer_KiB"] = size / 1024;
        state.counters["held_x"] = held_ / size;
        state.counters["peak_x"] = peak_ / size;
        state.counters["peak_MB"] = peak_ / 1e6;
        state.counters["longest_ms"] = longest_ * 1000;
        const bool timed =
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
            false;
#else
            true;
#endif
        if (peak_ > 80e6 + 64 * size || (timed && longest_ > 1.0))
            state.SkipWithError(("past the client's bound: peak " + std::to_string(peak_ / 1e6) +
                                 " MB, longest " + std::to_string(longest_ * 1000) + " ms")
                                    .c_str());
    }

private:
    double held_ = 0, peak_ = 0, longest_ = 0;
};

} // namespace benchsupport
