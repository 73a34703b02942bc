#pragma once

// Whether the kit's network has nothing outstanding (see ClientWait.h).

#include "kit/ZELConnection.h"
#include "kit/ZELConnectionContext.h"
#include "kit/ZELNetwork.h"

namespace testsupport {

// No connection being set up, no request waiting to be written or written
// and unanswered (a reply half read belongs to a request still in the
// mailbox; received bytes that no request waits for do not count).
inline bool networkIdle() {
    if (!ZELNetwork::hasNetwork()) return true;
    const ZELConnection* connection = ZELNetwork::network().connection();
    if (!connection) return true;
    if (connection->isConnecting()) return false;
    const ZELConnectionContext* context = connection->context();
    return !context || context->isIdle();
}

// A request is on the wire: written and unanswered (its reply perhaps half
// read), or the connection is being set up. What waits in the outbox does
// not count: it may wait for the client's own timer (a resend, a renewal).
inline bool requestOnTheWire() {
    if (!ZELNetwork::hasNetwork()) return false;
    const ZELConnection* connection = ZELNetwork::network().connection();
    if (!connection) return false;
    if (connection->isConnecting()) return true;
    // A suspended connection waits for its session renewal, which starts on
    // the client's own timer: the replies behind the expiry wait meanwhile.
    if (connection->isSuspended()) return false;
    const ZELConnectionContext* context = connection->context();
    return context && !context->mailbox().empty();
}

} // namespace testsupport
