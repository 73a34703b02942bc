#pragma once

// Waiting in tests, bounded by real time.
//
// The test server answers on its own thread in real time while the client runs
// on the main loop's virtual clock. A test therefore waits for something the
// client itself did (a label shown, a page pushed, an observer told), never for
// a fixed time and never for the server's log alone: the server logs a request
// before it answers, so "the server has it" says nothing about the client.
//
// Every wait is bounded by real seconds (realWaitSeconds(), 30 by default;
// QV_TEST_WAIT_SECONDS sets another bound, e.g. against a slow server).

#include <functional>

namespace testsupport {

// The real-time bound of a wait.
double realWaitSeconds();

// Runs the main loop, waiting for real I/O, until done() holds or the bound
// passes. The virtual clock stands still. Returns done().
bool waitUntil(const std::function<bool()>& done, double realSeconds = realWaitSeconds());

// The same, but while busy() is false and done() does not hold yet, the
// virtual clock moves on in steps of 0.1 s (at most virtualBudget seconds in
// all), so that the client's delayed work runs. While busy() holds (a request
// is out) the clock stands still: a slow reply never meets a request
// time-out because the test was waiting for it.
bool waitUntilMovingClock(const std::function<bool()>& done, const std::function<bool()>& busy,
                          double virtualBudget = 5.0, double realSeconds = realWaitSeconds());

} // namespace testsupport
