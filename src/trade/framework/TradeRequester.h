#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "foundation/Date.h"
#include "kit/ZELRequestObserver.h"
#include "trade/framework/TradeRequestText.h"
#include "trade/framework/TradeSubmitKeeper.h"
#include "trade/framework/TradeSubmitNote.h"
#include "trade/framework/TradeUnknownOutcomes.h"

// What a TradeRequester asks of the page or screen it works for.
class TradeRequestHost {
public:
    virtual ~TradeRequestHost() = default;
    // A request went out and is waiting for its reply (the trade pages show
    // the shared waiting indicator) / its wait is over.
    virtual void tradeRequestStarted(const std::string& key) {}
    virtual void tradeRequestStopped(const std::string& key) {}
    // A failure a request left to the host: the error set's message or the
    // transport failure's text. Trade pages show it under "错误提示".
    virtual void tradeRequestFailed(const std::string& key, const std::string& message) {}
    // A request whose text held a refused value was not sent.
    virtual void tradeRequestRefused(const std::string& key, const std::string& field) {}
    // A submit is about to go for an order whose last submit has an unknown
    // outcome (see TradeRequester). True: the host asks the customer,
    // naming the earlier order and what became of it, and answers with the
    // requester's sendHeld(key) or dropHeld(key). False (the default): it
    // goes at once.
    virtual bool tradeRequestAskBeforeResubmit(const std::string& key, const TradeUnknownOutcome& earlier) {
        return false;
    }
    // A submit is about to go for an account whose earlier outcomes on this
    // device cannot be read (TradeUnknownOutcomes::isEarlierUnreadable),
    // and its order has none known: as above, true when the host asks the
    // customer to check the account's orders first (where the note says
    // they show); sendHeld(key) then also starts the account's outcomes
    // afresh. False (the default): it goes at once.
    virtual bool tradeRequestAskWithEarlierUnreadable(const std::string& key, const TradeSubmitNote& note) {
        return false;
    }
    // The submit held under the key was dropped: it will not go.
    virtual void tradeRequestHeldDropped(const std::string& key) {}
    // The host's requests are not the trade session's (the log-on and its
    // captcha, the lock screen's unlock, the device's push registration):
    // the trade lock holds none of them (see TradeRequester::lockCame).
    virtual bool tradeRequestsOutsideSession() const { return false; }
    // What is known of the order that the submit held under the key waits
    // on has changed while the customer is asked: now is what the question
    // says from here on (the order's mark, or the outcome told since); null
    // when nothing is owed on the order any more (the earlier submit never
    // went), and the question has no reason left: the host takes it away
    // and drops the held submit.
    virtual void tradeRequestHeldOutcomeChanged(const std::string& key, const TradeUnknownOutcome* now) {}
};

// The request observer of one trade page or screen: it sends the page's
// requests under their keys, answers the network's questions from what was
// registered, and routes each reply to the request's own handler. The page
// states only what differs per request:
//
//   requests().send("TradeReqStkInfo", TradeNetwork::kQueryTries,
//                   TradeRequestText().functions(500, 101).session().pair("stkcode", code),
//                   [this](const ZELTCRS::List& sets) { showStock(sets); });
//
// A reply holding an error set, and a transport failure, go to the
// request's onFailure when it has one, else to the host. Requests still
// pending are dropped (without callbacks) when the requester goes away.
//
// A page's submit (an order, cancel, transfer, password change, product
// buy, signature) goes with submit(), one try, and a note of what it sends
// as the customer entered it and how its reply is told; reads go with send()
// whatever their tries, and never ask anything. A submit goes through the
// TradeSubmitKeeper: its order (TradeUnknownOutcomes::orderOf, read from the
// text) is marked for the account that sends it before it is written, and the
// mark ends only once its outcome has been shown on screen (a notice the
// trade lock sets aside keeps it until the password unlock shows it). A failure after it was
// written (a lost line, no reply, an unreadable reply, a failure status of
// the server in front of the counter) keeps the mark with what happened, as
// does a page that cannot read the counter's answer from a reply
// (markOutcomeUnknown). The next submit of a marked order, from whichever
// page, is held until the host has asked the customer; another order goes at
// once, unless the account's earlier outcomes on this device cannot be read
// (then every submit of the account is held so, until the customer goes on
// with one); and while the customer is asked, the host hears whenever what is
// known of the earlier one changes. A written submit is never withdrawn: when
// the requester goes away first, or the login that sent it is over, the
// keeper tells its outcome. A submit whose mark cannot be kept, or that no
// connection takes, does not go: it fails with words that say so
// (TradeSubmitKeeper::kNotSent); nor does one made while the trade lock is up,
// which is not even held for the question (kNotSentLocked).
//
// Nothing of the trade session is written while the trade lock is up. When
// it comes, every read of every requester that still waits on the line to
// be written (a stalled line, a session renewal under way) is taken back;
// one a page sends while it is up, or that the kit would write again under
// it (a copy rebuilt after a session expiry or a lost line), is not handed
// on. Such a read waits for the unlock, its waiting sign closed: once the
// password unlocked the trade it goes as it was asked; a lock that ends any
// other way drops it. A read written before the lock waits for its answer
// as before. Submits are the keeper's (TradeSubmitKeeper::lockCame).
class TradeRequester : public ZELRequestObserver, private TradeSubmitOwner, private TradeOutcomeListener {
public:
    using ReplyHandler = std::function<void(const ZELTCRS::List& sets)>;
    using FailureHandler = std::function<void(const std::string& message)>;
    using ErrorSetHandler = std::function<void(ZELTCRS& errorSet)>;

