#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "kit/ZELNetMessage.h"
#include "kit/ZELTCRS.h"
#include "trade/framework/TradeNetwork.h"

class ZELRequestObserver;

namespace tradetest {

// Stands in for the network on the trade side while it lives: it records
// every request a trade page or screen sends (key, tries, text, encrypted),
// keeps it pending, and delivers what the test says, the way the network
// does (the stop callback first, then the reply or the failure).
//
//   tradetest::FakeTradeNetwork net;
//   page->prepareSomething();
//   EXPECT_EQ(net.last()->key, "TradeReqStkInfo");
//   net.reply("TradeReqStkInfo", {tradetest::recordSet({"stkname"}, {{"平安银行"}})});
class FakeTradeNetwork : public TradeTransport {
public:
    struct Sent {
        std::string key;
        std::uint32_t tries = 0;
        std::string text;
        bool encrypted = false;
        // The value of a pair of the text (the first with the name), if any.
        std::optional<std::string> value(const std::string& name) const;
    };

    FakeTradeNetwork();
    ~FakeTradeNetwork() override;
    FakeTradeNetwork(const FakeTradeNetwork&) = delete;
    FakeTradeNetwork& operator=(const FakeTradeNetwork&) = delete;

    // Every request sent, in order.
    const std::vector<Sent>& sent() const { return sent_; }
    // The last request sent (under the key, when given); null when none.
    const Sent* last(const std::string& key = {}) const;
    std::size_t count(const std::string& key) const;
    bool isPending(const std::string& key) const;
    std::size_t pendingCount() const { return pending_.size(); }
    void clear() { sent_.clear(); }

    // Which of the requests pending under a key an answer goes to.
    enum class Pick { Newest, Oldest };
    // Delivers to the newest (or oldest) pending request under the key;
    // false when nothing is pending under it.
    bool reply(const std::string& key, const ZELTCRS::List& sets, Pick pick = Pick::Newest);
    bool replyError(const std::string& key, const std::string& message);
    bool fail(const std::string& key, const ZELError& error, Pick pick = Pick::Newest);
    // The kit's time-out: only the stop callback.
    bool timeOut(const std::string& key);

    // Without a connection a request is not taken: nothing is asked of the
    // observer, and the send says so.
    void setConnected(bool connected) { connected_ = connected; }
    // Called with the key as the text of a request is taken, before it is
    // recorded (a test looks at what stands at that moment).
    std::function<void(const std::string& key)> onTake;
    // Called when a page asks for what the line holds to be handed on (the
    // test delivers what lies unread there).
    std::function<void()> onReadReceived;

    // ---- TradeTransport
    bool sendRequest(ZELRequestObserver& observer, const std::string& key, std::uint32_t tryTimes) override;
    void cancelRequests(ZELRequestObserver& observer) override;
    void readReceived() override {
        if (onReadReceived) onReadReceived();
    }

private:
    struct Pending {
        ZELRequestObserver* observer;
        std::string key;
    };
    std::optional<Pending> take(const std::string& key, Pick pick = Pick::Newest);

    std::vector<Sent> sent_;
    std::vector<Pending> pending_;
    bool connected_ = true;
};

} // namespace tradetest
