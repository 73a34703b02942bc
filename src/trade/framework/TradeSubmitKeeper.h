#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/Date.h"
#include "kit/ZELRequestObserver.h"
#include "trade/framework/TradeAlerts.h"
#include "trade/framework/TradeSubmitNote.h"
#include "trade/framework/TradeUnknownOutcomes.h"

class TradeSubmitCourier;

// A submit on its way: its own number, its order, the account and the login
// that sent it, what it sends as the customer entered it, and when it went.
// It is one thing from the tap to its end: whatever acts on it (its answer,
// a failure, a reply its page cannot read, "再次提交") names it by its
// number, never by the key its page sent it under.
struct TradeSubmit {
    // Numbered by the keeper as it is made (TradeSubmitKeeper::nextSerial):
    // no two submits of a run share one.
    std::uint64_t serial = 0;
    std::string order;
    std::string account;
    TradeSubmitNote note;
    foundation::Date sentAt;
    // Failures read "text［code］" instead of "text [code]".
    bool fullWidthBrackets = false;
    // The login that sent it (TradeDataBase::loginNumber).
    std::uint64_t login = 0;
    // The latest server time at which it may reach the counter
    // (TradeUnknownOutcomes::latestReachOf), when the run knew the server's
    // time as it went.
    std::optional<foundation::Date> serverLatestSentAt = std::nullopt;
};

// Who hears of a submit while its page lives (TradeRequester).
class TradeSubmitOwner {
public:
    virtual ~TradeSubmitOwner() = default;
    // The submit under the key is still this one (the owner's own, not
    // given up): else the keeper tells its outcome itself.
    virtual bool holdsSubmit(const std::string& key, std::uint64_t serial) const = 0;
    virtual void submitStarted(const std::string& key) = 0;
    virtual void submitStopped(const std::string& key) = 0;
    // The reply; false asks for the form with the plain body.
    virtual bool submitReplied(const std::string& key, const ZELRequestObserver::RecordSets& sets,
                               const std::vector<std::uint8_t>* body) = 0;
    virtual void submitFailed(const std::string& key, const ZELError& error) = 0;
    // The login that sent the submit is over: the keeper tells its outcome,
    // and the owner forgets it without a word.
    virtual void submitOrphaned(const std::string& key) = 0;
    // The submit was taken back before it left the phone (the trade lock
    // came): the owner tells the customer these words, as a failure.
    virtual void submitNotSent(const std::string& key, const std::string& words) = 0;
};

// Told whenever what is known of an order's outcome changes (its mark is
// written, replaced or ended), so that a question about the order on show
// says what is known now.
class TradeOutcomeListener {
public:
    virtual ~TradeOutcomeListener() = default;
    // now: the order's mark as it stands; or, once its outcome was told and
    // the mark ended, that outcome (answered, the words told); null when the
    // submit never went and nothing else is known of the order.
    virtual void tradeOutcomeChanged(const std::string& account, const std::string& order,
                                     const TradeUnknownOutcome* now) = 0;
};

