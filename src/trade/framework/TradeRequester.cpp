#include "trade/framework/TradeRequester.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "foundation/DelayedCall.h"
#include "foundation/Text.h"
#include "quote/ZELLogonState.h"
#include "quote/ZELManager.h"
#include "trade/framework/LockScreenView.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"

namespace {

TradeUnknownOutcomes& outcomesOf(const std::string& account) {
    return TradeDataBase::sharedInstance().unknownOutcomesOf(account);
}

// What became of a submit whose reply the page could not read as the
// counter's answer.
constexpr const char* kReplyWithoutAnswer = "应答中没有处理结果";

// The kit tells a read nothing when its tries run out: the page's wait ends
// after the answer wait that the quote screens keep too.
std::string giveUpActionOf(const std::string& key) {
    return "giveUp " + key;
}

// Every requester alive, for the trade lock.
std::vector<TradeRequester*>& liveRequesters() {
    static std::vector<TradeRequester*> live;
    return live;
}

bool isAlive(const TradeRequester* requester) {
    const auto& live = liveRequesters();
    return std::find(live.begin(), live.end(), requester) != live.end();
}

// The error set that fails a reply (see Options::setZeroDecides), or null.
ZELTCRS* errorSetOf(const ZELTCRS::List& sets, bool setZeroDecides) {
    if (setZeroDecides) {
        ZELTCRS* first = trade::setAt(sets, 0);
        return first && first->isError() ? first : nullptr;
    }
    for (const auto& set : sets)
        if (set && set->isError()) return set.get();
    return nullptr;
}

} // namespace

TradeRequester::TradeRequester(TradeRequestHost& host) : host_(host) {
    TradeSubmitKeeper::shared().listen(*this);
    liveRequesters().push_back(this);
}

TradeRequester::~TradeRequester() {
    TradeSubmitKeeper::shared().unlisten(*this);
    std::erase(liveRequesters(), this);
    cancelAll();
}

void TradeRequester::giveUp(const std::string& key) {
    // An answer the line already holds is taken first, never told as
    // missing; its page may close and end this requester as it hears it.
    auto it = pending_.find(key);
    if (it == pending_.end() || it->second.submit) return;
    const std::uint64_t sending = it->second.sending;
    const std::weak_ptr<int> alive = alive_;
    TradeNetwork::readReceived();
    if (alive.expired()) return;
    // A handler that heard the line may have sent the key again: that new
    // read has a wait of its own.
    it = pending_.find(key);
    if (it == pending_.end() || it->second.submit || it->second.sending != sending || it->second.waitsForUnlock)
        return;
    // Taken out first: a reply that still comes under the key is dropped,
    // and a try the network would send again finds no text.
    Pending pending = std::move(it->second);
    pending_.erase(it);
    if (started_.erase(key) != 0) host_.tradeRequestStopped(key);
    const std::string text =
        trade::failureText(ZELErrorTextTimeout, ZELErrorCodeTimeout, pending.options.fullWidthBrackets);
    if (pending.options.onTransportFailure) {
        pending.options.onTransportFailure(text);
        return;
    }
    fail(pending, key, text);
}

bool TradeRequester::send(const std::string& key, std::uint32_t tryTimes, const TradeRequestText& text,
                          ReplyHandler onReply, Options options) {
    return start(key, tryTimes, text, std::move(onReply), std::move(options), std::nullopt);
}

bool TradeRequester::submit(const std::string& key, TradeSubmitNote note, const TradeRequestText& text,
                            ReplyHandler onReply, Options options) {
    return start(key, TradeNetwork::kSubmitTries, text, std::move(onReply), std::move(options),
                 std::move(note));
}

