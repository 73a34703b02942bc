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
#include "kit/ZELWritePackage.h"
#include "quote/ZELManager.h"
#include "support/NetworkIdle.h"
#include "support/Wait.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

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

// A request on the wire that `swallowed` does not name (the connection
// being set up, or a session renewal, counts too): the ones it names are
// requests the test's server never answers.
// The requests the server never answers, by their identifier (all requests
// of a kind) or by the queued request itself (one request, whatever later
// request comes to carry the same identifier: a quote request is named by
// its object's address, which a new one may take once the old is freed).
class Swallowed {
public:
    using Package = std::shared_ptr<ZELWritePackage>;
    template <class F>
        requires std::is_invocable_r_v<bool, const F&, const std::string&>
    Swallowed(F byIdentifier)
        : byPackage_([f = std::move(byIdentifier)](const Package& package) { return f(package->identifier); }) {}
    template <class F>
        requires(!std::is_invocable_r_v<bool, const F&, const std::string&> &&
                 std::is_invocable_r_v<bool, const F&, const Package&>)
    Swallowed(F byPackage) : byPackage_(std::move(byPackage)) {}

    bool operator()(const Package& package) const { return byPackage_(package); }

private:
    std::function<bool(const Package&)> byPackage_;
};

inline bool answerableRequestOnTheWire(const Swallowed& swallowed) {
    if (!ZELNetwork::hasNetwork()) return false;
    const ZELNetwork& network = ZELNetwork::network();
    if (!requestOnTheWire(network)) return false;
    const ZELConnection* connection = network.connection();
    if (network.isAwaitingSessionRenewal() || !connection || connection->isConnecting()) return true;
    const ZELConnectionContext* context = connection->context();
    if (!context) return false;
    // A reply half read: whatever the request, the server is answering it.
    if (context->hasPartialReply()) return true;
    return std::any_of(context->mailbox().begin(), context->mailbox().end(),
                       [&](const auto& package) { return package && !swallowed(package); });
}

// Moves the virtual clock on in steps until done() holds, for at most
// `seconds`. While a request that the server answers is on the wire the
// clock stands and real time passes, so that a slow server's answer is
// never taken for a silent line; the requests `swallowed` names, which the
// server never answers, do not hold it, so that their silence runs its
// course. False when done() did not come (or the client did not settle).
inline bool passUntil(const std::function<bool()>& done, double seconds, const Swallowed& swallowed,
                      double step = 0.5) {
    auto& loop = foundation::RunLoop::main();
    for (double passed = 0;; passed += step) {
        if (!waitUntil([&] { return !answerableRequestOnTheWire(swallowed); })) return false;
        if (done()) return true;
        if (passed >= seconds) return false;
        loop.advance(step);
    }
}

// Names the requests of one class of the quote service (its key name, such
// as "ZELRequestPrice").
inline std::function<bool(const std::string&)> requestsOf(std::string keyName) {
    return [prefix = std::move(keyName) + "["](const std::string& identifier) {
        return identifier.rfind(prefix, 0) == 0;
    };
}

// The requests left unanswered on the line a server stopped answering, as
// swallowed requests for passUntil once the server answers again: those
// still in that line's mailbox (those very requests: a new one of the same
// name is answered), and (when the line itself went silent, as a line
// holding unanswered requests has) anything else the same line carries; the
// next line is answered. A line that holds nothing may not have met the
// silence at all: what it carries counts as answered.
inline Swallowed leftOnTheSilencedLine(bool silent) {
    std::vector<std::weak_ptr<ZELWritePackage>> unanswered;
    std::optional<std::uint64_t> silenced;
    if (const auto* line = ZELNetwork::network().connection(); line && line->context()) {
        for (const auto& package : line->context()->mailbox())
            unanswered.push_back(package);
        if (silent && !unanswered.empty()) silenced = line->streamNumber();
    }
    return [unanswered = std::move(unanswered), silenced](const Swallowed::Package& package) {
        const auto* line = ZELNetwork::network().connection();
        const bool left = std::any_of(unanswered.begin(), unanswered.end(), [&](const auto& kept) {
            return !kept.owner_before(package) && !package.owner_before(kept);
        });
        return left || (silenced && line && line->streamNumber() == *silenced);
    };
}

} // namespace testsupport