// The submits under way, for the whole run. Each goes to the network through
// a courier of its own that stays its observer whatever becomes of the page
// that sent it: a written submit is never withdrawn. While its page lives the
// page hears of it; once the page has gone (closed, replaced by another, the
// trade tab left), or the login that sent it is over, the keeper tells its
// reply or failure over whatever screen is up, in the words the submit's
// note gives (TradeSubmitNote::tell), and keeps its order's mark as the
// outcome requires. What an answer changes in a session
// (TradeSubmitNote::apply) is done only while the login that sent it is on.
//
// Nothing of an account shows once its session is over (a logout, the
// lock's "退出", the lock screen gone without the password, another
// account's login: isAccountOn), whenever its outcome lands: it stays with
// the order's mark, in the words it would have been told, as a notice
// dropped unread with the lock does (keepUntold), and the account hears it
// when it logs in again, by the question before the same order. A submit of
// a login that is over and that has not left the phone yet does not go
// after it (loginOver).
//
// The order's mark is written before the request goes (markSent) and ends
// only once its outcome has been shown on screen to the customer (endMark,
// TradeAlerts::Telling: a notice the trade lock sets aside waits for the
// password unlock): whatever happens in between (the app quit or killed,
// the line dropped, the notice dropped unread with the lock) leaves it, and
// the next submit of the same order asks first. A mark that cannot be written stops the
// submit, and so does a network that does not take it: it is told as not
// sent (kNotSent). While the trade lock is up no submit goes at all: a new
// one is told as not sent, the order's mark left as it was
// (kNotSentLocked); one that waits on the line to be written when the lock
// comes (a stalled line, a session renewal under way), or that the kit
// would write again under it (a copy rebuilt after a session expiry, of
// which the server handled nothing), is taken back and told so too, and
// drops out of its order's submits once its words are seen (lockCame). One
// written before the lock waits for its answer as before.
//
// The mark follows what is true of each submit of the order that may have
// reached the counter, as it stands now. While submits of an order are under
// way the keeper follows each of them and what was owed on the order before
// the first. A submit's outcome is owed while it waits for its answer or is
// unknown; it is settled by its own answer (the counter's taking it or its
// refusal), or by a later submit of the order that the counter took: the
// customer sent the order again ("再次提交") and it is on the books once. A
// refused, failed or unsent later submit settles nothing. A submit settled
// while it still waited and then told unknown is owed again. A submit whose
// answer came while its notice waits with the trade lock (or went unread)
// stays owed until the answer is seen; a booked one settles what was owed
// before it at once. The order's mark is one of what is owed (its submits,
// and what was owed before them unless settled): the latest whose outcome
// nobody knows (no answer at all), else the latest answered with a failure
// status (the counter may still hold it; an entry read from the file before
// them counts so, whatever answered it), else the latest whose answer came
// unseen. An answer to one submit never stands in for another whose outcome
// is unknown: the mark names beside it the latest answer that came unseen
// for another of the submits (its words, the order as entered, when it
// went: TradeUnknownOutcome::beside), until that answer is seen and ends,
// so that a refusal set aside by the lock is told with the unknown outcome,
// and a booking set aside with a later refusal, in this run and the next.
// Nothing owed: no mark; a submit that turns out never to have left drops
// out. A submit settled while it still waits is kept for a later run alone
// (TradeUnknownOutcomes::keepForNextRun): should the app end before its
// answer, the next start asks about it. Its own outcome (answered, refused,
// never left) ends that too.
class TradeSubmitKeeper {
public:
    static TradeSubmitKeeper& shared();

    // Marks the order and sends the submit under the key, with the owner
    // hearing of it. The courier is the keeper's, known to the owner by the
    // number returned; the owner may let it go (detach) at any time. 0 when
    // the submit did not go: notSent then holds the words that say why.
    std::uint64_t send(TradeSubmitOwner& owner, const std::string& key, std::string text, bool encrypt,
                       const TradeSubmit& submit, std::string& notSent);
    // The owner goes: the courier carries on alone (none: nothing).
    void detach(std::uint64_t courier);
    // Submits under way (detached or not).
    std::size_t count() const { return couriers_.size(); }

    // Listeners stay the caller's; they leave before they go.
    void listen(TradeOutcomeListener& listener);
    void unlisten(TradeOutcomeListener& listener);

    // What an unanswered submit's mark says until its outcome is known.
    static constexpr const char* kAwaitingAnswer = "尚未收到答复";
    // How the words of a submit that did not go begin.
    static constexpr const char* kNotSent = "提交未发出：";
    // A submit the network did not take (no connection).
    static constexpr const char* kNotSentNoConnection = "提交未发出：网络未连接，请稍后重试";
    // A submit made while the trade lock is up: refused before its mark.
    static constexpr const char* kNotSentLocked = "提交未发出：交易已锁定，请解锁后重新提交";
    // A submit whose mark could not be kept, and why.
    static std::string notSentUnkept(const std::string& why);

