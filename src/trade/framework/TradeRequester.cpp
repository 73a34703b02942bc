#include "trade/framework/TradeRequester.h"

#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"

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
    Pending pending{std::move(*built), std::move(onReply), std::move(options), tryTimes};
    if (tryTimes == TradeNetwork::kSubmitTries && unknownOutcome_.count(key) != 0) {
        // The counter may have the last one: the customer says whether this
        // one goes too.
        held_[key] = std::move(pending);
        if (host_.tradeRequestAskBeforeResubmit(key)) return true;
        pending = std::move(held_[key]);
        held_.erase(key);
    }
    unknownOutcome_.erase(key);
    pending_[key] = std::move(pending);
    TradeNetwork::send(*this, key, tryTimes);
    return true;
}

void TradeRequester::sendHeld(const std::string& key) {
    auto it = held_.find(key);
    if (it == held_.end()) return;
    const std::uint32_t tries = it->second.tryTimes;
    pending_[key] = std::move(it->second);
    held_.erase(it);
    unknownOutcome_.erase(key);
    TradeNetwork::send(*this, key, tries);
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
    ZELError told = error;
    if (pending.tryTimes == TradeNetwork::kSubmitTries && error.code == ZELErrorCodeServer) {
        // A failure status comes from the server in front of the counter, not
        // from the counter (its refusals are error sets): the counter may
        // have booked the request before it, so its outcome is unknown.
        told = ZELError{ZELErrorTextOutcomeUnknown, ZELErrorCodeOutcomeUnknown};
    }
    if (told.code == ZELErrorCodeOutcomeUnknown && pending.tryTimes == TradeNetwork::kSubmitTries)
        unknownOutcome_.insert(identifier);
    const std::string text = trade::failureText(told.message, told.code, pending.options.fullWidthBrackets);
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