bool TradeRequester::start(const std::string& key, std::uint32_t tryTimes, const TradeRequestText& text,
                           ReplyHandler onReply, Options options, std::optional<TradeSubmitNote> note) {
    auto built = text.text();
    if (!built) {
        host_.tradeRequestRefused(key, text.refusedField());
        return false;
    }
    if (built->empty()) return false;
    Pending pending{std::move(*built), std::move(onReply), std::move(options),
                    tryTimes,          std::nullopt,       0};
    if (note && LockScreenView::lockScreanStatus()) {
        // Not even asked about while the trade is locked: told as not sent.
        failSubmit(pending, key, TradeSubmitKeeper::kNotSentLocked);
        return false;
    }
    if (note) {
        auto& store = TradeDataBase::sharedInstance();
        std::string order = TradeUnknownOutcomes::orderOf(pending.text, note->thing);
        const bool fullWidth = pending.options.fullWidthBrackets;
        TradeSubmit submit{TradeSubmitKeeper::nextSerial(), std::move(order), store.outcomeAccount(),
                           std::move(*note),                  foundation::Date::now(), fullWidth,
                           store.loginNumber()};
        // Held for the question, it is nobody's until the customer sends it.
        pending.submit = std::move(submit);
        auto& outcomes = outcomesOf(pending.submit->account);
        // A marks file a failed write left behind takes the marks now.
        outcomes.save();
        const TradeUnknownOutcome* earlier = outcomes.find(pending.submit->order);
        if (earlier || outcomes.isEarlierUnreadable()) {
            // The counter may have the earlier one (any order of the
            // account, when what this device kept of them cannot be read):
            // the customer says whether this one goes too.
            pending.earlierUnreadable = !earlier;
            const Pending& asking = held_[key] = std::move(pending);
            if (earlier ? host_.tradeRequestAskBeforeResubmit(key, *earlier)
                        : host_.tradeRequestAskWithEarlierUnreadable(key, asking.submit->note))
                return true;
            pending = std::move(held_[key]);
            held_.erase(key);
        }
    }
    return go(key, std::move(pending));
}

bool TradeRequester::go(const std::string& key, Pending pending) {
    const std::uint32_t tries = pending.tryTimes;
    if (auto earlier = pending_.find(key); earlier != pending_.end() && earlier->second.courier) {
        // A submit still under way under the key is not withdrawn: the
        // keeper tells its outcome.
        TradeSubmitKeeper::shared().detach(earlier->second.courier);
        pending_.erase(earlier);
    }
    if (pending.submit) {
        pending.submit->sentAt = foundation::Date::now();
        // The kit may write it later than now, and the line hold it longer.
        if (const auto latest = ZELLogonState::shared().serverLatestNow())
            pending.submit->serverLatestSentAt = TradeUnknownOutcomes::latestReachOf(*latest);
        else
            pending.submit->serverLatestSentAt.reset();
        pending.submit->login = TradeDataBase::sharedInstance().loginNumber();
        const TradeSubmit submit = *pending.submit;
        const std::string text = pending.text;
        const bool encrypt = pending.options.encrypt;
        submits_[key] = submit;
        pending_[key] = std::move(pending);
        std::string notSent;
        const std::uint64_t courier =
            TradeSubmitKeeper::shared().send(*this, key, text, encrypt, submit, notSent);
        auto it = pending_.find(key);
        // Unless the network settled it at once.
        if (it == pending_.end() || !it->second.submit || it->second.submit->serial != submit.serial)
            return courier != 0;
        if (courier) {
            it->second.courier = courier;
            return true;
        }
        // It did not go: the page tells the customer why.
        Pending unsent = std::move(it->second);
        pending_.erase(it);
        failSubmit(unsent, key, notSent);
        return false;
    }
    // A submit is told by the network whatever becomes of it; a read is
    // given up after the answer wait.
    foundation::cancelPreviousPerformRequests(this, giveUpActionOf(key));
    pending.sending = ++sendings_;
    if (heldByLock()) {
        // Not written under the trade lock: it goes once the password has
        // unlocked the trade. One of the key still waiting to be written
        // gives way to it; the answer to one written already is not its.
        pending.waitsForUnlock = true;
        pending_[key] = std::move(pending);
        if (TradeNetwork::withdrawUnwritten(*this, key) && started_.erase(key) != 0) host_.tradeRequestStopped(key);
        return true;
    }
    foundation::performAfterDelay(this, giveUpActionOf(key), ZELManager::kGiveUpSeconds,
                                  [this, key] { giveUp(key); });
    pending_[key] = std::move(pending);
    TradeNetwork::send(*this, key, tries);
    return true;
}

