#include "trade/framework/TradeSubmitKeeper.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "kit/ZELNetMessage.h"
#include "quote/ZELLogonState.h"
#include "trade/framework/LockScreenView.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"

namespace {

TradeUnknownOutcomes& outcomesOf(const std::string& account) {
    return TradeDataBase::sharedInstance().unknownOutcomesOf(account);
}

// What happened to a submit, told in the kit's words without their common
// tail ("网络连接中断").
std::string happenedOf(const std::string& message) {
    const std::string_view tail = ZELErrorTextOutcomeUnknownTail;
    if (message.size() > tail.size() && foundation::text::hasSuffix(message, tail))
        return message.substr(0, message.size() - tail.size());
    return message;
}

// What became of a submit whose reply does not say what the counter did.
constexpr const char* kReplyWithoutAnswer = "应答中没有处理结果";

// A reply without error of a submit that states no words of its own (a
// step of a wizard that goes on to the next): what it sent, taken.
TradeSubmitAnswer takenAnswer(const TradeSubmitNote& note) {
    const std::string what = note.what.empty() ? std::string() : note.what + "\n";
    return {TradeAlerts::kTipTitle, what + "已提交", true};
}

void tell(const std::string& title, const std::string& message) {
    if (message.empty()) return; // the page says nothing of it either
    TradeAlerts::showAlert(title, message, nullptr, {TradeAlerts::kCloseButton});
}

} // namespace

// ---- Marks ---------------------------------------------------------------------------

std::string TradeSubmitKeeper::notSentUnkept(const std::string& why) {
    return std::string(kNotSent) + "本机无法保存提交记录（" + why + "），请处理后重试";
}

std::uint64_t TradeSubmitKeeper::nextSerial() {
    return ++shared().lastSerial_;
}

namespace {

// The words as the marks file keeps them (bounded): what the order's mark
// holds is what the file holds.
TradeUnknownOutcome outcomeOf(const TradeSubmit& submit, std::string happened, bool answered) {
    using Kept = TradeUnknownOutcomes;
    return {submit.order,  {Kept::keptWords(submit.note.what), Kept::keptWords(submit.note.checkIn)},
            submit.sentAt, Kept::keptWords(std::move(happened)),
            answered,      submit.serverLatestSentAt,
            submit.serial};
}

// How surely an owed outcome may be on the books unseen (see the class): no
// answer at all, then a failure status (or an entry of the file, which may
// be one), then an answer that came.
int unknownness(const TradeUnknownOutcome& outcome, bool answerInHand) {
    if (answerInHand) return 0;
    return outcome.answered ? 1 : 2;
}

bool isSameOutcome(const TradeUnknownOutcome& a, const TradeUnknownOutcome& b) {
    return a.order == b.order && a.note.what == b.note.what && a.note.checkIn == b.note.checkIn &&
           a.sentAt == b.sentAt && a.happened == b.happened && a.answered == b.answered &&
           a.serverLatestSentAt == b.serverLatestSentAt && a.serial == b.serial && a.beside == b.beside;
}

} // namespace

TradeSubmitKeeper::Track::Entry* TradeSubmitKeeper::Track::entryOf(std::uint64_t serial) {
    for (auto& entry : entries)
        if (entry.serial == serial) return &entry;
    return nullptr;
}

bool TradeSubmitKeeper::markSent(const TradeSubmit& submit) {
    auto& keeper = shared();
    auto& outcomes = outcomesOf(submit.account);
    auto [track, fresh] = keeper.tracks_.try_emplace(TrackKey{submit.account, submit.order});
    // What was owed on the order before any of its submits under way.
    if (fresh)
        if (const TradeUnknownOutcome* earlier = outcomes.find(submit.order)) track->second.before = *earlier;
    TradeUnknownOutcome mark = outcomeOf(submit, kAwaitingAnswer, false);
    if (!outcomes.add(mark)) {
        if (fresh) keeper.tracks_.erase(track);
        return false;
    }
    track->second.entries.push_back({.serial = submit.serial, .outcome = std::move(mark)});
    keeper.changed(submit.account, submit.order, outcomes.find(submit.order));
    return true;
}

TradeSubmitKeeper::Track::Entry* TradeSubmitKeeper::followed(const TradeSubmit& submit) {
    auto track = tracks_.find(TrackKey{submit.account, submit.order});
    return track == tracks_.end() ? nullptr : track->second.entryOf(submit.serial);
}

