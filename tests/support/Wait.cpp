/*
 * Drives the main loop until a condition holds or real time runs out. One wait leaves the virtual
 * clock alone, the other advances it between short slices of real waiting.
 */
#include "support/Wait.h"

#include "foundation/RunLoop.h"

#include <chrono>
#include <cstdlib>
#include <string>

namespace testsupport {

double realWaitSeconds() {
    // Static, so the environment is read once, at the first call.
    static const double bound = [] {
        if (const char* text = std::getenv("QV_TEST_WAIT_SECONDS")) {
            char* end = nullptr;
            const double value = std::strtod(text, &end);
            // Text such as "abc" or "0" falls through to 30.
            if (end != text && value > 0) return value;
        }
        return 30.0;
    }();
    return bound;
}

bool waitUntil(const std::function<bool()>& done, double realSeconds) {
    return foundation::RunLoop::main().runUntil(done, realSeconds);
}

bool waitUntilMovingClock(const std::function<bool()>& done, const std::function<bool()>& busy,
                          double virtualBudget, double realSeconds) {
    using Clock = std::chrono::steady_clock;
    auto& loop = foundation::RunLoop::main();
    const auto until = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                          std::chrono::duration<double>(realSeconds));
    constexpr double kStep = 0.1;
    double moved = 0;
    while (Clock::now() < until) {
        if (loop.runUntil(done, 0.02)) return true;
        // The 1e-9 absorbs rounding: three steps of 0.1 sum to slightly over 0.3, yet a budget of
        // 0.3 must allow the third.
        if (moved + kStep <= virtualBudget + 1e-9 && !busy()) {
            loop.advance(kStep);
            moved += kStep;
        }
    }
    return done();
}

} // namespace testsupport
