/*
 * Forwards the trade side's network calls to the transport set by setTransport, or to a shared one
 * over ZELNetwork when none is set. The transport is looked up at each call, so after a switch a
 * cancel goes to the new transport and not to the one that took the request.
 */
#include "trade/framework/TradeNetwork.h"

#include "kit/ZELNetwork.h"

namespace {

class SharedNetworkTransport : public TradeTransport {
public:
    bool sendRequest(ZELRequestObserver& observer, const std::string& key, std::uint32_t tryTimes) override {
        // Sending asks for the network without testing hasNetwork, unlike the other calls, which
        // do nothing when there is none.
        return ZELNetwork::network().sendRequestWithObserver(&observer, key, tryTimes);
    }
    void cancelRequests(ZELRequestObserver& observer) override {
        // Nothing can be pending before the network exists.
        if (ZELNetwork::hasNetwork()) ZELNetwork::network().cancelRequestWithObserver(&observer);
    }
    void readReceived() override {
        if (ZELNetwork::hasNetwork()) ZELNetwork::network().readReceived();
    }
    bool withdrawUnwritten(ZELRequestObserver& observer, const std::string& key) override {
        return ZELNetwork::hasNetwork() && ZELNetwork::network().withdrawUnwritten(&observer, key);
    }
    void loginOver() override {
        if (ZELNetwork::hasNetwork()) ZELNetwork::network().stopWaitingForSession();
    }
};

// Returns a reference to the pointer itself, so setTransport can assign through it.
TradeTransport*& installed() {
    static TradeTransport* transport = nullptr;
    return transport;
}

} // namespace

TradeTransport& TradeNetwork::transport() {
    static SharedNetworkTransport shared;
    return installed() ? *installed() : shared;
}

// The pointer is kept as given: pass null before the transport is destroyed, or the next call goes
// through a dangling pointer.
void TradeNetwork::setTransport(TradeTransport* transport) {
    installed() = transport;
}

bool TradeNetwork::send(ZELRequestObserver& observer, const std::string& key, std::uint32_t tryTimes) {
    return transport().sendRequest(observer, key, tryTimes);
}

void TradeNetwork::cancel(ZELRequestObserver& observer) {
    transport().cancelRequests(observer);
}

void TradeNetwork::readReceived() {
    transport().readReceived();
}

bool TradeNetwork::withdrawUnwritten(ZELRequestObserver& observer, const std::string& key) {
    return transport().withdrawUnwritten(observer, key);
}

void TradeNetwork::loginOver() {
    transport().loginOver();
}
