#pragma once

#include <string>

#include <benchmark/benchmark.h>

// What every screen benchmark holds a screen to, from the answer's reply to
// the drawn and scrolled screen.
namespace screenbound {

// Memory: at the most this many times the answer's bytes, held once shown
// and at the peak while the screen took it.
inline constexpr double kMostPeakTimes = 64;

// The longest main-loop step, held in the release build, where the figures
// come from (about half of it on a quiet machine). Under the sanitizers or
// without optimisation (the test build runs every benchmark once, to see
// that it runs) a step takes several times as long: only the memory is
// held to its bound there.
inline constexpr double kLongestStepSeconds = 1.0;
#if defined(__SANITIZE_ADDRESS__) || !defined(NDEBUG)
inline constexpr bool kStepTimed = false;
#else
inline constexpr bool kStepTimed = true;
#endif

// The project's bound on memory: this much, and kMostPeakTimes the answer.
inline constexpr double kFloorBytes = 80e6;

// The figures of a `what` ("screen", "page", "view") that took a long text
// of `size` bytes, as counters (`sizeCounter` in MiB, the memory held and at
// the peak as multiples of the text, the longest step in milliseconds). The
// run fails when it did not show the text, or took more than the bound.
inline void reportLongText(benchmark::State& state, const std::string& what, const char* sizeCounter,
                           double size, double held, double peak, double longest, bool shows) {
    state.counters[sizeCounter] = size / (1 << 20);
    state.counters["held_x"] = held / size;
    state.counters["peak_x"] = peak / size;
    state.counters["longest_ms"] = longest * 1000;
    if (!shows) {
        state.SkipWithError(("the " + what + " does not show the text").c_str());
    } else if (peak > kFloorBytes + kMostPeakTimes * size || (kStepTimed && longest > kLongestStepSeconds)) {
        const std::string figures = "held " + std::to_string(held / size) + "x, peak " +
                                    std::to_string(peak / size) + "x, longest " +
                                    std::to_string(longest * 1000) + " ms";
        state.SkipWithError(("the " + what + " took more than the text allows: " + figures).c_str());
    }
}

} // namespace screenbound
