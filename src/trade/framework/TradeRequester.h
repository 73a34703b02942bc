#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "foundation/Date.h"
#include "kit/ZELRequestObserver.h"
#include "trade/framework/TradeRequestText.h"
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
    // The submit held under the key was dropped: it will not go.
    virtual void tradeRequestHeldDropped(const std::string& key) {}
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
// as the customer entered it and of what it acts on (its subject, which
// names the order); reads go with send() whatever their tries,
// and never ask anything. A submit whose outcome stays unknown marks its
// order for the account (TradeDataBase::unknownOutcomes): every failure after
// it was written does (a lost line, no reply, an unreadable reply, a failure
// status of the server in front of the counter), as does a page that cannot
// read the counter's answer from a reply (markOutcomeUnknown). The next
// submit of the same order, from whichever page, is held until the host has
// asked the customer; another order goes at once. A reply of the counter (an
// answer or a refusal) to a submit of the order ends the mark.
class TradeRequester : public ZELRequestObserver {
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

    explicit TradeRequester(TradeRequestHost& host) : host_(host) {}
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
    // order has an unknown outcome (see above).
    bool submit(const std::string& key, TradeSubmitNote note, const TradeRequestText& text,
                ReplyHandler onReply, Options options);
    bool submit(const std::string& key, TradeSubmitNote note, const TradeRequestText& text,
                ReplyHandler onReply) {
        return submit(key, std::move(note), text, std::move(onReply), Options{});
    }
    // Drops every pending request without callbacks.
    void cancelAll();
    // The same, and the host hears the stop of each request it heard start
    // (a page that goes away gives back its share of the waiting indicator).
    void cancelAllAndStop();
    bool isPending(const std::string& key) const { return pending_.count(key) != 0; }
    // The order of the last submit sent under the key has an unknown
    // outcome.
    bool isOutcomeUnknown(const std::string& key) const;
    // The reply of the last submit under the key did not say what the
    // counter did: the order's next submit asks first.
    void markOutcomeUnknown(const std::string& key);
    // A submit held for the customer's answer (see TradeRequestHost) goes
    // out ("再次提交": the order's mark ends) / is dropped (the host hears
    // of it).
    void sendHeld(const std::string& key);
    void dropHeld(const std::string& key);
    bool isHeld(const std::string& key) const { return held_.count(key) != 0; }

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
    // A submit: its order, for which account, as the customer entered it, and
    // when it went (a held submit: when it went at last, not when it was
    // tapped).
    struct Submit {
        std::string order;
        std::string account;
        TradeSubmitNote note;
        foundation::Date sentAt;
    };
    struct Pending {
        std::string text; // holds the session string: never logged
        ReplyHandler onReply;
        Options options;
        std::uint32_t tryTimes = 0;
        std::optional<Submit> submit; // none for a read
    };

    bool start(const std::string& key, std::uint32_t tryTimes, const TradeRequestText& text,
               ReplyHandler onReply, Options options, std::optional<TradeSubmitNote> note);
    void go(const std::string& key, Pending pending);
    void markUnknown(const Submit& submit, std::string happened, bool answered);
    void deliver(const RecordSets& recordSets, const std::string& identifier,
                 const std::vector<std::uint8_t>* body);
    void fail(Pending& pending, const std::string& key, const std::string& message);
    // A read still unanswered the answer wait after it went is given up and
    // its page told "请求超时".
    void giveUp(const std::string& key);

    TradeRequestHost& host_;
    std::map<std::string, Pending> pending_;
    // Requests whose start the host has heard: a request the network sends
    // again (a retry) starts once and stops once for the host.
    std::set<std::string> started_;
    // The last submit sent under each key, and submits held until the
    // customer says whether they go again.
    std::map<std::string, Submit> submits_;
    std::map<std::string, Pending> held_;
};