    // A number for a new submit.
    static std::uint64_t nextSerial();
    // The mark of a submit about to go: its outcome is not known yet. False
    // when it could not be kept (why: the account's whyNotKept).
    static bool markSent(const TradeSubmit& submit);
    // The submit's outcome is unknown for good: what happened.
    static void markUnknown(const TradeSubmit& submit, std::string happened, bool answered);
    // The submit's outcome has been told in these words: it is answered,
    // unless it was marked unknown since it went. booked: the counter took
    // it (not a refusal); what was owed on the order before it is settled.
    static void endMark(const TradeSubmit& submit, const std::string& told, bool booked);
    // The submit was answered in these words, and the notice that told it
    // went unread (the trade lock set it aside and nobody unlocked), or none
    // was shown (its account's session was over): its mark stays, dated as
    // it went, now holding the answer (answered, the words told), and the
    // order asks before it goes again, naming that answer, in this run and
    // the next, unless another submit of the order is owed (see the class).
    // booked: as endMark's. A submit that never left keeps its mark so too,
    // its words saying so, until the question has told them.
    static void keepUntold(const TradeSubmit& submit, const std::string& told, bool booked = false);
    // The submit was answered in these words, and the notice that tells it
    // waits with the trade lock: until it is seen or goes unread, its mark
    // (dated as it went) holds the answer (answered, the words told), so
    // that a run that ends meanwhile leaves the order asking with it.
    // booked: as endMark's; what was owed before it is settled at once.
    static void answerWaits(const TradeSubmit& submit, const std::string& told, bool booked = false);
    // The submit never left: it drops out of its order's submits.
    static void endUnsent(const TradeSubmit& submit);
    // The words of a failure of a submit's request, and the mark it leaves.
    static std::string failureOf(const TradeSubmit& submit, const ZELError& error);
    // The words of the counter's answer to a submit (an error set's message,
    // or what its note tells).
    static TradeSubmitAnswer answerOf(const TradeSubmit& submit, const ZELTCRS::List& sets);
    // The login that sent the submit is still the one logged in.
    static bool isSendersLogin(const TradeSubmit& submit);
    // The account that sent the submit is logged in now, by the login that
    // sent it or a later one: what became of the submit may show (under the
    // trade lock, to whoever unlocks it). Otherwise its session is over.
    static bool isAccountOn(const TradeSubmit& submit);
    // How a submit's outcome told in words stands.
    enum class Told { Booked, Refused, NeverLeft };
    // Ends the telling of a submit's outcome (TradeAlerts::Telling) told in
    // these words: seen, its mark ends (endMark; one that never left drops
    // out, endUnsent); unseen, the mark keeps the words (keepUntold);
    // waiting with the lock, meanwhile too (answerWaits).
    static void endTelling(TradeAlerts::Telling& telling, const TradeSubmit& submit, const std::string& words,
                           Told told);
    // A login is over (a logout, the lock's "退出", another login): each of
    // its submits that waits on the line to be written (never written, or
    // refused unread for an expired session) is taken back and told as one
    // that never left, so that nothing of the login goes after it; then, on
    // the next turn (once the pages of the login have gone), the line holds
    // nothing behind a session renewal begun for it
    // (TradeNetwork::loginOver).
    void loginOver();
    // The trade lock came: each submit that waits on the line to be written
    // (never written, or refused unread for an expired session) is taken
    // back and told as not sent (kNotSentLocked), as one that never left.
    void lockCame();

    // The submit whose reply the owner reads now under the key (a page that
    // finds no answer in it marks that submit unknown); null when none.
    static const TradeSubmit* answeringFor(const void* owner, const std::string& key);
    // Names the submit whose reply the owner reads while it lives.
    class Answering {
    public:
        Answering(const void* owner, const std::string& key, const TradeSubmit& submit);
        ~Answering();
        Answering(const Answering&) = delete;
        Answering& operator=(const Answering&) = delete;

    private:
        friend class TradeSubmitKeeper;
        const void* owner_;
        const std::string& key_;
        const TradeSubmit& submit_;
        Answering* outer_;
    };