// ---- The trade lock ------------------------------------------------------------------

bool TradeRequester::heldByLock() const {
    return LockScreenView::lockScreanStatus() && !host_.tradeRequestsOutsideSession();
}

void TradeRequester::waitForUnlock(const std::string& key) {
    auto it = pending_.find(key);
    if (it == pending_.end() || it->second.submit) return;
    it->second.waitsForUnlock = true;
    foundation::cancelPreviousPerformRequests(this, giveUpActionOf(key));
    if (started_.erase(key) != 0) host_.tradeRequestStopped(key);
}

void TradeRequester::lockCame() {
    const std::vector<TradeRequester*> live = liveRequesters();
    for (TradeRequester* requester : live) {
        // A host that heard its waiting end may have let another go.
        if (!isAlive(requester) || !requester->heldByLock()) continue;
        std::vector<std::string> taken;
        for (const auto& [key, pending] : requester->pending_)
            if (!pending.submit && !pending.waitsForUnlock && TradeNetwork::withdrawUnwritten(*requester, key))
                taken.push_back(key);
        const std::weak_ptr<int> alive = requester->alive_;
        for (const auto& key : taken) {
            if (alive.expired()) break;
            requester->waitForUnlock(key);
        }
    }
}

void TradeRequester::lockOver(bool unlocked) {
    const std::vector<TradeRequester*> live = liveRequesters();
    for (TradeRequester* requester : live) {
        if (!isAlive(requester)) continue;
        std::vector<std::string> waiting;
        for (const auto& [key, pending] : requester->pending_)
            if (pending.waitsForUnlock) waiting.push_back(key);
        const std::weak_ptr<int> alive = requester->alive_;
        for (const auto& key : waiting) {
            if (alive.expired()) break;
            auto it = requester->pending_.find(key);
            if (it == requester->pending_.end() || !it->second.waitsForUnlock) continue;
            Pending pending = std::move(it->second);
            requester->pending_.erase(it);
            // Asked under the session the lock has ended: it does not go.
            if (!unlocked) continue;
            pending.waitsForUnlock = false;
            requester->go(key, std::move(pending));
        }
    }
}

void TradeRequester::sendHeld(const std::string& key) {
    auto it = held_.find(key);
    if (it == held_.end()) return;
    Pending pending = std::move(it->second);
    held_.erase(it);
    // The customer has checked the account's orders and goes on: what could
    // not be read is asked about no more.
    if (pending.earlierUnreadable) outcomesOf(pending.submit->account).goOnWithoutEarlier();
    // The customer has checked and wants it sent again: its own mark takes
    // the place of the order's until the counter answers it (every other
    // order's mark stays).
    go(key, std::move(pending));
}

void TradeRequester::dropHeld(const std::string& key) {
    if (held_.erase(key) != 0) host_.tradeRequestHeldDropped(key);
}

bool TradeRequester::isOutcomeUnknown(const std::string& key) const {
    auto it = submits_.find(key);
    return it != submits_.end() && outcomesOf(it->second.account).contains(it->second.order);
}

void TradeRequester::markOutcomeUnknown(const std::string& key) {
    // The submit whose reply is read now, whatever the key holds since.
    if (const TradeSubmit* answering = TradeSubmitKeeper::answeringFor(this, key))
        TradeSubmitKeeper::markUnknown(*answering, kReplyWithoutAnswer, false);
}

void TradeRequester::cancelAllAndStop() {
    const std::set<std::string> started = std::move(started_);
    cancelAll();
    for (const auto& key : started)
        host_.tradeRequestStopped(key);
}

