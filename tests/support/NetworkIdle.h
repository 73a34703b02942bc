#pragma once

// Whether the kit's network has nothing outstanding (see ClientWait.h).

#include "kit/ZELConnection.h"
#include "kit/ZELConnectionContext.h"
#include "kit/ZELNetwork.h"

namespace testsupport {

// No connection being set up, no request waiting to be written or written
// and unanswered.
inline bool networkIdle(const ZELNetwork& network) { return network.isIdle(); }

// The same for the shared network.
inline bool networkIdle() { return !ZELNetwork::hasNetwork() || networkIdle(ZELNetwork::network()); }

// A request is on the wire: written and unanswered (its reply perhaps half
// read), a session renewal's request out, or the connection being set up.
// What waits in the outbox does not count: it may wait for the client's own
// timer (a resend, a renewal).
inline bool requestOnTheWire(const ZELNetwork& network) {
    // The renewal's request goes beside the connection; its answer comes in
    // real time, and while it is awaited the clock must not run on.
    if (network.isAwaitingSessionRenewal()) return true;
    const ZELConnection* connection = network.connection();
    if (!connection) return false;
    if (connection->isConnecting()) return true;
    // A suspended connection waits for its session renewal, which starts on
    // the client's own timer: the clock moves on to it (an answer still owed
    // to a request written before the expiry is handed on when it comes).
    if (connection->isSuspended()) return false;
    const ZELConnectionContext* context = connection->context();
    return context && !context->mailbox().empty();
}

// The same for the shared network.
inline bool requestOnTheWire() { return ZELNetwork::hasNetwork() && requestOnTheWire(ZELNetwork::network()); }

} // namespace testsupport