std::optional<TradeUnknownOutcome> TradeSubmitKeeper::Track::mark() const {
    // The latest of the least known: an answer to one submit never stands
    // in for another whose outcome is unknown.
    const TradeUnknownOutcome* marked = nullptr;
    int markedRank = -1;
    auto consider = [&](const TradeUnknownOutcome& outcome, int rank) {
        if (rank <= markedRank) return;
        marked = &outcome;
        markedRank = rank;
    };
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        if (entry->owed()) consider(entry->outcome, unknownness(entry->outcome, entry->answerInHand));
    if (before && !beforeSettled) consider(*before, unknownness(*before, false));
    if (!marked) return std::nullopt;
    TradeUnknownOutcome mark = *marked;
    // The mark names beside it the latest answer that came unseen for
    // another of the submits: that answer is told with it, never in its
    // place (an unseen booking beside a later unseen refusal too). A
    // booking comes first: of the answers nobody saw, it is the one that
    // makes the order go twice. Without one, what was owed before them
    // keeps the answer it named beside it (the question that named it was
    // on screen when they went, as an answer named alone is).
    const Entry* unseen = nullptr;
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        if (entry->owed() && entry->answerInHand && &entry->outcome != marked &&
            (!unseen || (entry->booked && !unseen->booked)))
            unseen = &*entry;
    if (unseen)
        mark.beside = TradeUnseenAnswer{unseen->outcome.note.what, unseen->outcome.sentAt, unseen->outcome.happened};
    return mark;
}

const TradeUnknownOutcome* TradeSubmitKeeper::Track::lastTold() const {
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry)
        if (entry->state == State::Answered) return &entry->outcome;
    return nullptr;
}

void TradeSubmitKeeper::markUnknown(const TradeSubmit& submit, std::string happened, bool answered) {
    auto& keeper = shared();
    // A submit no longer followed has had its outcome settled.
    Track::Entry* entry = keeper.followed(submit);
    if (!entry) return;
    // Settled by a later copy while it waited, it is owed again: the
    // counter may hold it beside that copy.
    if (entry->state == Track::State::Awaiting) entry->settled = false;
    entry->state = Track::State::Unknown;
    entry->answerInHand = false;
    entry->outcome = outcomeOf(submit, std::move(happened), answered);
    // Given up unanswered: the machine may have slept while the answer was
    // awaited, on a clock that stood still meanwhile, so the request may
    // reach the counter as late as it might had it been handed over now.
    // The date only ever moves later. One that went before the run heard
    // the counter's time is dated so too, when the run has heard it since:
    // the date of that first hearing may be before the sleep.
    auto& date = entry->outcome.serverLatestSentAt;
    const auto& state = ZELLogonState::shared();
    if (!answered)
        if (const auto latest = state.serverLatestNow()) {
            if (!date && state.latestWhenFirstHeard)
                date = TradeUnknownOutcomes::latestReachOf(*state.latestWhenFirstHeard);
            date = std::max(date.value_or(*latest), TradeUnknownOutcomes::latestReachOf(*latest));
        }
    keeper.settle({submit.account, submit.order});
}

void TradeSubmitKeeper::endMark(const TradeSubmit& submit, const std::string& told, bool booked) {
    auto& keeper = shared();
    const TrackKey key{submit.account, submit.order};
    auto track = keeper.tracks_.find(key);
    if (track == keeper.tracks_.end()) return;
    Track::Entry* entry = track->second.entryOf(submit.serial);
    // Marked unknown since it went (its reply did not say): that stands.
    if (!entry || entry->state != Track::State::Awaiting) return;
    entry->state = Track::State::Answered;
    entry->booked = booked;
    entry->outcome = outcomeOf(submit, told, true);
    // A refusal settles only its own outcome.
    if (booked) track->second.settleBefore(*entry);
    keeper.settle(key);
}

void TradeSubmitKeeper::Track::settleBefore(const Entry& booked) {
    // The counter holds the order once: what was owed on it before the
    // booked submit went is settled.
    beforeSettled = true;
    for (auto& earlier : entries) {
        if (&earlier == &booked) break;
        earlier.settled = true;
    }
}

