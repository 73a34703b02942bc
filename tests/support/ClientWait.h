#pragma once

// The one wait of the tests that run the client against the test server: it
// knows when the client has nothing outstanding.
//
//   waitForClient(done)   the client's own effect (a label, a page, an alert),
//                         moving the virtual clock only while no request is
//                         on the wire;
//   waitForIdle()         the client has no request queued, written and
//                         unanswered, half read, or waiting in the quote
//                         service's queue;
//   waitForAnswer(served) a reply the test expects: first the server has the
//                         request (served()), then the client is idle, so it
//                         has read and handled the reply.
//
// A check that nothing more was sent belongs after waitForIdle(): an idle
// client has had every request it sent answered, so the server's log is
// complete.

#include "foundation/RunLoop.h"
#include "quote/ZELManager.h"
#include "support/NetworkIdle.h"
#include "support/Wait.h"

#include <algorithm>
#include <functional>

namespace testsupport {

// Nothing outstanding on the network (see NetworkIdle.h) and nothing in the
// quote service's queue.
inline bool clientIdle() { return networkIdle() && ZELManager::sharedZELManager().requestQueue().empty(); }

inline bool waitForClient(const std::function<bool()>& done, double virtualBudget = 5.0,
                          double realSeconds = realWaitSeconds()) {
    return waitUntilMovingClock(done, [] { return requestOnTheWire(); }, virtualBudget, realSeconds);
}

inline bool waitForIdle(double realSeconds = realWaitSeconds()) {
    foundation::RunLoop::main().poll();
    return waitUntil(clientIdle, realSeconds);
}

// The server's part is waited for on real I/O only (the virtual clock stands
// still); a fixture whose requests go out on the client's timers waits for
// it with waitForClient and then calls waitForIdle.
inline bool waitForAnswer(const std::function<bool()>& served, double realSeconds = realWaitSeconds()) {
    return waitUntil(served, realSeconds) && waitForIdle(realSeconds);
}

// Moves the virtual clock on by `seconds` in steps, waiting after each for
// the client to be idle: whatever the client's timers send on the way is
// answered and read before the clock moves again. False when the client did
// not come to rest.
inline bool passIdle(double seconds, double step = 1.0) {
    auto& loop = foundation::RunLoop::main();
    for (double passed = 0; passed < seconds; passed += step) {
        loop.advance(std::min(step, seconds - passed));
        if (!waitForIdle()) return false;
    }
    return true;
}

} // namespace testsupport