void TradeRequester::cancelAll() {
    for (auto& [key, pending] : pending_)
        if (pending.courier) TradeSubmitKeeper::shared().detach(pending.courier);
    pending_.clear();
    held_.clear();
    started_.clear();
    foundation::cancelPreviousPerformRequests(this);
    TradeNetwork::cancel(*this);
}

std::optional<std::string> TradeRequester::requestStringForIndentifier(const std::string& identifier) {
    auto it = pending_.find(identifier);
    if (it == pending_.end()) return std::nullopt;
    if (!it->second.submit && heldByLock()) {
        // The kit asks to write it again under the trade lock (a copy
        // rebuilt after a session expiry or a lost line): without its text
        // the kit drops that copy, and the read waits for the unlock.
        waitForUnlock(identifier);
        return std::nullopt;
    }
    return it->second.text;
}

std::optional<bool> TradeRequester::requestEcryptForIndentifier(const std::string& identifier) {
    auto it = pending_.find(identifier);
    return it == pending_.end() || it->second.options.encrypt;
}

void TradeRequester::starNetworkActivityIndicatorForIndentifier(const std::string& identifier) {
    if (started_.insert(identifier).second) host_.tradeRequestStarted(identifier);
}

void TradeRequester::stopNetworkActivityIndicatorForIndentifier(const std::string& identifier) {
    if (started_.erase(identifier) != 0) host_.tradeRequestStopped(identifier);
}

bool TradeRequester::respondWithRecordSet(const RecordSets& recordSets, const std::string& identifier) {
    auto it = pending_.find(identifier);
    // A request that wants the plain body too: the network offers that form
    // only when this one declines.
    if (it != pending_.end() && it->second.options.onReplyWithData) return false;
    deliver(recordSets, identifier, nullptr);
    return true;
}

bool TradeRequester::respondWithRecordSetForIndentifierWithData(const RecordSets& recordSets,
                                                                const std::string& identifier,
                                                                const std::vector<std::uint8_t>& data) {
    deliver(recordSets, identifier, &data);
    return true;
}

void TradeRequester::deliver(const RecordSets& recordSets, const std::string& identifier,
                             const std::vector<std::uint8_t>* body) {
    auto it = pending_.find(identifier);
    // One that waits for the unlock has nothing on the line: the answer was
    // an earlier sending's of its key.
    if (it == pending_.end() || it->second.courier || it->second.waitsForUnlock) return;
    Pending pending = std::move(it->second);
    pending_.erase(it);
    handle(pending, identifier, recordSets, body);
}

bool TradeRequester::submitReplied(const std::string& key, const RecordSets& recordSets,
                                   const std::vector<std::uint8_t>* body) {
    auto it = pending_.find(key);
    if (it == pending_.end() || !it->second.submit) return true;
    // A request that wants the plain body too: the network offers that form
    // only when this one declines.
    if (!body && it->second.options.onReplyWithData) return false;
    Pending pending = std::move(it->second);
    pending_.erase(it);
    const TradeSubmit submit = *pending.submit;
    static const ZELTCRS::List kNone;
    const ZELTCRS::List& sets = recordSets ? *recordSets : kNone;
    ZELTCRS* refusal = errorSetOf(sets, pending.options.setZeroDecides);
    // What the answer changes in the session (the sender's: the courier
    // leaves a page of another login out).
    if (!refusal && submit.note.apply) submit.note.apply(sets);
    // The counter answered (or refused). Told by the page (which may go
    // meanwhile), the submit is answered once the customer has seen it told,
    // unless the page found the answer unreadable and marked it unknown.
    TradeAlerts::Telling telling;
    {
        const TradeSubmitKeeper::Answering answering(this, key, submit);
        handle(pending, key, recordSets, body);
    }
    const std::string told = refusal ? refusal->getError() : TradeSubmitKeeper::answerOf(submit, sets).message;
    using Told = TradeSubmitKeeper::Told;
    TradeSubmitKeeper::endTelling(telling, submit, told, refusal ? Told::Refused : Told::Booked);
    return true;
}