void TradeSubmitKeeper::keepUntold(const TradeSubmit& submit, const std::string& told, bool booked) {
    auto& keeper = shared();
    auto track = keeper.tracks_.find(TrackKey{submit.account, submit.order});
    Track::Entry* entry = track == keeper.tracks_.end() ? nullptr : track->second.entryOf(submit.serial);
    if (!entry || entry->state != Track::State::Awaiting) return;
    // Its mark stays owed, dated as it went: the counter may hold it, and
    // nobody was told. It carries the answer that came, which the question
    // names: the answer was in hand, never to be asked about as not come.
    entry->state = Track::State::Unknown;
    entry->settled = false;
    entry->outcome.happened = TradeUnknownOutcomes::keptWords(told);
    entry->outcome.answered = true;
    entry->answerInHand = true;
    entry->booked = booked;
    // The counter took it: what was owed before it is settled, as it is
    // once the answer is seen.
    if (booked) track->second.settleBefore(*entry);
    keeper.settle({submit.account, submit.order});
}

void TradeSubmitKeeper::answerWaits(const TradeSubmit& submit, const std::string& told, bool booked) {
    auto& keeper = shared();
    auto track = keeper.tracks_.find(TrackKey{submit.account, submit.order});
    Track::Entry* entry = track == keeper.tracks_.end() ? nullptr : track->second.entryOf(submit.serial);
    if (!entry || entry->state != Track::State::Awaiting) return;
    // The answer is in hand while its notice waits to be seen: should the
    // run end first, the mark names it, dated as it went. The submit still
    // waits, to be ended once seen (endMark) or kept unseen (keepUntold).
    entry->outcome.happened = TradeUnknownOutcomes::keptWords(told);
    entry->outcome.answered = true;
    entry->answerInHand = true;
    entry->booked = booked;
    if (booked) track->second.settleBefore(*entry);
    keeper.settle({submit.account, submit.order});
}

void TradeSubmitKeeper::endUnsent(const TradeSubmit& submit) {
    auto& keeper = shared();
    const TrackKey key{submit.account, submit.order};
    auto track = keeper.tracks_.find(key);
    if (track == keeper.tracks_.end()) return;
    std::erase_if(track->second.entries, [&](const Track::Entry& entry) { return entry.serial == submit.serial; });
    keeper.settle(key);
}

void TradeSubmitKeeper::settle(const TrackKey& key) {
    auto track = tracks_.find(key);
    if (track == tracks_.end()) return;
    const auto& [account, order] = key;
    auto& outcomes = outcomesOf(account);
    // The latest submit whose outcome is owed decides; without one, what
    // was owed before them all, unless a booked submit settled it.
    const std::optional<TradeUnknownOutcome> mark = track->second.mark();
    std::optional<TradeUnknownOutcome> told;
    if (const TradeUnknownOutcome* last = track->second.lastTold()) told = *last;
    // Nothing owed now, but a submit settled while it still waits: should
    // the run end before its answer, it is unknown to the next.
    std::optional<TradeUnknownOutcome> waitingSettled;
    const auto& entries = track->second.entries;
    if (!mark)
        for (auto entry = entries.rbegin(); entry != entries.rend() && !waitingSettled; ++entry)
            if (entry->state == Track::State::Awaiting) waitingSettled = entry->outcome;
    const bool waiting = std::any_of(entries.begin(), entries.end(),
                                     [](const Track::Entry& entry) { return entry.state == Track::State::Awaiting; });
    if (!waiting) tracks_.erase(track);

    const TradeUnknownOutcome* now = outcomes.find(order);
    if (mark) {
        // Unchanged: a file left behind by a failed write takes it now.
        if (now && isSameOutcome(*now, *mark)) {
            outcomes.save();
            return;
        }
        outcomes.update(*mark);
        changed(account, order, outcomes.find(order));
        return;
    }
    const bool wasMarked = now != nullptr;
    // Otherwise every submit of the order has had its own outcome: nothing
    // stays, not even what was kept for a later run while one still waited.
    if (waitingSettled)
        outcomes.keepForNextRun(*waitingSettled);
    else
        outcomes.remove(order);
    if (wasMarked) changed(account, order, told ? &*told : nullptr);
}

std::string TradeSubmitKeeper::failureOf(const TradeSubmit& submit, const ZELError& error) {
    // A submit that was written may be on the counter's books whatever the
    // failure: a lost line or reply, or a failure status of the server in
    // front of the counter (whose text the customer reads). Only a time-out
    // comes for one that never left the queue: its outcome is known.
    if (error.code != ZELErrorCodeTimeout) {
        const bool answered = error.code == ZELErrorCodeServer;
        markUnknown(submit, answered ? error.message : happenedOf(error.message), answered);
    }
    return trade::failureText(error.message, error.code, submit.fullWidthBrackets);
}

