#pragma once

#include "kit/ZELHTTPResponse.h"
#include "kit/ZELNetMessage.h"
#include "kit/ZELWritePackage.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ZELConnection;
class ZELConnectionContext;
class ZELRequestObserver;

// The callback target of a connection context (the network). The first three
// are required; the two HTTP members default to "not implemented".
class ZELConnectionContextDelegate {
public:
    virtual ~ZELConnectionContextDelegate() = default;

    // context:dataWithBuilder:forIdentifier: the envelope of the builder's
    // request (bytes and package id), or null when it gives no text.
    virtual std::shared_ptr<ZELNetMessage> context(ZELConnectionContext& context, ZELRequestObserver* builder,
                                                   const std::string& identifier) = 0;
    // context:responseData:toParser:forIdentifier: a plain reply body for
    // the parser of a written request, or, with a null parser and no
    // identifier, a reply that matched no written request.
    virtual void contextResponseDataToParserForIdentifier(ZELConnectionContext& context,
                                                          const std::vector<std::uint8_t>& data,
                                                          ZELRequestObserver* parser,
                                                          const std::optional<std::string>& identifier) = 0;
    // context:responseError:withPackages: a failure for the packages listed
    // (none: a failure that matched no package).
    virtual void
    contextResponseErrorWithPackages(ZELConnectionContext& context, const ZELError& error,
                                     const std::vector<std::shared_ptr<ZELWritePackage>>* packages) = 0;

    // httpContext:messageWithResponse: the reply's message (the reply
    // reader). Null: not implemented; the body then goes on with id 0.
    virtual std::shared_ptr<ZELNetMessage> httpContext(ZELConnectionContext& context,
                                                       const ZELHTTPResponse& response) {
        return nullptr;
    }
    // httpContextWantsHostXOnline: the server's host:port for the gateway
    // header in proxy mode. Nothing: not implemented.
    virtual std::optional<std::string> httpContextWantsHostXOnline(ZELConnectionContext& context) {
        return std::nullopt;
    }
};

// The request queue of a connection: the outbox of packages waiting to be
// written (newest at the front, the oldest at the back goes first), the
// mailbox of packages written and waiting for their reply (in the order
// written), and the received bytes not yet cut into replies. This base frames
// nothing; ZELHttpConnectionContext frames HTTP.
class ZELConnectionContext {
public:
    using Bytes = std::vector<std::uint8_t>;
    using Package = std::shared_ptr<ZELWritePackage>;
    using PackageList = std::vector<Package>;

    explicit ZELConnectionContext(std::size_t capacity = 10);
    virtual ~ZELConnectionContext();
    ZELConnectionContext(const ZELConnectionContext&) = delete;
    ZELConnectionContext& operator=(const ZELConnectionContext&) = delete;

    ZELConnectionContextDelegate* delegate() const { return delegate_; }
    void setDelegate(ZELConnectionContextDelegate* delegate) { delegate_ = delegate; }
    bool isProxy() const { return isProxy_; }
    void setIsProxy(bool proxy) { isProxy_ = proxy; }

    // A package for the builder's request (envelope, then framing), or null.
    Package writepackageWithBuilder(ZELRequestObserver* builder, ZELRequestObserver* parser,
                                    const std::string& identifier);

    // Framing: the bytes to write for an envelope (the base: unchanged).
    virtual Bytes dataAccessFromData(const Bytes& data);
    // Framing: the next complete reply, or null (the base: always null).
    virtual std::shared_ptr<ZELNetMessage> getMessageFromCurrentContext();

    void appendData(const std::uint8_t* bytes, std::size_t size);
    void appendData(const Bytes& bytes) { appendData(bytes.data(), bytes.size()); }
    const Bytes& recBuffer() const { return recBuffer_; }
    // Why the received bytes can no longer be cut into replies (a framing
    // limit was passed); the connection is then dropped. Nothing while the
    // stream is sound.
    virtual std::optional<std::string> receiveError() const { return std::nullopt; }
    // Bytes of a reply have arrived and wait for the rest.
    bool hasPartialReply() const { return !recBuffer_.empty(); }
    // Wipes the received bytes and forgets any reply begun: every new
    // connection starts from an empty stream.
    virtual void resetReceiveState();

