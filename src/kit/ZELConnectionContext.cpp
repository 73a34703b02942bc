/*
 * Moves request packages through two queues: dropWritePackage puts one in the outbox,
 * sendWritePackageThrowsSocket writes the oldest and files it in the mailbox, and a reply, timeout
 * or removal takes it out. Recycling returns mailbox packages to the outbox, marked for rebuilding
 * at the next write. Neither queue holds a null, since both ways in filter them. Timed-out
 * packages leave their queue before the delegate is called, because a callback may change the
 * queues or clear the delegate.
 */
#include "kit/ZELConnectionContext.h"

#include "kit/ZELConnection.h"
#include "kit/ZELNetwork.h"

#include <algorithm>

namespace {

// Overwrites the bytes so that no reply text stays in freed memory.
void wipe(std::vector<std::uint8_t>& bytes) {
    // Volatile keeps the compiler from dropping stores to memory that is never read again. Only
    // size() bytes are covered, so callers first resize to the capacity.
    volatile std::uint8_t* p = bytes.data();
    for (std::size_t i = 0; i < bytes.size(); ++i)
        p[i] = 0;
    bytes.clear();
}

template <typename Pred>
void eraseFrom(std::deque<ZELConnectionContext::Package>& box, Pred pred) {
    box.erase(std::remove_if(box.begin(), box.end(), pred), box.end());
}

// Takes the first package that matches out of the box (null when none does).
template <typename Pred>
ZELConnectionContext::Package takeFirst(std::deque<ZELConnectionContext::Package>& box, Pred pred) {
    auto it = std::find_if(box.begin(), box.end(), pred);
    if (it == box.end()) return nullptr;
    ZELConnectionContext::Package package = std::move(*it);
    box.erase(it);
    return package;
}

} // namespace

ZELConnectionContext::ZELConnectionContext(std::size_t capacity) {
    recBuffer_.reserve(kReceiveBufferStart);
    (void)capacity;
}

ZELConnectionContext::~ZELConnectionContext() {
    roughDraftBox_.clear();
    mailbox_.clear();
    // This needs no new storage and brings the tail behind the current end, where older bytes may
    // lie, within reach of wipe.
    recBuffer_.resize(recBuffer_.capacity());
    wipe(recBuffer_);
}

// The delegate supplies the envelope and dataAccessFromData frames it. The package keeps the
// envelope's id, by which its reply is later found in the mailbox.
ZELConnectionContext::Package ZELConnectionContext::writepackageWithBuilder(ZELRequestObserver* builder,
                                                                            ZELRequestObserver* parser,
                                                                            const std::string& identifier) {
    if (!delegate_) return nullptr;
    auto envelope = delegate_->context(*this, builder, identifier);
    if (!envelope || envelope->data.empty()) return nullptr;
    auto framed = dataAccessFromData(envelope->data);
    if (framed.empty()) return nullptr;
    auto package = ZELWritePackage::make(std::move(framed), envelope->packageID, builder, parser, identifier);
    package->writtenOnce = envelope->writtenOnce;
    return package;
}

ZELConnectionContext::Bytes ZELConnectionContext::dataAccessFromData(const Bytes& data) {
    return data;
}

std::shared_ptr<ZELNetMessage> ZELConnectionContext::getMessageFromCurrentContext() {
    return nullptr;
}

void ZELConnectionContext::appendData(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return;
    // With 10240 bytes of capacity, 10000 held and 500 arriving, 10500 does not fit, so max(20480,
    // 10500) = 20480 are reserved.
    if (recBuffer_.size() + size > recBuffer_.capacity()) {
        // Grow by hand so that the old storage is wiped before it is freed.
        Bytes larger;
        larger.reserve(std::max(recBuffer_.capacity() * 2, recBuffer_.size() + size));
        larger.assign(recBuffer_.begin(), recBuffer_.end());
        recBuffer_.resize(recBuffer_.capacity());
        wipe(recBuffer_);
        recBuffer_.swap(larger);
    }
    // The room exists by now, so no reallocation can leave an unwiped copy behind. The source must
    // not point into recBuffer_, which may just have been wiped.
    recBuffer_.insert(recBuffer_.end(), bytes, bytes + size);
}

