#include "trade/framework/TradeRequester.h"

#include "trade/framework/TradeDataBase.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"

namespace {

TradeUnknownOutcomes& outcomes() {
    return TradeDataBase::sharedInstance().unknownOutcomes();
}

// What a submit is remembered by: its function, or its key for a text that
// names none.
std::string submitFunction(const std::string& key, const std::string& text) {
    return TradeUnknownOutcomes::functionOf(text).value_or("key:" + key);
}

} // namespace

TradeRequester::~TradeRequester() {
    cancelAll();
}

bool TradeRequester::send(const std::string& key, std::uint32_t tryTimes, const TradeRequestText& text,
                          ReplyHandler onReply, Options options) {
    auto built = text.text();
    if (!built) {
        host_.tradeRequestRefused(key, text.refusedField());
        return false;
    }
    if (built->empty()) return false;
    Pending pending{std::move(*built), std::move(onReply), std::move(options), tryTimes, {}};
    if (tryTimes == TradeNetwork::kSubmitTries) {
        pending.function = submitFunction(key, pending.text);
        submitFunctions_[key] = pending.function;
        if (outcomes().contains(pending.function)) {
            // The counter may have the last one: the customer says whether
            // this one goes too.
            held_[key] = std::move(pending);
            if (host_.tradeRequestAskBeforeResubmit(key)) return true;
            pending = std::move(held_[key]);
            held_.erase(key);
        }
    }
    pending_[key] = std::move(pending);
    TradeNetwork::send(*this, key, tryTimes);
    return true;
}

void TradeRequester::sendHeld(const std::string& key) {
    auto it = held_.find(key);
    if (it == held_.end()) return;
    const std::uint32_t tries = it->second.tryTimes;
    // The customer has checked and wants it sent again.
    outcomes().remove(it->second.function);
    pending_[key] = std::move(it->second);
    held_.erase(it);
    TradeNetwork::send(*this, key, tries);
}

void TradeRequester::dropHeld(const std::string& key) {
    if (held_.erase(key) != 0) host_.tradeRequestHeldDropped(key);
}

bool TradeRequester::isOutcomeUnknown(const std::string& key) const {
    auto it = submitFunctions_.find(key);
    return it != submitFunctions_.end() && outcomes().contains(it->second);
}

void TradeRequester::markOutcomeUnknown(const std::string& key) {
    if (auto it = submitFunctions_.find(key); it != submitFunctions_.end()) outcomes().add(it->second);
}

void TradeRequester::cancelAllAndStop() {
    const std::set<std::string> started = std::move(started_);
    cancelAll();
    for (const auto& key : started)
        host_.tradeRequestStopped(key);
}

void TradeRequester::cancelAll() {
    pending_.clear();
    held_.clear();
    started_.clear();
    TradeNetwork::cancel(*this);
}

std::optional<std::string> TradeRequester::requestStringForIndentifier(const std::string& identifier) {
    auto it = pending_.find(identifier);
    if (it == pending_.end()) return std::nullopt;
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
    if (it == pending_.end()) return;
    Pending pending = std::move(it->second);
    pending_.erase(it);
    // The counter answered (or refused): the outcome is known, unless the
    // page finds the answer unreadable and marks it again.
    if (!pending.function.empty()) outcomes().remove(pending.function);
    static const ZELTCRS::List kNone;
    const ZELTCRS::List& sets = recordSets ? *recordSets : kNone;
    ZELTCRS* errorSet = nullptr;
    if (pending.options.setZeroDecides) {
        if (ZELTCRS* first = trade::setAt(sets, 0); first && first->isError()) errorSet = first;
    } else {
        for (const auto& set : sets)
            if (set && set->isError()) {
                errorSet = set.get();
                break;
            }
    }
    if (errorSet) {
        if (pending.options.onErrorSet)
            pending.options.onErrorSet(*errorSet);
        else
            fail(pending, identifier, errorSet->getError());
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
    if (it == pending_.end()) return;
    Pending pending = std::move(it->second);
    pending_.erase(it);
    // A submit that was written may be on the counter's books whatever the
    // failure: a lost line or reply, or a failure status of the server in
    // front of the counter (whose text the customer reads). Only a time-out
    // comes for one that never left the queue.
    if (!pending.function.empty() && error.code != ZELErrorCodeTimeout) outcomes().add(pending.function);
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
