#pragma once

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

} // namespace screenbound