void ZELConnectionContext::resetReceiveState() {
    recBuffer_.resize(recBuffer_.capacity());
    wipe(recBuffer_);
    // A buffer grown for one large reply is given back.
    if (recBuffer_.capacity() > 4 * kReceiveBufferStart) Bytes().swap(recBuffer_);
    recBuffer_.reserve(kReceiveBufferStart);
}

std::size_t ZELConnectionContext::dropWritePackage(Package package) {
    if (package) roughDraftBox_.push_front(std::move(package));
    return roughDraftBox_.size();
}

bool ZELConnectionContext::sendWritePackageThrowsSocket(ZELConnection& connection) {
    // A single-try package handed over longer ago than the kit may hold one
    // before its last write, by the clock that runs on while the machine
    // sleeps (the loop's stamps stood still), is not written: it is told
    // alone that it timed out, as the sweep tells one that never left.
    const double latestHandOff = ZELNetMessageNowCountingSleep() - ZELNetwork::longestHoldBeforeLastWrite();
    auto overdue = [&](const Package& p) { return p && p->isSingleTry() && p->handedOverAt < latestHandOff; };
    // The back is read afresh each round, since the callback may have changed the outbox. With the
    // clock at 1000 and a longest hold of 15, a hand-off at 980 lies below 985 and is told; one at
    // 990 ends the loop.
    while (!roughDraftBox_.empty() && overdue(roughDraftBox_.back())) {
        const PackageList one{std::move(roughDraftBox_.back())};
        roughDraftBox_.pop_back();
        if (!delegate_) continue;
        delegate_->contextResponseErrorWithPackages(*this, ZELError{ZELErrorTextTimeout, ZELErrorCodeTimeout},
                                                    &one);
        // The target let the queue go meanwhile: nothing more is written.
        if (!delegate_) return false;
    }
    if (roughDraftBox_.empty()) return false;
    Package package = std::move(roughDraftBox_.back());
    roughDraftBox_.pop_back();
    if (package && package->renewData) {
        // Asks the observer again: new package id, the token held now.
        auto rebuilt = writepackageWithBuilder(package->builder, package->parser, package->identifier);
        if (rebuilt && package->isSingleTry()) {
            // Still a submit: never resent, and rebuilt once only.
            rebuilt->tryTimes = package->tryTimes;
            // recyclingSingleTryAfterExpiry reads this flag on the new object; without it a second
            // expiry would send the request again.
            rebuilt->renewedAfterExpiry = package->renewedAfterExpiry;
            // The first hand-off time stays, so a rebuild wins no fresh holding period.
            rebuilt->handedOverAt = package->handedOverAt;
        }
        package = std::move(rebuilt);
    }
    if (!package || package->data.empty()) return false;
    package->writtenAt = ZELNetMessageNow();
    package->writtenOnStream = connection.streamNumber();
    // Filed before the write, so that a reply or failure raised while writing finds the package;
    // the local pointer keeps its data alive if the mailbox drops it meanwhile.
    mailbox_.push_back(package);
    connection.writeData(package->data);
    return true;
}

ZELConnectionContext::Package ZELConnectionContext::writePackageDoneWithPackageId(std::int32_t packageId) {
    return takeFirst(mailbox_, [packageId](const Package& p) { return p->packageID == packageId; });
}

ZELConnectionContext::Package ZELConnectionContext::writtenPackageWithId(std::int32_t packageId) const {
    auto it = std::find_if(mailbox_.begin(), mailbox_.end(),
                           [packageId](const Package& p) { return p->packageID == packageId; });
    return it == mailbox_.end() ? nullptr : *it;
}

ZELConnectionContext::Package ZELConnectionContext::takeRecycledPackageWithId(std::int32_t packageId,
                                                                              std::uint64_t stream) {
    // renewData marks a package written before, and the stream number keeps a reply read on
    // another stream from claiming it.
    return takeFirst(roughDraftBox_, [&](const Package& p) {
        return p && p->renewData && p->writtenOnStream == stream && p->packageID == packageId;
    });
}