    // Drops every courier at once, and what was followed of them (tests).
    void resetForTesting();

private:
    friend class TradeSubmitCourier;
    // What is followed of an order while submits of it are under way.
    struct Track {
        enum class State { Awaiting, Unknown, Answered };
        struct Entry {
            std::uint64_t serial = 0;
            State state = State::Awaiting;
            // Answered (or its answer in hand): the counter took it (else
            // it refused it).
            bool booked = false;
            // A later submit of the order was booked while this one's
            // outcome was owed.
            bool settled = false;
            // Its mark (Awaiting, Unknown), or its outcome as told.
            TradeUnknownOutcome outcome;
            // The counter's answer came, and outcome holds its words; the
            // customer has not seen it told yet (answerWaits, keepUntold).
            bool answerInHand = false;
            // Its outcome is owed: the order asks before it goes again.
            bool owed() const { return state != State::Answered && !settled; }
        };
        // The order's mark before the first of them went, and whether a
        // booked submit has settled it since.
        std::optional<TradeUnknownOutcome> before;
        bool beforeSettled = false;
        // In the order they went.
        std::vector<Entry> entries;
        Entry* entryOf(std::uint64_t serial);
        // The submit was booked: what was owed before it is settled.
        void settleBefore(const Entry& booked);
        // The mark the order has as its submits stand now (none: nothing
        // is owed; see the class).
        std::optional<TradeUnknownOutcome> mark() const;
        // The last outcome told of them (answered, the words told).
        const TradeUnknownOutcome* lastTold() const;
    };
    using TrackKey = std::pair<std::string, std::string>; // account, order

    void finished(TradeSubmitCourier& courier);
    // What is followed of the submit; null once its order's track was
    // forgotten (its outcome settled).
    Track::Entry* followed(const TradeSubmit& submit);
    // Tells the listeners of the order's outcome (see TradeOutcomeListener).
    void changed(const std::string& account, const std::string& order, const TradeUnknownOutcome* now);
    // Writes the order's mark as its submits stand now, telling the
    // listeners when it changed; forgets the order's track once none of its
    // submits waits any more.
    void settle(const TrackKey& key);

    std::map<std::uint64_t, std::unique_ptr<TradeSubmitCourier>> couriers_;
    std::map<TrackKey, Track> tracks_;
    std::uint64_t lastSerial_ = 0;
    Answering* answering_ = nullptr;
    std::uint64_t lastCourier_ = 0;
    std::vector<TradeOutcomeListener*> listeners_;
};

class TradeSubmitCourier : public ZELRequestObserver {
public:
    TradeSubmitCourier(std::uint64_t id, TradeSubmitOwner* owner, std::string key, std::string text, bool encrypt,
                       TradeSubmit submit)
        : id_(id), owner_(owner), key_(std::move(key)), text_(std::move(text)), encrypt_(encrypt),
          submit_(std::move(submit)) {}
    ~TradeSubmitCourier() override;

    const TradeSubmit& submit() const { return submit_; }
    bool isDetached() const { return owner_ == nullptr; }

    std::optional<std::string> requestStringForIndentifier(const std::string& identifier) override;
    std::optional<bool> requestEcryptForIndentifier(const std::string& identifier) override {
        return encrypt_;
    }
    std::optional<bool> requestCompressForIndentifier(const std::string& identifier) override { return true; }
    void starNetworkActivityIndicatorForIndentifier(const std::string& identifier) override;
    void stopNetworkActivityIndicatorForIndentifier(const std::string& identifier) override;
    bool respondWithRecordSet(const RecordSets& recordSets, const std::string& identifier) override;
    bool respondWithRecordSetForIndentifierWithData(const RecordSets& recordSets,
                                                    const std::string& identifier,
                                                    const std::vector<std::uint8_t>& data) override;
    void respondWithError(const ZELError& error, const std::string& identifier) override;

private:
    friend class TradeSubmitKeeper;
    // The page that hears of the submit; null once it has gone or let it go.
    TradeSubmitOwner* owner();
    // The outcome comes after the login that sent it ended: the page (still
    // there only when shown outside the trade menu) is left out of it.
    void leaveOwnerOfAnotherLogin();
    // Taken back before it left the phone, under the trade lock: told as
    // not sent, as one that never left.
    void notSentForLock();
    // Told by the keeper itself: the page has gone.
    void tellReply(const RecordSets& recordSets);
    void tellFailure(const ZELError& error);
    // A failure in these words; neverLeft: the submit never left the phone.
    void tellFailureWords(const std::string& words, bool neverLeft);
    bool done() const { return done_; }

    std::uint64_t id_;
    TradeSubmitOwner* owner_;
    std::string key_;
    std::string text_; // holds the session string: never logged
    bool encrypt_;
    TradeSubmit submit_;
    bool done_ = false;
    // Taken back under the trade lock: its text is given no more.
    bool takenBack_ = false;
};