TradeSubmitAnswer TradeSubmitKeeper::answerOf(const TradeSubmit& submit, const ZELTCRS::List& sets) {
    for (const auto& set : sets)
        if (set && set->isError()) return {TradeAlerts::kErrorTitle, set->getError(), true};
    return submit.note.tell ? submit.note.tell(sets) : takenAnswer(submit.note);
}

bool TradeSubmitKeeper::isSendersLogin(const TradeSubmit& submit) {
    const auto& store = TradeDataBase::sharedInstance();
    return store.isAvailable() && store.loginNumber() == submit.login;
}

bool TradeSubmitKeeper::isAccountOn(const TradeSubmit& submit) {
    if (isSendersLogin(submit)) return true;
    // A session whose string names no account is its own login alone.
    const auto& store = TradeDataBase::sharedInstance();
    return store.isAvailable() && !submit.account.empty() && store.outcomeAccount() == submit.account;
}

void TradeSubmitKeeper::endTelling(TradeAlerts::Telling& telling, const TradeSubmit& submit,
                                   const std::string& words, Told told) {
    const bool booked = told == Told::Booked;
    auto seen = told == Told::NeverLeft
                    ? std::function<void()>([submit] { endUnsent(submit); })
                    : std::function<void()>([submit, words, booked] { endMark(submit, words, booked); });
    telling.end(
        std::move(seen), [submit, words, booked] { keepUntold(submit, words, booked); },
        [submit, words, booked] { answerWaits(submit, words, booked); });
}

void TradeSubmitKeeper::loginOver() {
    // Taken back before the line may write them again: a page of the login
    // may still hold one, and hears nothing more of it (the courier leaves
    // it out, as for any outcome of a login that is over).
    std::vector<std::uint64_t> over;
    for (const auto& [id, courier] : couriers_)
        if (!courier->done_ && !isSendersLogin(courier->submit_)) over.push_back(id);
    for (const std::uint64_t id : over) {
        auto it = couriers_.find(id);
        if (it == couriers_.end() || it->second->done_) continue;
        TradeSubmitCourier& courier = *it->second;
        if (!TradeNetwork::withdrawUnwritten(courier, courier.key_)) continue;
        courier.stopNetworkActivityIndicatorForIndentifier(courier.key_);
        courier.respondWithError({ZELErrorTextTimeout, ZELErrorCodeTimeout}, courier.key_);
    }
    // The line runs again on the next turn, once the pages of the login
    // have gone with their menu and taken back what they still hold on it.
    foundation::RunLoop::main().post([] { TradeNetwork::loginOver(); });
}

void TradeSubmitKeeper::lockCame() {
    // Nothing of the session is written while the lock is up: what still
    // waits on the line goes no further (the session's renewal may go on).
    std::vector<std::uint64_t> waiting;
    for (const auto& [id, courier] : couriers_)
        if (!courier->done_) waiting.push_back(id);
    for (const std::uint64_t id : waiting) {
        auto it = couriers_.find(id);
        if (it == couriers_.end() || it->second->done_) continue;
        TradeSubmitCourier& courier = *it->second;
        if (TradeNetwork::withdrawUnwritten(courier, courier.key_)) courier.notSentForLock();
    }
}

// ---- Keeper --------------------------------------------------------------------------

TradeSubmitKeeper& TradeSubmitKeeper::shared() {
    // Lives as long as the process: a reply may come after every page went.
    static auto* keeper = new TradeSubmitKeeper;
    return *keeper;
}

std::uint64_t TradeSubmitKeeper::send(TradeSubmitOwner& owner, const std::string& key, std::string text,
                                      bool encrypt, const TradeSubmit& submit, std::string& notSent) {
    // Nobody has proved the trade password since the lock came.
    if (LockScreenView::lockScreanStatus()) {
        notSent = kNotSentLocked;
        return 0;
    }
    // Marked before it is written: whatever becomes of it, the next submit
    // of the order asks first until its outcome has been told. A mark that
    // cannot be kept stops it.
    if (!markSent(submit)) {
        notSent = notSentUnkept(outcomesOf(submit.account).whyNotKept());
        return 0;
    }
    const std::uint64_t id = ++lastCourier_;
    auto courier = std::make_unique<TradeSubmitCourier>(id, &owner, key, std::move(text), encrypt, submit);
    TradeSubmitCourier& sent = *courier;
    couriers_.emplace(id, std::move(courier));
    if (!TradeNetwork::send(sent, key, TradeNetwork::kSubmitTries) && !sent.done_) {
        // Nothing took it (no connection): it never left.
        sent.done_ = true;
        const TradeSubmit unsent = sent.submit_;
        couriers_.erase(id);
        endUnsent(unsent);
        notSent = kNotSentNoConnection;
        return 0;
    }
    return id;
}