void ZELConnectionContext::respondsToWritePackage(const Package& package, const ZELNetMessage& message) {
    if (!delegate_) return;
    if (message.isError) {
        const ZELError error = message.error.value_or(ZELError{});
        if (package) {
            const PackageList list{package};
            delegate_->contextResponseErrorWithPackages(*this, error, &list);
        } else {
            delegate_->contextResponseErrorWithPackages(*this, error, nullptr);
        }
        return;
    }
    if (package) {
        delegate_->contextResponseDataToParserForIdentifier(*this, message.data, package->parser,
                                                            package->identifier);
    } else {
        delegate_->contextResponseDataToParserForIdentifier(*this, message.data, nullptr, std::nullopt);
    }
}

void ZELConnectionContext::respondsToWritePackageWithMessage(const ZELNetMessage& message) {
    // The package leaves the mailbox before the delegate is called; a null result is still
    // reported, as unmatched.
    respondsToWritePackage(writePackageDoneWithPackageId(message.packageID), message);
}

std::size_t ZELConnectionContext::writePackagesTimeoutForInterval(double seconds) {
    const double now = ZELNetMessageNow();
    // The limit itself does not count: with 30 seconds, a package stamped 70 stays at 100 and goes
    // at 100.5. One without a parser goes at any age.
    auto isExpired = [&](const Package& p) { return !p->parser || now - p->timeStamp > seconds; };
    // Single-try packages are told one by one (a written one has an unknown
    // outcome, one that never left the outbox simply timed out), so they
    // stay in their boxes until their turn; the others go at once.
    auto toldAlone = [&](const Package& p) { return p->parser && p->isSingleTry(); };
    PackageList expired;
    for (auto* box : {&roughDraftBox_, &mailbox_}) {
        auto goesNow = [&](const Package& p) { return isExpired(p) && !toldAlone(p); };
        for (const auto& p : *box)
            if (goesNow(p)) expired.push_back(p);
        // Collecting and erasing use the same test and the same now, so exactly the listed
        // packages go, before the callback can touch the boxes.
        eraseFrom(*box, goesNow);
    }
    if (!expired.empty() && delegate_) {
        delegate_->contextResponseErrorWithPackages(*this, ZELError{ZELErrorTextTimeout, ZELErrorCodeTimeout},
                                                    &expired);
    }
    // Each is taken out just before it is told: a page that an earlier
    // answer closed has taken its own out as it went, and hears nothing.
    std::size_t told = expired.size();
    auto tellEach = [&](std::deque<Package>& box, const ZELError& error) {
        for (;;) {
            if (!delegate_) return; // the target let the queue go meanwhile
            // The search restarts each round because the callback may change the box and
            // invalidate an iterator. The time stays fixed, so a package stamped during a callback
            // is not taken.
            auto package = takeFirst(box, [&](const Package& p) { return toldAlone(p) && isExpired(p); });
            if (!package) return;
            const PackageList one{std::move(package)};
            ++told;
            delegate_->contextResponseErrorWithPackages(*this, error, &one);
        }
    };
    tellEach(roughDraftBox_, ZELError{ZELErrorTextTimeout, ZELErrorCodeTimeout});
    tellEach(mailbox_, ZELError{ZELErrorTextNoReply, ZELErrorCodeOutcomeUnknown});
    return told;
}

bool ZELConnectionContext::hasWrittenSingleTryOlderThan(double seconds) const {
    const double now = ZELNetMessageNow();
    return std::any_of(mailbox_.begin(), mailbox_.end(), [&](const Package& p) {
        return p && p->parser && p->isSingleTry() && now - p->timeStamp > seconds;
    });
}

std::size_t ZELConnectionContext::giveUpWrittenSingleTriesAfterSleep(double seconds) {
    const double now = ZELNetMessageNowCountingSleep();
    std::size_t told = 0;
    for (;;) {
        if (!delegate_) break; // the target let the queue go meanwhile
        // After 600 seconds asleep and 5 awake the wait is 605 by this clock but 5 by the loop's,
        // which would keep the package waiting. The outbox is left alone; the write checks its
        // hand-off times itself.
        auto package = takeFirst(mailbox_, [&](const Package& p) {
            return p && p->parser && p->isSingleTry() && now - p->timeStampCountingSleep > seconds;
        });
        if (!package) break;
        const PackageList one{std::move(package)};
        ++told;
        delegate_->contextResponseErrorWithPackages(
            *this, ZELError{ZELErrorTextNoReply, ZELErrorCodeOutcomeUnknown}, &one);
    }
    return told;
}

