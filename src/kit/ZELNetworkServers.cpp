// ZELNetwork: the server list, the parallel probe and the choice, setting up
// the connection, the proxy rule and failover.
#include "kit/ZELNetwork.h"

#include "device/Reachability.h"
#include "foundation/Log.h"
#include "foundation/Timer.h"
#include "kit/ZELHTTPRequest.h"
#include "kit/ZELHttpConnectionContext.h"
#include "net/HttpClient.h"

namespace {

// Asks only about the local Wi-Fi link, so it can be true while the internet status is
// NotReachable. contentOfFile goes on with the link alone, and setUpConnection uses it to pick the
// Wi-Fi byte counter.
bool localWiFiReachable() {
    return device::Reachability::forLocalWiFi()->currentReachabilityStatus() ==
           device::NetworkStatus::ReachableViaWiFi;
}

} // namespace

// Takes the first source that gives a list: the text set for this run (skipped when it yields no
// servers), then the saved file, then the built-in text. The built-in text must parse, because dic
// is used right after it without another check.
void ZELNetwork::contentOfFile() {
    packageIdMask_ = 0;
    std::optional<ZELServerDic> dic;
    if (!ZELServerListForRun().empty()) dic = ZELMakeServerDicFromString(ZELServerListForRun());
    if (!dic || dic->serverList.empty()) dic = ZELLoadServerListFile();
    if (!dic) dic = ZELMakeServerDicFromString(ZELBuiltInServerListText());
    // With no host, a setUpConnection that comes while servers are still being probed makes no
    // connect.
    host_.clear();
    autoSelected_ = dic->autoSelectServer;
    serverList_ = std::move(dic->serverList);

    const auto internet = device::Reachability::forInternetConnection()->currentReachabilityStatus();
    // Gives up only when both checks fail. The new list is already in place by then, but no server
    // is chosen.
    if (!localWiFiReachable() && internet == device::NetworkStatus::NotReachable) {
        postUnreachable();
        return;
    }
    if (autoSelected_ && serverList_.size() > 1) {
        // An earlier choice may still be running. Once manager_ is replaced, the callbacks also
        // ignore its reports, since they compare the sender with manager_.
        if (manager_) {
            manager_->setDelegate(nullptr);
            manager_.reset();
        }
        ZELServerManager::ServerList servers;
        for (const auto& pair : serverList_)
            servers.push_back(ZELServer::serverWithHost(pair.host, pair.name));
        manager_ = ZELServerManager::make();
        manager_->setServerList(std::move(servers));
        manager_->setDelegate(this);
        // Start last: the callbacks accept reports only from the manager already stored in
        // manager_.
        manager_->starTesting();
        return;
    }
    // One server, or automatic choice off: the first entry is used without a probe. It does not
    // count as a manual choice, so failover stays on.
    changeConnectToHostAtIndex(0, false);
}

void ZELNetwork::serverManagerWillStarTesting(ZELServerManager& manager) {
    if (&manager != manager_.get()) return;
    selectingHost_ = true;
    selectedNum_ = -1;
    stopTestTimer();
    testTimer_ = foundation::Timer::scheduled(settings().selectionTimeout, false,
                                              [this](foundation::Timer&) { testTimerEnd(); });
}

void ZELNetwork::serverManager(ZELServerManager& manager, ZELServer& server, std::uint32_t order) {
    if (&manager != manager_.get()) return;
    QV_LOG_DEBUG("probe " + std::to_string(order) + (server.reachable ? " reachable" : " not reachable"));
    // Entry 0 wins whenever it answers in time; otherwise the first reachable server reported is
    // kept. Reports in the order 2, 1, 0 select 2, keep 2, then change to 0. After the time-out
    // selectingHost_ is false and late reports change nothing.
    if (selectingHost_ && server.reachable && (order == 0 || selectedNum_ == -1))
        selectedNum_ = static_cast<std::int32_t>(order);
}

// Every probe has ended. If the timer has already decided, selectingHost_ is false and only the
// manager is released here.
void ZELNetwork::serverManagerDidCommitTesting(ZELServerManager& manager) {
    if (&manager != manager_.get()) return;
    stopTestTimer();
    // Released first: deciding may post a notification whose observer
    // starts a new choice.
    auto finished = std::move(manager_);
    finished->setDelegate(nullptr);
    if (selectingHost_) {
        selectingHost_ = false;
        manageServerStatus();
    }
}

