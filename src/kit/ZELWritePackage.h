#pragma once

#include "kit/ZELNetMessage.h"

#include <cstdint>
#include <memory>
#include <string>

class ZELRequestObserver;

// One queued request: the framed bytes as data, the envelope's package id,
// its time stamp (made, or last resent or recycled), and who built it and
// parses its reply.
class ZELWritePackage : public ZELNetMessage {
public:
    static std::shared_ptr<ZELWritePackage> make(Bytes framed, std::int32_t packageId,
                                                 ZELRequestObserver* builder, ZELRequestObserver* parser,
                                                 std::string identifier);

    // Uses one resend: false when none is left, and always for a single-try
    // package (never resent after a reply or a lost line: only a session
    // expiry, under which the server handled nothing, has it rebuilt once);
    // otherwise the time stamp becomes now and the answer is true. A count
    // of n > 1 allows n resends.
    bool nextTry();
    void resetTryTimes() { tryCout = 0; }
    // Written once: a request that changes something at the server (its
    // envelope says so: a rating, a favourite, a submit), or one sent with
    // one try. It must never reach the server twice.
    bool isSingleTry() const { return writtenOnce || tryTimes == 1; }

    // A single-try package that the server refused unread for an expired
    // session and that was rebuilt for the new one: a second expiry leaves
    // its outcome unknown.
    bool renewedAfterExpiry = false;
    // When it was first made, on the clock that counts the machine's sleep
    // (ZELNetMessageNowCountingSleep); a copy rebuilt after a session
    // renewal keeps it. The loop's time stamp stands still while the
    // machine sleeps; this one does not.
    double handedOverAt = 0;
    // The time stamp on that clock: when it was made, or last resent or
    // recycled. How long its answer has been awaited, a sleep counted.
    double timeStampCountingSleep = 0;

    // When it was last written, and on which stream of its connection (0:
    // not written yet): a written request waits for its answer on that
    // stream only.
    double writtenAt = 0;
    std::uint64_t writtenOnStream = 0;

    ZELRequestObserver* builder = nullptr; // not held
    ZELRequestObserver* parser = nullptr;  // not held
    std::string identifier;
    std::uint32_t tryTimes = 0; // resends allowed
    std::uint32_t tryCout = 0;  // resends used
};
