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

class TradeSubmitCourier;

// A submit on its way: its order, the account that sent it, what it sends as
// the customer entered it, and when it went.
struct TradeSubmit {
    std::string order;
    std::string account;
    TradeSubmitNote note;
    foundation::Date sentAt;
    // Failures read "text［code］" instead of "text [code]".
    bool fullWidthBrackets = false;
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
};

// The submits under way, for the whole run. Each goes to the network through
// a courier of its own that stays its observer whatever becomes of the page
// that sent it: a written submit is never withdrawn. While its page lives the
// page hears of it; once the page has gone (closed, replaced by another, the
// trade tab left) the keeper tells its reply or failure over whatever screen
// is up, in the words the submit's note gives (TradeSubmitNote::tell), and
// keeps its order's mark as the outcome requires.
//
// The order's mark is written before the request goes (markSent) and ends
// only once its outcome has been told (endMark): whatever happens in between
// (the app quit or killed, the line dropped) leaves it, and the next submit
// of the same order asks first.
class TradeSubmitKeeper {
public:
    static TradeSubmitKeeper& shared();

    // Marks the order and sends the submit under the key, with the owner
    // hearing of it. The courier is the keeper's, known to the owner by the
    // number returned; the owner may let it go (detach) at any time.
    std::uint64_t send(TradeSubmitOwner& owner, const std::string& key, std::string text, bool encrypt,
                       TradeSubmit submit);
    // The owner goes: the courier carries on alone (none: nothing).
    void detach(std::uint64_t courier);
    // Submits under way (detached or not).
    std::size_t count() const { return couriers_.size(); }

    // What an unanswered submit's mark says until its outcome is known.
    static constexpr const char* kAwaitingAnswer = "尚未收到答复";
    // The mark of a submit that went: its outcome is not known yet.
    static void markSent(const TradeSubmit& submit);
    // The submit's outcome is unknown for good: what happened.
    static void markUnknown(const TradeSubmit& submit, std::string happened, bool answered);
    // The submit's outcome has been told: its mark ends, unless it was marked
    // unknown since it went, or a later submit of the order has marked it.
    static void endMark(const TradeSubmit& submit);
    // The words of a failure of a submit's request, and the mark it leaves.
    static std::string failureOf(const TradeSubmit& submit, const ZELError& error);

    // Drops every courier at once (tests).
    void resetForTesting();

private:
    friend class TradeSubmitCourier;
    void finished(TradeSubmitCourier& courier);

    std::map<std::uint64_t, std::unique_ptr<TradeSubmitCourier>> couriers_;
    std::uint64_t lastCourier_ = 0;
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
