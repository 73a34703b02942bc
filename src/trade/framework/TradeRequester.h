#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "kit/ZELRequestObserver.h"
#include "trade/framework/TradeRequestText.h"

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
    // A submit is about to go for a function whose last submit in this
    // session has an unknown outcome (written, then its connection or reply
    // was lost, or the server or the page could not tell what the counter
    // did). True: the host asks the customer and answers with the
    // requester's sendHeld(key) or dropHeld(key). False (the default): it
    // goes at once.
    virtual bool tradeRequestAskBeforeResubmit(const std::string& key) { return false; }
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
// A one-try request (a submit) whose outcome stays unknown marks its
// function in the session (TradeDataBase::unknownOutcomes): every failure
// after it was written does, as does a page that cannot read the counter's
// answer from a reply (markOutcomeUnknown). The next submit of that function,
// from whichever page, is held until the host has asked the customer. A
// reply of the counter (an answer or a refusal) ends the mark.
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
    };

    explicit TradeRequester(TradeRequestHost& host) : host_(host) {}
    ~TradeRequester() override;
    TradeRequester(const TradeRequester&) = delete;
    TradeRequester& operator=(const TradeRequester&) = delete;

    // Sends the request (replacing a pending one of the same key). False,
    // with nothing sent, when the text refused a value (the host hears) or
    // is empty.
    bool send(const std::string& key, std::uint32_t tryTimes, const TradeRequestText& text,
              ReplyHandler onReply, Options options);
    bool send(const std::string& key, std::uint32_t tryTimes, const TradeRequestText& text,
              ReplyHandler onReply) {
        return send(key, tryTimes, text, std::move(onReply), Options{});
    }
    // Drops every pending request without callbacks.
    void cancelAll();
    // The same, and the host hears the stop of each request it heard start
    // (a page that goes away gives back its share of the waiting indicator).
    void cancelAllAndStop();
    bool isPending(const std::string& key) const { return pending_.count(key) != 0; }
    // The function of the last submit sent under the key has an unknown
    // outcome in this session.
    bool isOutcomeUnknown(const std::string& key) const;
    // The reply of the last submit under the key did not say what the
    // counter did: its function's next submit asks first.
    void markOutcomeUnknown(const std::string& key);
    // A submit held for the customer's answer (see TradeRequestHost) goes
    // out ("再次提交": the function's mark ends) / is dropped (the host
    // hears of it).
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
    struct Pending {
        std::string text; // holds the session string: never logged
        ReplyHandler onReply;
        Options options;
        std::uint32_t tryTimes = 0;
        std::string function; // a submit's function ("500/6"); empty for a query
    };

    void deliver(const RecordSets& recordSets, const std::string& identifier,
                 const std::vector<std::uint8_t>* body);
    void fail(Pending& pending, const std::string& key, const std::string& message);

    TradeRequestHost& host_;
    std::map<std::string, Pending> pending_;
    // Requests whose start the host has heard: a request the network sends
    // again (a retry) starts once and stops once for the host.
    std::set<std::string> started_;
    // The function of the last submit sent under each key, and submits held
    // until the customer says whether they go again.
    std::map<std::string, std::string> submitFunctions_;
    std::map<std::string, Pending> held_;
};