void TradeSubmitKeeper::detach(std::uint64_t courier) {
    if (auto it = couriers_.find(courier); it != couriers_.end()) it->second->owner_ = nullptr;
}

void TradeSubmitKeeper::listen(TradeOutcomeListener& listener) {
    listeners_.push_back(&listener);
}

void TradeSubmitKeeper::unlisten(TradeOutcomeListener& listener) {
    std::erase(listeners_, &listener);
}

void TradeSubmitKeeper::changed(const std::string& account, const std::string& order,
                                const TradeUnknownOutcome* now) {
    // A listener may make or end others as it hears (a page rewording its
    // question): each is told only while it still listens.
    const auto listening = listeners_;
    for (TradeOutcomeListener* listener : listening)
        if (std::find(listeners_.begin(), listeners_.end(), listener) != listeners_.end())
            listener->tradeOutcomeChanged(account, order, now);
}

void TradeSubmitKeeper::finished(TradeSubmitCourier& courier) {
    courier.done_ = true;
    courier.owner_ = nullptr;
    // Let go on the next turn: the network is still in its callback.
    const std::uint64_t id = courier.id_;
    foundation::RunLoop::main().schedule(0, [this, id] { couriers_.erase(id); });
}

const TradeSubmit* TradeSubmitKeeper::answeringFor(const void* owner, const std::string& key) {
    for (const Answering* answering = shared().answering_; answering; answering = answering->outer_)
        if (answering->owner_ == owner && answering->key_ == key) return &answering->submit_;
    return nullptr;
}

TradeSubmitKeeper::Answering::Answering(const void* owner, const std::string& key, const TradeSubmit& submit)
    : owner_(owner), key_(key), submit_(submit), outer_(shared().answering_) {
    shared().answering_ = this;
}

TradeSubmitKeeper::Answering::~Answering() {
    shared().answering_ = outer_;
}

void TradeSubmitKeeper::resetForTesting() {
    couriers_.clear();
    tracks_.clear();
}

// ---- Courier -------------------------------------------------------------------------

TradeSubmitCourier::~TradeSubmitCourier() {
    if (!done_) TradeNetwork::cancel(*this);
}

std::optional<std::string> TradeSubmitCourier::requestStringForIndentifier(const std::string&) {
    if (done_ || takenBack_) return std::nullopt;
    // Under the lock nothing sends, and a submit is refused before it is
    // handed over: the kit asks again only to write a copy rebuilt after a
    // session expiry, of which the server handled nothing. Without its text
    // the kit drops that copy; the submit is told as not sent on the next
    // turn, once the kit is out of its write.
    if (LockScreenView::lockScreanStatus()) {
        takenBack_ = true;
        foundation::RunLoop::main().post([id = id_] {
            auto& couriers = TradeSubmitKeeper::shared().couriers_;
            if (auto it = couriers.find(id); it != couriers.end()) it->second->notSentForLock();
        });
        return std::nullopt;
    }
    return text_;
}

void TradeSubmitCourier::notSentForLock() {
    if (done_) return;
    takenBack_ = true;
    stopNetworkActivityIndicatorForIndentifier(key_);
    leaveOwnerOfAnotherLogin();
    if (owner_)
        owner_->submitNotSent(key_, TradeSubmitKeeper::kNotSentLocked);
    else
        tellFailureWords(TradeSubmitKeeper::kNotSentLocked, true);
    TradeSubmitKeeper::shared().finished(*this);
}

TradeSubmitOwner* TradeSubmitCourier::owner() {
    // An owner whose key holds another submit now has let this one go.
    if (owner_ && !owner_->holdsSubmit(key_, submit_.serial)) owner_ = nullptr;
    return owner_;
}

void TradeSubmitCourier::starNetworkActivityIndicatorForIndentifier(const std::string&) {
    if (auto* page = owner()) page->submitStarted(key_);
}

void TradeSubmitCourier::stopNetworkActivityIndicatorForIndentifier(const std::string&) {
    if (auto* page = owner()) page->submitStopped(key_);
}

void TradeSubmitCourier::leaveOwnerOfAnotherLogin() {
    // Its page (still there only when shown outside a trade menu, which
    // goes with the login) acts for the login on now: the keeper tells it.
    if (!owner() || TradeSubmitKeeper::isSendersLogin(submit_)) return;
    std::exchange(owner_, nullptr)->submitOrphaned(key_);
}