    struct Options {
        bool encrypt = true;
        // Transport failures read "text［code］" instead of "text [code]".
        bool fullWidthBrackets = false;
        // Called instead of the host for an error set or transport failure.
        FailureHandler onFailure;
        // When set, takes transport failures (onFailure then hears only of
        // error sets): for requests whose failure the page leaves silent.
        FailureHandler onTransportFailure;
        // Only an error set at index 0 fails the reply; error sets further
        // on reach onReply with the rest (pages that read set 0 alone).
        bool setZeroDecides = false;
        // When set, takes the error set itself instead of onFailure and the
        // host (pages that read its fields, not only its message).
        ErrorSetHandler onErrorSet;
        // Called with the plain reply body too (the few replies that need it).
        std::function<void(const ZELTCRS::List& sets, const std::vector<std::uint8_t>& body)> onReplyWithData;

        // The options of the pages that write failures in full-width brackets.
        static Options fullWidth() {
            Options options;
            options.fullWidthBrackets = true;
            return options;
        }
    };

    explicit TradeRequester(TradeRequestHost& host);
    ~TradeRequester() override;
    TradeRequester(const TradeRequester&) = delete;
    TradeRequester& operator=(const TradeRequester&) = delete;

    // Sends a read (replacing a pending one of the same key). False, with
    // nothing sent, when the text refused a value (the host hears) or is
    // empty.
    bool send(const std::string& key, std::uint32_t tryTimes, const TradeRequestText& text,
              ReplyHandler onReply, Options options);
    bool send(const std::string& key, std::uint32_t tryTimes, const TradeRequestText& text,
              ReplyHandler onReply) {
        return send(key, tryTimes, text, std::move(onReply), Options{});
    }
    // Sends a submit of the page, once, as send() does; held first when its
    // order has an unknown outcome (see above). False also when it did not
    // go (its mark could not be kept, no connection took it): the failure
    // handlers heard why.
    bool submit(const std::string& key, TradeSubmitNote note, const TradeRequestText& text,
                ReplyHandler onReply, Options options);
    bool submit(const std::string& key, TradeSubmitNote note, const TradeRequestText& text,
                ReplyHandler onReply) {
        return submit(key, std::move(note), text, std::move(onReply), Options{});
    }
    // Drops every pending read and held submit without callbacks; a submit
    // under way carries on, told by the keeper.
    void cancelAll();
    // The same, and the host hears the stop of each request it heard start
    // (a page that goes away gives back its share of the waiting indicator).
    void cancelAllAndStop();
    bool isPending(const std::string& key) const { return pending_.count(key) != 0; }
    // The order of the last submit sent under the key has an unknown
    // outcome.
    bool isOutcomeUnknown(const std::string& key) const;
    // Called while the page reads the reply of a submit under the key: the
    // reply did not say what the counter did, and that submit's order asks
    // before it goes again. Outside such a reply it does nothing.
    void markOutcomeUnknown(const std::string& key);
    // A submit held for the customer's answer (see TradeRequestHost) goes
    // out ("再次提交": what was owed on the order is settled once the
    // counter books it) / is dropped (the host hears of it).
    void sendHeld(const std::string& key);
    void dropHeld(const std::string& key);
    bool isHeld(const std::string& key) const { return held_.count(key) != 0; }