// Decides with the reports received so far. The manager is kept, and its later commit finds the
// choice made and just releases it.
void ZELNetwork::testTimerEnd() {
    stopTestTimer();
    if (manager_ && selectingHost_) {
        selectingHost_ = false;
        manageServerStatus();
    }
}

void ZELNetwork::stopTestTimer() {
    if (testTimer_) {
        testTimer_->invalidate();
        testTimer_.reset();
    }
}

void ZELNetwork::manageServerStatus() {
    if (selectedNum_ == -1) {
        postUnreachable();
        return;
    }
    changeConnectToHostAtIndex(static_cast<std::uint32_t>(selectedNum_), false);
}

// Makes the entry both the current server and the start of the failover round. A manual choice
// turns failover off, so a lost connection is retried on that same server.
void ZELNetwork::changeConnectToHostAtIndex(std::uint32_t index, bool isManual) {
    if (index >= serverList_.size()) return;
    changeConnectToHost(serverList_[index].host);
    isNeedSwitchServer_ = !isManual;
    ZELCurrentServerIndex = index;
    startServerIndex_ = index;
}

void ZELNetwork::changeConnectToHost(const std::string& hostAndPort) {
    host_ = hostAndPort;
    // Must come before disconnect, while the connection still holds the requests to report on.
    tellSubmitsOfDroppedConnection();
    disconnect();
    setUpConnection();
}

// Steps round the list once and returns false on reaching the round's start. With three servers
// and start 1 it tries 2, then 0, then stops. The index is then back at 1 while host_ still names
// server 0, which is why reconnectNow compares hosts.
bool ZELNetwork::switchServerReconnect() {
    if (serverList_.empty()) return false;
    ZELCurrentServerIndex =
        static_cast<std::uint32_t>((std::uint64_t(ZELCurrentServerIndex) + 1) % serverList_.size());
    if (ZELCurrentServerIndex == startServerIndex_) return false;
    changeConnectToHost(serverList_[ZELCurrentServerIndex].host);
    return true;
}

// Replaces the list without touching the connection, so the server in use must stay in it. With B
// in use, a new list A, B gives index 1; a list A, C becomes B, A, C with index 0. The failover
// round then starts at that index.
bool ZELNetwork::resetServerList(const std::optional<std::string>& text) {
    if (!text || text->empty()) return false;
    if (!ZELSaveServerListFile(*text)) return false;
    auto dic = ZELLoadServerListFile();
    if (!dic) return false;
    std::vector<ZELServerPair> list = std::move(dic->serverList);
    std::uint32_t index = 0;
    if (ZELCurrentServerIndex < serverList_.size()) {
        const ZELServerPair current = serverList_[ZELCurrentServerIndex];
        auto found = std::find_if(list.begin(), list.end(),
                                  [&](const ZELServerPair& pair) { return pair.host == current.host; });
        if (found != list.end()) {
            index = static_cast<std::uint32_t>(found - list.begin());
        } else {
            list.insert(list.begin(), current);
        }
    }
    ZELCurrentServerIndex = index;
    serverList_ = std::move(list);
    startServerIndex_ = index;
    return true;
}

std::string ZELNetwork::nameForHost() const {
    for (const auto& pair : serverList_)
        if (pair.host == host_) return pair.name;
    return "默认服务器";
}