namespace {

// A reply whose body did not come whole (cut inside one of its sets, or
// inside the header of its first) cannot say what the counter did: a
// refusal may read as none, an order number as empty. It counts as a reply
// that could not be read.
bool cameCut(const ZELRequestObserver::RecordSets& recordSets) {
    return !recordSets.cameWhole();
}

} // namespace

bool TradeSubmitCourier::respondWithRecordSet(const RecordSets& recordSets, const std::string& identifier) {
    if (done_) return true;
    if (cameCut(recordSets)) {
        respondWithError({ZELErrorTextUnreadableReply, ZELErrorCodeOutcomeUnknown}, identifier);
        return true;
    }
    leaveOwnerOfAnotherLogin();
    if (owner_) {
        // The owner may want the form with the plain body.
        if (!owner_->submitReplied(key_, recordSets, nullptr)) return false;
    } else {
        tellReply(recordSets);
    }
    TradeSubmitKeeper::shared().finished(*this);
    return true;
}

bool TradeSubmitCourier::respondWithRecordSetForIndentifierWithData(const RecordSets& recordSets,
                                                                    const std::string& identifier,
                                                                    const std::vector<std::uint8_t>& data) {
    if (done_) return true;
    if (cameCut(recordSets)) {
        respondWithError({ZELErrorTextUnreadableReply, ZELErrorCodeOutcomeUnknown}, identifier);
        return true;
    }
    leaveOwnerOfAnotherLogin();
    if (owner_)
        owner_->submitReplied(key_, recordSets, &data);
    else
        tellReply(recordSets);
    TradeSubmitKeeper::shared().finished(*this);
    return true;
}

void TradeSubmitCourier::respondWithError(const ZELError& error, const std::string&) {
    if (done_) return;
    leaveOwnerOfAnotherLogin();
    if (owner_)
        owner_->submitFailed(key_, error);
    else
        tellFailure(error);
    TradeSubmitKeeper::shared().finished(*this);
}

void TradeSubmitCourier::tellReply(const RecordSets& recordSets) {
    static const ZELTCRS::List kNone;
    const ZELTCRS::List& sets = recordSets ? *recordSets : kNone;
    const bool refused =
        std::any_of(sets.begin(), sets.end(), [](const auto& set) { return set && set->isError(); });
    // What the answer changes in a session, only in the sender's.
    if (!refused && submit_.note.apply && TradeSubmitKeeper::isSendersLogin(submit_))
        submit_.note.apply(sets);
    // A refusal is the counter's outcome too.
    const TradeSubmitAnswer answer = TradeSubmitKeeper::answerOf(submit_, sets);
    if (!answer.known) TradeSubmitKeeper::markUnknown(submit_, kReplyWithoutAnswer, false);
    using Told = TradeSubmitKeeper::Told;
    const Told told = refused ? Told::Refused : Told::Booked;
    if (!TradeSubmitKeeper::isAccountOn(submit_)) {
        // Its account's session is over: nothing of it shows to whoever is
        // here now. The answer stays with the order's mark, for the account's
        // next login to hear by its question.
        if (answer.known) TradeSubmitKeeper::keepUntold(submit_, answer.message, told == Told::Booked);
        return;
    }
    TradeAlerts::Telling telling;
    tell(answer.title, answer.message);
    // Answered once the customer has seen it told.
    if (answer.known) TradeSubmitKeeper::endTelling(telling, submit_, answer.message, told);
}

void TradeSubmitCourier::tellFailure(const ZELError& error) {
    // Only one that never left the queue times out.
    tellFailureWords(TradeSubmitKeeper::failureOf(submit_, error), error.code == ZELErrorCodeTimeout);
}

void TradeSubmitCourier::tellFailureWords(const std::string& words, bool neverLeft) {
    if (!TradeSubmitKeeper::isAccountOn(submit_)) {
        // As an answer (see tellReply); the other failures' marks say what
        // happened already.
        if (neverLeft) TradeSubmitKeeper::keepUntold(submit_, words);
        return;
    }
    TradeAlerts::Telling telling;
    tell(TradeAlerts::kErrorTitle, words);
    // Never left the phone: settled once its words are seen.
    if (neverLeft) TradeSubmitKeeper::endTelling(telling, submit_, words, TradeSubmitKeeper::Told::NeverLeft);
}
