/*
 * Registers itself as TradeNetwork's transport, so requests arrive in sendRequest, which pulls the
 * text from the observer and writes it both to the log sent_ and to pending_. The answering calls
 * take one entry out of pending_ and call its observer back directly, so nothing is delivered
 * until a test asks for it. The log keeps its entries when requests are answered, replaced or
 * cancelled.
 */
#include "trade/support/FakeTradeNetwork.h"

#include "kit/ZELRequestObserver.h"
#include "trade/support/RecordSetBuilder.h"

namespace tradetest {

std::optional<std::string> FakeTradeNetwork::Sent::value(const std::string& name) const {
    std::size_t from = 0;
    // The bound is inclusive so that an empty last piece is looked at too; after it, from is size
    // + 1 and the loop ends. In "a=1=2&b", a gives "1=2" because the first '=' splits, and b gives
    // an empty string rather than nullopt.
    while (from <= text.size()) {
        std::size_t amp = text.find('&', from);
        if (amp == std::string::npos) amp = text.size();
        const std::string piece = text.substr(from, amp - from);
        const std::size_t eq = piece.find('=');
        if (piece.substr(0, eq) == name) return eq == std::string::npos ? std::string() : piece.substr(eq + 1);
        from = amp + 1;
    }
    return std::nullopt;
}

FakeTradeNetwork::FakeTradeNetwork() {
    TradeNetwork::setTransport(this);
}

FakeTradeNetwork::~FakeTradeNetwork() {
    TradeNetwork::setTransport(nullptr);
}

const FakeTradeNetwork::Sent* FakeTradeNetwork::last(const std::string& key) const {
    for (auto it = sent_.rbegin(); it != sent_.rend(); ++it)
        if (key.empty() || it->key == key) return &*it;
    return nullptr;
}

std::size_t FakeTradeNetwork::count(const std::string& key) const {
    std::size_t n = 0;
    for (const auto& s : sent_)
        n += s.key == key;
    return n;
}

bool FakeTradeNetwork::isPending(const std::string& key) const {
    for (const auto& p : pending_)
        if (p.key == key) return true;
    return false;
}

bool FakeTradeNetwork::sendRequest(ZELRequestObserver& observer, const std::string& key,
                                   std::uint32_t tryTimes) {
    if (!connected_) return false;
    // A repeat by the same observer under the same key replaces its waiting entry, while another
    // observer's entry under that key stays. This comes before the text is asked for, so the
    // earlier entry goes even when no text follows.
    std::erase_if(pending_, [&](const Pending& p) { return p.observer == &observer && p.key == key; });
    auto text = observer.requestStringForIndentifier(key);
    if (!text || text->empty()) return false;
    if (onTake) onTake(key);
    const bool encrypted = observer.requestEcryptForIndentifier(key).value_or(false);
    sent_.push_back({key, tryTimes, *text, encrypted});
    pending_.push_back({&observer, key});
    observer.starNetworkActivityIndicatorForIndentifier(key);
    return true;
}

void FakeTradeNetwork::cancelRequests(ZELRequestObserver& observer) {
    std::erase_if(pending_, [&](const Pending& p) { return p.observer == &observer; });
}

std::optional<FakeTradeNetwork::Pending> FakeTradeNetwork::take(const std::string& key, Pick pick) {
    if (pick == Pick::Oldest) {
        for (auto it = pending_.begin(); it != pending_.end(); ++it) {
            if (it->key != key) continue;
            Pending p = *it;
            pending_.erase(it);
            return p;
        }
        return std::nullopt;
    }
    for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
        if (it->key != key) continue;
        Pending p = *it;
        // The base() of a reverse iterator refers to the element after it, so stepping to next(it)
        // first makes it name the matched entry.
        pending_.erase(std::next(it).base());
        return p;
    }
    return std::nullopt;
}

bool FakeTradeNetwork::reply(const std::string& key, const ZELTCRS::List& sets, Pick pick) {
    // The entry is gone before any callback runs, so an observer that sends the key again from its
    // handler leaves a new entry for the next answer.
    auto p = take(key, pick);
    if (!p) return false;
    p->observer->stopNetworkActivityIndicatorForIndentifier(key);
    const ZELRequestObserver::RecordSets recordSets = sets;
    if (!p->observer->respondWithRecordSet(recordSets, key))
        p->observer->respondWithRecordSetForIndentifierWithData(recordSets, key, {});
    return true;
}

bool FakeTradeNetwork::replyError(const std::string& key, const std::string& message) {
    return reply(key, {errorSet(message)});
}

bool FakeTradeNetwork::fail(const std::string& key, const ZELError& error, Pick pick) {
    auto p = take(key, pick);
    if (!p) return false;
    p->observer->stopNetworkActivityIndicatorForIndentifier(key);
    p->observer->respondWithError(error, key);
    return true;
}

bool FakeTradeNetwork::timeOut(const std::string& key) {
    auto p = take(key);
    if (!p) return false;
    p->observer->stopNetworkActivityIndicatorForIndentifier(key);
    return true;
}

} // namespace tradetest
