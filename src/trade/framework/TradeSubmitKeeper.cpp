#include "trade/framework/TradeSubmitKeeper.h"

#include <algorithm>
#include <string_view>

#include "foundation/RunLoop.h"
#include "foundation/Text.h"
#include "kit/ZELNetMessage.h"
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

void TradeSubmitKeeper::markSent(const TradeSubmit& submit) {
    outcomesOf(submit.account)
        .add({submit.order, {submit.note.what, submit.note.checkIn}, submit.sentAt, kAwaitingAnswer, false});
}

void TradeSubmitKeeper::markUnknown(const TradeSubmit& submit, std::string happened, bool answered) {
    outcomesOf(submit.account)
        .add({submit.order,
              {submit.note.what, submit.note.checkIn},
              submit.sentAt,
              std::move(happened),
              answered});
}

void TradeSubmitKeeper::endMark(const TradeSubmit& submit) {
    auto& outcomes = outcomesOf(submit.account);
    const TradeUnknownOutcome* mark = outcomes.find(submit.order);
    if (mark && mark->sentAt == submit.sentAt && mark->happened == kAwaitingAnswer)
        outcomes.remove(submit.order);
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

// ---- Keeper --------------------------------------------------------------------------

TradeSubmitKeeper& TradeSubmitKeeper::shared() {
    // Lives as long as the process: a reply may come after every page went.
    static auto* keeper = new TradeSubmitKeeper;
    return *keeper;
}

std::uint64_t TradeSubmitKeeper::send(TradeSubmitOwner& owner, const std::string& key, std::string text,
                                     bool encrypt, TradeSubmit submit) {
    // Marked before it is written: whatever becomes of it, the next submit
    // of the order asks first until its outcome has been told.
    markSent(submit);
    const std::uint64_t id = ++lastCourier_;
    auto courier = std::make_unique<TradeSubmitCourier>(id, &owner, key, std::move(text), encrypt, std::move(submit));
    TradeSubmitCourier& sent = *courier;
    couriers_.emplace(id, std::move(courier));
    TradeNetwork::send(sent, key, TradeNetwork::kSubmitTries);
    return id;
}

void TradeSubmitKeeper::detach(std::uint64_t courier) {
    if (auto it = couriers_.find(courier); it != couriers_.end()) it->second->owner_ = nullptr;
}

void TradeSubmitKeeper::finished(TradeSubmitCourier& courier) {
    courier.done_ = true;
    courier.owner_ = nullptr;
    // Let go on the next turn: the network is still in its callback.
    const std::uint64_t id = courier.id_;
    foundation::RunLoop::main().schedule(0, [this, id] { couriers_.erase(id); });
}

void TradeSubmitKeeper::resetForTesting() {
    couriers_.clear();
}

// ---- Courier -------------------------------------------------------------------------

TradeSubmitCourier::~TradeSubmitCourier() {
    if (!done_) TradeNetwork::cancel(*this);
}

std::optional<std::string> TradeSubmitCourier::requestStringForIndentifier(const std::string&) {
    if (done_) return std::nullopt;
    return text_;
}

void TradeSubmitCourier::starNetworkActivityIndicatorForIndentifier(const std::string&) {
    if (owner_) owner_->submitStarted(key_);
}

void TradeSubmitCourier::stopNetworkActivityIndicatorForIndentifier(const std::string&) {
    if (owner_) owner_->submitStopped(key_);
}

bool TradeSubmitCourier::respondWithRecordSet(const RecordSets& recordSets, const std::string&) {
    if (done_) return true;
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
                                                                    const std::string&,
                                                                    const std::vector<std::uint8_t>& data) {
    if (done_) return true;
    if (owner_)
        owner_->submitReplied(key_, recordSets, &data);
    else
        tellReply(recordSets);
    TradeSubmitKeeper::shared().finished(*this);
    return true;
}

void TradeSubmitCourier::respondWithError(const ZELError& error, const std::string&) {
    if (done_) return;
    if (owner_)
        owner_->submitFailed(key_, error);
    else
        tellFailure(error);
    TradeSubmitKeeper::shared().finished(*this);
}

void TradeSubmitCourier::tellReply(const RecordSets& recordSets) {
    static const ZELTCRS::List kNone;
    const ZELTCRS::List& sets = recordSets ? *recordSets : kNone;
    for (const auto& set : sets) {
        if (set && set->isError()) {
            // The counter refused it: that is its outcome.
            tell(TradeAlerts::kErrorTitle, set->getError());
            TradeSubmitKeeper::endMark(submit_);
            return;
        }
    }
    const TradeSubmitAnswer answer = submit_.note.tell ? submit_.note.tell(sets) : takenAnswer(submit_.note);
    if (!answer.known) TradeSubmitKeeper::markUnknown(submit_, kReplyWithoutAnswer, false);
    tell(answer.title, answer.message);
    if (answer.known) TradeSubmitKeeper::endMark(submit_);
}

void TradeSubmitCourier::tellFailure(const ZELError& error) {
    tell(TradeAlerts::kErrorTitle, TradeSubmitKeeper::failureOf(submit_, error));
    // Never left the queue: told, it is settled.
    if (error.code == ZELErrorCodeTimeout) TradeSubmitKeeper::endMark(submit_);
}