    // Puts the package at the front of the outbox; answers the outbox count.
    std::size_t dropWritePackage(Package package);
    bool nextWritePackage() const { return !roughDraftBox_.empty(); }
    bool isIdle() const { return roughDraftBox_.empty() && mailbox_.empty(); }

    // Writes the oldest waiting package (rebuilt first when marked): false
    // when there was nothing to write.
    bool sendWritePackageThrowsSocket(ZELConnection& connection);
    // The first mailbox package with the id, taken out; or null.
    Package writePackageDoneWithPackageId(std::int32_t packageId);
    // The first mailbox package with the id, left in place; or null.
    Package writtenPackageWithId(std::int32_t packageId) const;
    // A package written on the stream and put back in the outbox to be
    // rebuilt after a session expiry, whose answer under the old session
    // comes now: taken out of the outbox (it is answered, never written
    // again); null when no such package has the id.
    Package takeRecycledPackageWithId(std::int32_t packageId, std::uint64_t stream);

    void respondsToWritePackage(const Package& package, const ZELNetMessage& message);
    void respondsToWritePackageWithMessage(const ZELNetMessage& message);

    // Takes every package older than the interval (or without parser) out of
    // both boxes and reports them at once with code 3; answers how many.
    // A single-try package is reported on its own: with code 4 (outcome
    // unknown) when it was written, with code 3 when it never was.
    std::size_t writePackagesTimeoutForInterval(double seconds);
    // A written single-try package that the sweep at this interval gives
    // up on waits in the mailbox.
    bool hasWrittenSingleTryOlderThan(double seconds) const;
    // After a sleep of the machine: each written single-try package whose
    // answer has been awaited longer than the interval by the clock that
    // runs on while the machine sleeps (the loop's stood still) is taken out
    // and told on its own, as the sweep tells one (code 4, no reply);
    // answers how many.
    std::size_t giveUpWrittenSingleTriesAfterSleep(double seconds);
    // After a disconnect, before recycling: each written package (not a
    // single try, which is told on its own) whose answer wait of the
    // interval has passed, by the loop's clock as the sweep counts it, has
    // timed out: it is taken out, never written again, and reported as the
    // sweep reports one (code 3, all of them in one list); answers how many.
    std::size_t timeOutWrittenPastWait(double seconds);
    // After a session expiry or a disconnect: mailbox packages with a resend
    // left go back to the outbox, marked for rebuilding.
    void recyclingPackageInMailbox();
    // After a session expiry reported for a single-try package: the server
    // handled nothing under the old session, so it goes back to the outbox
    // (behind what waits there), marked for rebuilding, once. False, with
    // the package left in the mailbox, when it was rebuilt once already.
    bool recyclingSingleTryAfterExpiry(const Package& package);
    // After a lost connection, once the mailbox is recycled: a written
    // single-try request (an order, a transfer) is never resent, since the
    // server may have acted on it before the line broke; it stays in the
    // mailbox, and this takes out the first of them (null when none is
    // left). Taken one at a time, each after the last was told, so that one
    // whose observer went away meanwhile (and withdrew it) is never told.
    Package takeWrittenSingleTry();
    // Takes the builder's package under the identifier out of the outbox,
    // where it waits to be written: never written yet, or put back to be
    // written again (a single try only after a session expiry, under which
    // the server handled nothing of it). True when it was there; none is
    // then left to go. One in the mailbox, written and waiting for its
    // answer, stays.
    bool withdrawUnwritten(ZELRequestObserver* builder, const std::string& identifier);
    // Drops the builder's packages (all of them for an empty identifier) and
    // every package without builder or parser, from both boxes; no callback.
    void removeWritePackageToBuilder(ZELRequestObserver* builder, const std::string& identifier);
    void removeWritePackageWithBuilder(ZELRequestObserver* builder) {
        removeWritePackageToBuilder(builder, {});
    }
    // Drops every package with that package's id from both boxes.
    void removeWritePackage(const Package& package);

    // Read access for the connection and tests.
    const std::deque<Package>& roughDraftBox() const { return roughDraftBox_; }
    const std::deque<Package>& mailbox() const { return mailbox_; }

protected:
    static constexpr std::size_t kReceiveBufferStart = 10240;
    Bytes recBuffer_;

private:
    std::deque<Package> roughDraftBox_;
    std::deque<Package> mailbox_;
    ZELConnectionContextDelegate* delegate_ = nullptr;
    bool isProxy_ = false;
};