std::size_t ZELConnectionContext::timeOutWrittenPastWait(double seconds) {
    const double now = ZELNetMessageNow();
    // Here the limit counts: with 30 seconds, a package stamped 70 is taken at 100, where the
    // sweep would leave it and recycling could send it again.
    auto past = [&](const Package& p) { return p && !p->isSingleTry() && now - p->timeStamp >= seconds; };
    PackageList expired;
    for (const auto& p : mailbox_)
        if (past(p)) expired.push_back(p);
    if (expired.empty()) return 0;
    eraseFrom(mailbox_, past);
    if (delegate_)
        delegate_->contextResponseErrorWithPackages(*this, ZELError{ZELErrorTextTimeout, ZELErrorCodeTimeout},
                                                    &expired);
    return expired.size();
}

void ZELConnectionContext::recyclingPackageInMailbox() {
    std::deque<Package> kept;
    for (auto& package : mailbox_) {
        if (package->nextTry()) {
            package->renewData = true;
            // Going from the oldest and pushing each to the front keeps the order: with A then B
            // written and X waiting, the outbox becomes B, A, X and is written X, A, B.
            roughDraftBox_.push_front(package);
        } else {
            kept.push_back(package);
        }
    }
    mailbox_.swap(kept);
}

bool ZELConnectionContext::recyclingSingleTryAfterExpiry(const Package& package) {
    if (!package || package->renewedAfterExpiry) return false;
    // Found by pointer, not id, so the package must still be in the mailbox: writtenPackageWithId
    // leaves it there, writePackageDoneWithPackageId does not.
    auto it = std::find(mailbox_.begin(), mailbox_.end(), package);
    if (it == mailbox_.end()) return false;
    // This destroys the mailbox's pointer, so the caller passes one of its own, not a reference
    // into the mailbox.
    mailbox_.erase(it);
    package->renewedAfterExpiry = true;
    package->renewData = true;
    package->timeStamp = ZELNetMessageNow();
    package->timeStampCountingSleep = ZELNetMessageNowCountingSleep();
    // The waiting stamps start afresh for the second write, while handedOverAt keeps its value and
    // still limits the hold.
    roughDraftBox_.push_front(package);
    return true;
}

ZELConnectionContext::Package ZELConnectionContext::takeWrittenSingleTry() {
    return takeFirst(mailbox_, [](const Package& p) { return p && p->isSingleTry(); });
}

bool ZELConnectionContext::withdrawUnwritten(ZELRequestObserver* builder, const std::string& identifier) {
    // An empty identifier matches only an empty one here, while removeWritePackageToBuilder takes
    // it as all.
    auto waiting = [&](const Package& p) {
        return p && p->builder == builder && p->identifier == identifier;
    };
    const std::size_t before = roughDraftBox_.size();
    eraseFrom(roughDraftBox_, waiting);
    return roughDraftBox_.size() != before;
}

void ZELConnectionContext::removeWritePackageToBuilder(ZELRequestObserver* builder,
                                                       const std::string& identifier) {
    // For builder A and identifier x, A's package under y stays if it has a parser, while B's
    // package without a parser goes.
    auto matches = [&](const Package& p) {
        if (p->builder == builder) return identifier.empty() || !p->parser || p->identifier == identifier;
        return !p->builder || !p->parser;
    };
    eraseFrom(roughDraftBox_, matches);
    eraseFrom(mailbox_, matches);
}

void ZELConnectionContext::removeWritePackage(const Package& package) {
    if (!package) return;
    // Copied, because the argument may refer to the very element that is erased.
    const auto id = package->packageID;
    auto matches = [id](const Package& p) { return p->packageID == id; };
    eraseFrom(roughDraftBox_, matches);
    eraseFrom(mailbox_, matches);
}