void ZELNetwork::setUpConnection() {
    auto internet = device::Reachability::forInternetConnection();
    bool chooseCounter = true;
    if (internet->connectionRequired()) {
        // Without a host there is nothing to request, so reachability and counter stay as they
        // were.
        if (host_.empty()) {
            chooseCounter = false;
        } else {
            // Brings an on-demand link up.
            net::HttpRequest request;
            request.url = ZELURLForHost(host_).value_or(std::string());
            request.timeoutSeconds = settings().probeTimeout;
            request.maxBodyBytes = settings().probeMaxBytes;
            const auto result = net::HttpClient::send(request);
            // An empty body counts as unreachable, and then no connect is made below.
            internetReachable_ = result.ok() && !result.response->body.empty();
            chooseCounter = internetReachable_;
        }
    } else {
        internetReachable_ = true;
    }
    if (chooseCounter) {
        // Wi-Fi takes precedence. When neither test succeeds, the earlier counter stays.
        if (localWiFiReachable())
            flowcount_ = &ZELWifiTrafficBytes;
        else if (internet->currentReachabilityStatus() != device::NetworkStatus::NotReachable)
            flowcount_ = &ZELCellularTrafficBytes;
    }
    // The connection object is made once and reused, so a new set-up on the same server keeps its
    // queue.
    if (!myConnection_) {
        auto context = std::make_shared<ZELHttpConnectionContext>(10);
        context->setDelegate(this);
        context->setReplyLimits(settings().replyLimits);
        myConnection_ = ZELConnection::initWithContext(context);
        myConnection_->setDelegate(this);
        myConnection_->setNeedsHeartBeat(true);
        myConnection_->setDropsSilentStream(true);
    }
    // Returns with the connection made but idle and reports nothing, so callers check isConnecting
    // and isConnected afterwards.
    if (host_.empty() || !internetReachable_) return;
    myConnection_->setIsProxy(isProxy_);
    myConnection_->connectToHost(isProxy_ ? settings().gatewayProxy : host_, settings().connectTimeout);
}

// Off Wi-Fi, every second counted failure sends the next connect through the gateway proxy; the
// failure after that switches back to the direct way. The change takes effect at the next
// setUpConnection.
void ZELNetwork::connection(ZELConnection&, std::error_code error) {
    if (error.value() != 2 && error.value() != -1) return;
    ++tryTime_;
    isProxy_ = false;
    if (tryTime_ >= 2) {
        tryTime_ = 0;
        const bool viaWiFi = device::Reachability::forInternetConnection()->currentReachabilityStatus() ==
                             device::NetworkStatus::ReachableViaWiFi;
        isProxy_ = !viaWiFi;
    }
}

void ZELNetwork::connectionDidDisConnected(ZELConnection& connection) {
    connectionLost_ = true;
    // The server took the connection's requests and went quiet: the same
    // server on a new stream first, keeping the queue (the requests it had
    // written are resent or told by their own rules). Should that connect
    // fail, failover follows as for any lost connection.
    if (connection.lastDropReason() == ZELConnection::DropReason::Silence &&
        &connection == myConnection_.get()) {
        QV_LOG_INFO("the server answered nothing on the line: connecting again");
        setUpConnection();
        if (myConnection_ && (myConnection_->isConnecting() || myConnection_->isConnected())) return;
    }
    // A server pinned by hand skips failover and goes straight to the delayed retry.
    if (isNeedSwitchServer_) {
        if (switchServerReconnect()) return;
        postUnreachable();
    }
    // No server took over (or the user pinned this one): try again later,
    // so that the client comes back by itself when the server does.
    scheduleReconnect();
}

void ZELNetwork::scheduleReconnect() {
    if (reconnectTimer_ || !myConnection_) return;
    const auto& s = settings();
    // With the default settings the waits run 1, 2, 4, 8, 8 seconds.
    reconnectWait_ = reconnectWait_ <= 0 ? s.reconnectDelay : std::min(reconnectWait_ * 2, s.reconnectMaxDelay);
    reconnectTimer_ = foundation::Timer::scheduled(reconnectWait_, false, [this](foundation::Timer&) {
        // Clears the timer first; otherwise scheduleReconnect, called from reconnectNow, would see
        // it and return without a new wait.
        stopReconnect();
        reconnectNow();
    });
}

void ZELNetwork::stopReconnect() {
    if (reconnectTimer_) {
        reconnectTimer_->invalidate();
        reconnectTimer_.reset();
    }
}

void ZELNetwork::reconnectNow() {
    if (!myConnection_ || myConnection_->isConnected() || myConnection_->isConnecting()) return;
    QV_LOG_INFO("reconnecting after a lost connection");
    // A new failover round starts where the last one started.
    if (isNeedSwitchServer_ && startServerIndex_ < serverList_.size()) {
        ZELCurrentServerIndex = startServerIndex_;
        // Only a real change of server goes through changeConnectToHost, which drops what the
        // connection holds; on the same host the queue is kept.
        if (serverList_[startServerIndex_].host != host_) {
            changeConnectToHost(serverList_[startServerIndex_].host);
        } else {
            setUpConnection();
        }
    } else {
        setUpConnection();
    }
    // A connect that could not even start reports nothing: wait again.
    if (myConnection_ && !myConnection_->isConnecting() && !myConnection_->isConnected()) scheduleReconnect();
}
