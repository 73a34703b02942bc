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
#include "trade/framework/TradeSubmitNote.h"
#include "trade/framework/TradeUnknownOutcomes.h"

class TradeSubmitCourier;

// A submit on its way: its order, the account and the login that sent it,
// what it sends as the customer entered it, and when it went.
struct TradeSubmit {
    std::string order;
    std::string account;
    TradeSubmitNote note;
    foundation::Date sentAt;
    // Failures read "text［code］" instead of "text [code]".
    bool fullWidthBrackets = false;
    // The login that sent it (TradeDataBase::loginNumber).
    std::uint64_t login = 0;
    // The mark of an earlier submit of the order that this one's mark took
    // the place of as it went ("再次提交"): it comes back should this one
    // never leave.
    std::optional<TradeUnknownOutcome> replaced;
};

// Who hears of a submit while its page lives (TradeRequester).
class TradeSubmitOwner {
public:
    virtual ~TradeSubmitOwner() = default;
    virtual void submitStarted(const std::string& key) = 0;
    virtual void submitStopped(const std::string& key) = 0;
    // The reply; false asks for the form with the plain body.
    virtual bool submitReplied(const std::string& key, const ZELRequestObserver::RecordSets& sets,
                               const std::vector<std::uint8_t>* body) = 0;
    virtual void submitFailed(const std::string& key, const ZELError& error) = 0;
    // The login that sent the submit is over: the keeper tells its outcome,
    // and the owner forgets it without a word.
    virtual void submitOrphaned(const std::string& key) = 0;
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
// note gives (TradeSubmitNote::tell), naming the account that sent it when
// another account, or none, is logged in now (wordsFor); and keeps its
// order's mark as the outcome requires. What an answer changes in a session
// (TradeSubmitNote::apply) is done only while the login that sent it is on.
//
// The order's mark is written before the request goes (markSent) and ends
// only once its outcome has been told (endMark): whatever happens in between
// (the app quit or killed, the line dropped) leaves it, and the next submit
// of the same order asks first. A mark that cannot be written stops the
// submit, and so does a network that does not take it: it is told as not
// sent (kNotSent), and its mark ends.
class TradeSubmitKeeper {
public:
    static TradeSubmitKeeper& shared();

    // Marks the order and sends the submit under the key, with the owner
    // hearing of it; the submit learns the mark it replaced. The courier is
    // the keeper's, known to the owner by the number returned; the owner may
    // let it go (detach) at any time. 0 when the submit did not go: notSent
    // then holds the words that say why.
    std::uint64_t send(TradeSubmitOwner& owner, const std::string& key, std::string text, bool encrypt,
                       TradeSubmit& submit, std::string& notSent);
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
    // A submit whose mark could not be kept, and why.
    static std::string notSentUnkept(const std::string& why);

    // The mark of a submit about to go: its outcome is not known yet. False
    // when it could not be kept (why: the account's whyNotKept).
    static bool markSent(const TradeSubmit& submit);
    // The submit's outcome is unknown for good: what happened.
    static void markUnknown(const TradeSubmit& submit, std::string happened, bool answered);
    // The submit's outcome has been told in these words: its mark ends,
    // unless it was marked unknown since it went, or a later submit of the
    // order has marked it.
    static void endMark(const TradeSubmit& submit, const std::string& told);
    // The submit never left: its mark ends, and the mark it replaced, if
    // any, is back (under the same conditions as endMark).
    static void endUnsent(const TradeSubmit& submit);
    // The words of a failure of a submit's request, and the mark it leaves.
    static std::string failureOf(const TradeSubmit& submit, const ZELError& error);
    // The words of the counter's answer to a submit (an error set's message,
    // or what its note tells).
    static TradeSubmitAnswer answerOf(const TradeSubmit& submit, const ZELTCRS::List& sets);
    // The login that sent the submit is still the one logged in.
    static bool isSendersLogin(const TradeSubmit& submit);
    // Words told of a submit's outcome: "账户<fund account>：<words>" when
    // another account, or none, is logged in now.
    static std::string wordsFor(const TradeSubmit& submit, const std::string& words);

    // Drops every courier at once (tests).
    void resetForTesting();

private:
    friend class TradeSubmitCourier;
    void finished(TradeSubmitCourier& courier);
    // Tells the listeners of the order's outcome (see TradeOutcomeListener).
    void changed(const std::string& account, const std::string& order, const TradeUnknownOutcome* now);

    std::map<std::uint64_t, std::unique_ptr<TradeSubmitCourier>> couriers_;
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
    // The outcome comes after the login that sent it ended: the page (still
    // there only when shown outside the trade menu) is left out of it.
    void leaveOwnerOfAnotherLogin();
    // Told by the keeper itself: the page has gone.
    void tellReply(const RecordSets& recordSets);
    void tellFailure(const ZELError& error);
    bool done() const { return done_; }

    std::uint64_t id_;
    TradeSubmitOwner* owner_;
    std::string key_;
    std::string text_; // holds the session string: never logged
    bool encrypt_;
    TradeSubmit submit_;
    bool done_ = false;
};