    // ---- The trade lock (see the class)
    // The lock came: every requester's reads not yet written wait for the
    // unlock.
    static void lockCame();
    // The lock is over: unlocked with the password, the reads that waited
    // for it go; otherwise they are dropped.
    static void lockOver(bool unlocked);

    // ---- ZELRequestObserver
    std::optional<std::string> requestStringForIndentifier(const std::string& identifier) override;
    std::optional<bool> requestEcryptForIndentifier(const std::string& identifier) override;
    std::optional<bool> requestCompressForIndentifier(const std::string& identifier) override { return true; }
    void starNetworkActivityIndicatorForIndentifier(const std::string& identifier) override;
    void stopNetworkActivityIndicatorForIndentifier(const std::string& identifier) override;
    bool respondWithRecordSet(const RecordSets& recordSets, const std::string& identifier) override;
    bool respondWithRecordSetForIndentifierWithData(const RecordSets& recordSets,
                                                    const std::string& identifier,
                                                    const std::vector<std::uint8_t>& data) override;
    void respondWithError(const ZELError& error, const std::string& identifier) override;

private:
    struct Pending {
        std::string text; // holds the session string: never logged
        ReplyHandler onReply;
        Options options;
        std::uint32_t tryTimes = 0;
        std::optional<TradeSubmit> submit;     // none for a read
        std::uint64_t courier = 0; // a submit under way: the keeper's courier
        // Held for the question about the account's unreadable outcomes.
        bool earlierUnreadable = false;
        std::uint64_t sending = 0; // which sending of its key it is (a read's)
        // A read that waits for the unlock: nothing of it is on the line.
        bool waitsForUnlock = false;
    };

    bool start(const std::string& key, std::uint32_t tryTimes, const TradeRequestText& text,
               ReplyHandler onReply, Options options, std::optional<TradeSubmitNote> note);
    // False when a submit did not go (its page was told why).
    bool go(const std::string& key, Pending pending);
    void deliver(const RecordSets& recordSets, const std::string& identifier,
                 const std::vector<std::uint8_t>* body);
    // Runs the request's handlers for its reply.
    void handle(Pending& pending, const std::string& key, const RecordSets& recordSets,
                const std::vector<std::uint8_t>* body);

    // ---- TradeSubmitOwner (the requester's submits under way)
    bool holdsSubmit(const std::string& key, std::uint64_t serial) const override;
    void submitStarted(const std::string& key) override { starNetworkActivityIndicatorForIndentifier(key); }
    void submitStopped(const std::string& key) override { stopNetworkActivityIndicatorForIndentifier(key); }
    bool submitReplied(const std::string& key, const RecordSets& recordSets,
                       const std::vector<std::uint8_t>* body) override;
    void submitFailed(const std::string& key, const ZELError& error) override;
    void submitOrphaned(const std::string& key) override;
    void submitNotSent(const std::string& key, const std::string& words) override;
    // ---- TradeOutcomeListener (the submits held for the question)
    void tradeOutcomeChanged(const std::string& account, const std::string& order,
                             const TradeUnknownOutcome* now) override;
    // The trade lock holds this requester's reads now.
    bool heldByLock() const;
    // The read under the key waits for the unlock (see the class): its
    // answer wait and its waiting sign end.
    void waitForUnlock(const std::string& key);
    // A submit under way failed in these words: its page tells them, and
    // one that never left is settled once they are seen.
    void tellSubmitFailure(Pending& pending, const std::string& key, const std::string& words, bool neverLeft);
    // A failure of a submit as its page tells it.
    void failSubmit(Pending& pending, const std::string& key, const std::string& message);
    void fail(Pending& pending, const std::string& key, const std::string& message);
    // A read still unanswered the answer wait after it went is given up and
    // its page told "请求超时"; what the line already holds is read first.
    void giveUp(const std::string& key);

    TradeRequestHost& host_;
    std::map<std::string, Pending> pending_;
    std::uint64_t sendings_ = 0;
    // Requests whose start the host has heard: a request the network sends
    // again (a retry) starts once and stops once for the host.
    std::set<std::string> started_;
    // The last submit sent under each key (one held for the question is
    // not sent), and submits held until the customer says whether they go
    // again.
    std::map<std::string, TradeSubmit> submits_;
    std::map<std::string, Pending> held_;
    // Gone with the requester: a call that hands on replies may end it.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
