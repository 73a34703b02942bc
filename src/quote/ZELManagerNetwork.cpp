/*
 * Joins the quote service to the shared network. Two factories return callables that pass requests
 * out and pull received data in, and the installer fills the two hook sets through which log-on
 * results and the network's own session values travel.
 */
#include "quote/ZELManagerNetwork.h"

#include "kit/ZELNetwork.h"
#include "kit/ZELSessionKey.h"
#include "quote/ZELLogonAnswers.h"
#include "quote/ZELLogonState.h"

ZELManager::Sender ZELNetworkSender() {
    return [](ZELRequestObserver& observer, const std::string& identifier, std::uint32_t tryTimes) {
        // Tested at each call, so a sender made before the network exists starts working once it
        // does.
        if (ZELNetwork::hasNetwork())
            ZELNetwork::network().sendRequestWithObserver(&observer, identifier, tryTimes);
    };
}

ZELManager::Reader ZELNetworkReader() {
    return [] {
        if (ZELNetwork::hasNetwork()) ZELNetwork::network().readReceived();
    };
}

void ZELInstallLogonHooks(bool replace) {
    auto& logon = ZELLogonHooks::shared();
    // Clearing both hooks first lets the two empty tests below serve either mode.
    if (replace) logon = ZELLogonHooks{};
    if (!logon.setSessionToken)
        logon.setSessionToken = [](const std::string& token) { ZELSetSessionToken(token); };
    if (!logon.resetServerList)
        logon.resetServerList = [](const std::string& servlist) {
            if (ZELNetwork::hasNetwork()) ZELNetwork::network().resetServerList(servlist);
        };

    auto& network = ZELNetwork::hooks();
    // Reads the state when called, so a later utid is seen; an unset one goes out as empty text.
    if (replace || !network.terminalId)
        network.terminalId = [] { return ZELLogonState::shared().utid.value_or(""); };
    if (replace || !network.storeSession)
        network.storeSession = [](const std::string& session) { ZELLogonState::shared().session = session; };
    if (replace || !network.storeRefreshSwitch)
        network.storeRefreshSwitch = [](const std::string& refresh) {
            ZELLogonState::shared().refresh = refresh;
        };
}