void TradeRequester::submitFailed(const std::string& key, const ZELError& error) {
    auto it = pending_.find(key);
    if (it == pending_.end() || !it->second.submit) return;
    Pending pending = std::move(it->second);
    pending_.erase(it);
    const std::string words = TradeSubmitKeeper::failureOf(*pending.submit, error);
    // Only one that never left the queue times out.
    tellSubmitFailure(pending, key, words, error.code == ZELErrorCodeTimeout);
}

void TradeRequester::submitNotSent(const std::string& key, const std::string& words) {
    auto it = pending_.find(key);
    if (it == pending_.end() || !it->second.submit) return;
    Pending pending = std::move(it->second);
    pending_.erase(it);
    tellSubmitFailure(pending, key, words, true);
}

void TradeRequester::tellSubmitFailure(Pending& pending, const std::string& key, const std::string& words,
                                       bool neverLeft) {
    const TradeSubmit submit = *pending.submit;
    TradeAlerts::Telling telling;
    failSubmit(pending, key, words);
    // Never left the phone: settled once its words are seen.
    if (neverLeft) TradeSubmitKeeper::endTelling(telling, submit, words, TradeSubmitKeeper::Told::NeverLeft);
}

void TradeRequester::failSubmit(Pending& pending, const std::string& key, const std::string& message) {
    if (pending.options.onTransportFailure)
        pending.options.onTransportFailure(message);
    else
        fail(pending, key, message);
}

bool TradeRequester::holdsSubmit(const std::string& key, std::uint64_t serial) const {
    auto it = pending_.find(key);
    return it != pending_.end() && it->second.submit && it->second.submit->serial == serial;
}

void TradeRequester::submitOrphaned(const std::string& key) {
    if (auto it = pending_.find(key); it != pending_.end() && it->second.submit) pending_.erase(it);
}

void TradeRequester::tradeOutcomeChanged(const std::string& account, const std::string& order,
                                         const TradeUnknownOutcome* now) {
    std::vector<std::string> asking;
    for (const auto& [key, held] : held_)
        if (held.submit && held.submit->account == account && held.submit->order == order)
            asking.push_back(key);
    for (const auto& key : asking)
        if (held_.count(key) != 0) host_.tradeRequestHeldOutcomeChanged(key, now);
}

void TradeRequester::handle(Pending& pending, const std::string& key, const RecordSets& recordSets,
                            const std::vector<std::uint8_t>* body) {
    static const ZELTCRS::List kNone;
    const ZELTCRS::List& sets = recordSets ? *recordSets : kNone;
    if (ZELTCRS* errorSet = errorSetOf(sets, pending.options.setZeroDecides)) {
        if (pending.options.onErrorSet)
            pending.options.onErrorSet(*errorSet);
        else
            fail(pending, key, errorSet->getError());
        return;
    }
    if (body && pending.options.onReplyWithData) {
        pending.options.onReplyWithData(sets, *body);
    } else if (pending.onReply) {
        pending.onReply(sets);
    }
}

void TradeRequester::respondWithError(const ZELError& error, const std::string& identifier) {
    auto it = pending_.find(identifier);
    if (it == pending_.end() || it->second.courier || it->second.waitsForUnlock) return;
    Pending pending = std::move(it->second);
    pending_.erase(it);
    const std::string text = trade::failureText(error.message, error.code, pending.options.fullWidthBrackets);
    if (pending.options.onTransportFailure) {
        pending.options.onTransportFailure(text);
        return;
    }
    fail(pending, identifier, text);
}

void TradeRequester::fail(Pending& pending, const std::string& key, const std::string& message) {
    if (pending.options.onFailure)
        pending.options.onFailure(message);
    else
        host_.tradeRequestFailed(key, message);
}
