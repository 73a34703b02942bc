#pragma once

#include "kit/ZELConnection.h"
#include "kit/ZELConnectionContext.h"
#include "kit/ZELRequestObserver.h"
#include "kit/ZELServerList.h"
#include "kit/ZELServerManager.h"
#include "net/HttpClient.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace foundation {
class Timer;
}

// Shared values of the kit (main run loop only).
// Index in the network's server list of the server in use.
extern std::uint32_t ZELCurrentServerIndex;
// Bytes read from the connection, by the kind of network it was set up on.
extern std::uint64_t ZELWifiTrafficBytes;
extern std::uint64_t ZELCellularTrafficBytes;

// Notification names (also their texts). The first two carry the network as
// object; the push carries a `const ZELTCRS::List*` (null when no record set
// could be read from the body), valid during the post.
inline constexpr const char* ZELNetworkDidConnectedNotification = "ZELNetworkDidConnectedNotification";
// Posted (with the network as object) right after the connected notification
// when the connection came back after it had been lost (the server went
// away, a stream broke, a connect failed), not after a set-up at start-up
// or on return from the background. Requests sent before the loss may be
// gone: the visible screen sends its own again.
inline constexpr const char* ZELNetworkDidReconnectNotification = "ZELNetworkDidReconnectNotification";
inline constexpr const char* ZELNetworkUnabelToReachNetwork = "ZELNetworkUnabelToReachNetwork";
inline constexpr const char* ZELNetworkDidGotPushNotification = "ZELNetworkDidGotPushNotification";

// User-defaults keys read at start-up.
inline constexpr const char* ZELUseAutoSelectSeverKey = "ZELUseAutoSelectSever";
inline constexpr const char* ZELDefaultServerKey = "ZELDefaultServer";

// The identifier keys of the network's own two requests.
inline constexpr const char* ZELNetworkRefreshSession = "ZELNetworkRefreshSession";
inline constexpr const char* ZELNetworkRefreshTag = "ZELNetworkRefreshTag";

// One entry of the standing request list.
struct Packet {
    std::string key;
    ZELRequestObserver* observer = nullptr; // not held
    std::uint32_t times = 0;
};

// What the network needs from the layers above it, set once by the
// application (the defaults suit tests and a bare kit).
struct ZELNetworkHooks {
    // The quote service's terminal id, for the session request (default: the
    // user-defaults text "zel_utid").
    std::function<std::string()> terminalId;
    // The session text of a session reply, for the quote service.
    std::function<void(const std::string&)> storeSession;
    // The refresh switch of a refresh-tag reply, for the quote service.
    std::function<void(const std::string&)> storeRefreshSwitch;
    // Shows the exit alert (title, message, the one button); the shell
    // shows it and calls ZELNetwork::alertView with the button index. The
    // default logs it.
    std::function<void(const std::string&, const std::string&, const std::string&)> showExitAlert;
    // Ends the process (default: std::exit).
    std::function<void(int)> exitProcess;
};

// Settings of the network (defaults as shipped).
struct ZELNetworkSettings {
    // host:port of the carrier's gateway proxy.
    std::string gatewayProxy = "10.0.0.172:80";
    double connectTimeout = 10.0;
    double selectionTimeout = 10.0;
    // Session renewal: attempts per renewal (each up to renewalTimeout)
    // before the exit alert is shown.
    int renewalAttempts = 3;
    double renewalTimeout = 10.0;
    // Largest renewal reply taken (a session reply is a few hundred bytes).
    std::size_t renewalMaxBytes = 64u << 10;
    // The GETs that test a server before log-on (the choice among servers,
    // bringing an on-demand link up): time-out and largest body, kept while
    // the reply arrives. A probe past either counts as an unreachable server.
    double probeTimeout = 10.0;
    std::size_t probeMaxBytes = 64u << 10;
    // Replies past these sizes drop the connection as a failed one; a body
    // that would inflate past them fails with 5 "解压错误".
    ZELReplyLimits replyLimits;
    // After a lost connection that failover could not replace, the network
    // tries its server again after reconnectDelay seconds, doubling the wait
    // up to reconnectMaxDelay, until a connection is up; a reply read resets
    // the wait.
    double reconnectDelay = 1.0;
    double reconnectMaxDelay = 8.0;
};

// The single network client: the server list and choice, the connection,
// the envelope, reply delivery to the observers, session renewal.
// Everything runs on the main run loop.
class ZELNetwork : public ZELRequestObserver,
                   public ZELConnectionContextDelegate,
                   public ZELConnectionDelegate,
                   public ZELServerManagerDelegate {
public:
    // The shared instance, made on first use: a fixed server when
    // ZELUseAutoSelectSever is false and ZELDefaultServer is set, else the
    // list with automatic choice.
    static ZELNetwork& network();
    static bool hasNetwork();
    // Tests: releases the shared instance and forgets the kept session
    // request.
    static void resetNetworkForTesting();

    // A network on one fixed server (no probe), already setting up.
    static std::unique_ptr<ZELNetwork> initWithAddress(const std::string& hostAndPort);
    // A network on the list file (or the built-in list), already choosing.
    static std::unique_ptr<ZELNetwork> initWithContentOfFile();
    ~ZELNetwork() override;
    ZELNetwork(const ZELNetwork&) = delete;
    ZELNetwork& operator=(const ZELNetwork&) = delete;

    static ZELNetworkHooks& hooks();
    static ZELNetworkSettings& settings();
    // The longest the kit may hold a request it was handed, or wait on it,
    // before its last write and until it gives up on it, in seconds: the
    // hold before its last write (longestHoldBeforeLastWrite) and the wait
    // for the answer to that write (answerWait). Bytes on their way then
    // may reach the server within the network's transit; the system sends
    // nothing more once the kit let the line go (ZELConnection).
    static double longestRequestHold();
    // The longest from its queueing to its last write: the wait from its
    // queueing to its answer (in the outbox for a new line or behind other
    // requests, then for the answer, which may say the session expired),
    // or the renewal if longer (its delay, then every attempt at once up to
    // its time-out, then the retry when the copy rebuilt for the new session
    // gave no bytes). A single-try request is never written later than this
    // after it was handed over, a sleep of the machine counted: once past
    // it, it is told that it timed out, as one that never left.
    static double longestHoldBeforeLastWrite();
    // The wait for an answer, on the loop's clock (RunLoop::now: a sleep of
    // the machine comes on top): the answer time-out, ended at the first
    // time-out sweep after it.
    static double answerWait();

    // ---- Requests
    // Drops the observer's requests under the key (every one for an empty
    // key), then queues the new one; the text is asked for at once. Nothing
    // without a connection. True when the request was queued (false: no
    // connection, or no text).
    bool sendRequestWithObserver(ZELRequestObserver* observer, const std::string& key,
                                 std::uint32_t tryTimes);
    // Drops every request of the observer, without any callback.
    void cancelRequestWithObserver(ZELRequestObserver* observer);
    // Takes the observer's request under the key back while it waits on the
    // connection to be written (ZELConnectionContext::withdrawUnwritten),
    // without any callback: true when it was, and it will not go.
    bool withdrawUnwritten(ZELRequestObserver* observer, const std::string& key);
    // The requests held on the connection for a session renewal wait for it
    // no more: the renewal under way is given up and the queue runs again
    // (ZELConnection::giveUpSessionRenewal). Nothing when none is under way.
    void stopWaitingForSession();
    // Reads and hands on what the connection has received and not yet
    // handled (ZELConnection::readReceived): whatever gives up waiting for
    // an answer calls it first.
    void readReceived();

    // ---- Standing request list
    void addObserver(ZELRequestObserver* observer, const std::string& key, std::uint32_t tryTimes);
    void removeObserver(ZELRequestObserver* observer, const std::string& key);
    void removeObserver(ZELRequestObserver* observer);
    void sendRequestList();
    const std::vector<Packet>& requestList() const { return requestList_; }

    // ---- Lifecycle
    void enterToBackground();
    void wakeupFromBackground();
    void connect() { setUpConnection(); }
    void disconnect();
    bool isConnected() const;
    // Nothing outstanding on the connection: none being set up, no request
    // waiting to be written or written and unanswered (a reply half read
    // belongs to a request still in the mailbox; received bytes that no
    // request waits for do not count). A session renewal is apart.
    bool isIdle() const;

    // ---- Servers
    const std::vector<ZELServerPair>& serverList() const { return serverList_; }
    const std::string& host() const { return host_; }
    bool autoSelected() const { return autoSelected_; }
    void contentOfFile();
    void changeConnectToHostAtIndex(std::uint32_t index, bool isManual);
    void changeConnectToHost(const std::string& hostAndPort);
    bool switchServerReconnect();
    bool resetServerList(const std::optional<std::string>& text);
    std::string nameForHost() const;
    void setUpConnection();

    // ---- Session and refresh tag
    static const std::string& sessionRequest();
    static std::string refreshTagRequest();
    // Tests: the session request is built again on next use.
    static void forgetSessionRequestForTesting();
    // connectionWantsNewSession: one bounded renewal run for the
    // connection's queue (the network's own when none is given); true when
    // renewed. After the last failed attempt the exit alert is shown.
    bool renewSession(ZELConnectionContext* context = nullptr);
    // The connection's renewal without blocking the loop: the session request
    // goes as an asynchronous HTTP request; a failed attempt is repeated
    // (renewalAttempts times at once, then after the outage back-off, for as
    // long as the connection waits), the exit alert is shown once the server
    // cannot be reached or the attempts at once are used up, and the
    // connection hears sessionRenewed() when the session is new.
    void startSessionRenewal(ZELConnection& connection);
    bool isRenewingSession() const { return renewalTask_.has_value() || renewalTimer_ != nullptr; }
    // A renewal's session request is out and not answered yet (between
    // attempts the renewal waits on its timer instead).
    bool isAwaitingSessionRenewal() const { return renewalTask_.has_value(); }
    // Attempts made since the renewal under way began.
    int renewalAttempt() const { return renewalAttempt_; }
    // alertView:clickedButtonAtIndex: of the exit alert: index 0 ends the
    // process.
    void alertView(int buttonIndex);

    // ---- State for tests and the settings page
    ZELConnection* connection() const { return myConnection_.get(); }
    bool isProxy() const { return isProxy_; }
    std::uint32_t tryTime() const { return tryTime_; }
    std::uint32_t packageIdMask() const { return packageIdMask_; }
    bool isNeedSwitchServer() const { return isNeedSwitchServer_; }
    std::uint32_t startServerIndex() const { return startServerIndex_; }
    bool selectingHost() const { return selectingHost_; }
    std::int32_t selectedNum() const { return selectedNum_; }
    bool internetReachable() const { return internetReachable_; }
    // The counter received bytes go to (null: none chosen yet).
    const std::uint64_t* flowcount() const { return flowcount_; }
    // A reconnect is waiting for its time, and that time in seconds.
    bool isReconnectScheduled() const { return reconnectTimer_ != nullptr; }
    double reconnectWait() const { return reconnectWait_; }

    // ---- ZELRequestObserver (the network's own two requests)
    std::optional<std::string> requestStringForIndentifier(const std::string& identifier) override;
    std::optional<bool> requestEcryptForIndentifier(const std::string& identifier) override { return false; }
    std::optional<bool> requestCompressForIndentifier(const std::string& identifier) override {
        return false;
    }
    bool respondWithRecordSet(const RecordSets& recordSets, const std::string& identifier) override;

    // ---- ZELConnectionContextDelegate
    std::shared_ptr<ZELNetMessage> context(ZELConnectionContext& context, ZELRequestObserver* builder,
                                           const std::string& identifier) override;
    void contextResponseDataToParserForIdentifier(ZELConnectionContext& context,
                                                  const std::vector<std::uint8_t>& data,
                                                  ZELRequestObserver* parser,
                                                  const std::optional<std::string>& identifier) override;
    void
    contextResponseErrorWithPackages(ZELConnectionContext& context, const ZELError& error,
                                     const std::vector<std::shared_ptr<ZELWritePackage>>* packages) override;
    std::shared_ptr<ZELNetMessage> httpContext(ZELConnectionContext& context,
                                               const ZELHTTPResponse& response) override;
    std::optional<std::string> httpContextWantsHostXOnline(ZELConnectionContext& context) override;

    // ---- ZELConnectionDelegate
    void connectionDidConnected(ZELConnection& connection) override;
    void connection(ZELConnection& connection, std::error_code error) override;
    void connectionDidDisConnected(ZELConnection& connection) override;
    void connectionDidReadDataLength(ZELConnection& connection, std::size_t length) override;
    std::optional<bool> connectionWantsNewSession(ZELConnection& connection) override;
    bool connectionStartsSessionRenewal(ZELConnection& connection) override;

    // ---- ZELServerManagerDelegate
    void serverManagerWillStarTesting(ZELServerManager& manager) override;
    void serverManager(ZELServerManager& manager, ZELServer& server, std::uint32_t order) override;
    void serverManagerDidCommitTesting(ZELServerManager& manager) override;
    void testTimerEnd();

private:
    ZELNetwork();
    void initWithAddressText(const std::string& hostAndPort);
    void manageServerStatus();
    void stopTestTimer();
    void postUnreachable();
    void showExitAlert();
    // Waits, then tries the server where failover started again (a new
    // failover round when that fails).
    void scheduleReconnect();
    void stopReconnect();
    void reconnectNow();
    // The session request as an HTTP request, or nothing when no envelope
    // could be built.
    std::optional<net::HttpRequest> sessionRenewalRequest(ZELConnectionContext& context);
    // One asynchronous attempt of the renewal under way, and its answer.
    void attemptSessionRenewal();
    void sessionRenewalAnswered(const net::HttpResult& result);
    void retrySessionRenewal(bool unreachable);
    void stopSessionRenewal();
    // Before the connection is dropped with what it holds (the background,
    // another server): what it received is read and handed on, then each
    // submit still among its requests is told what became of it, so that
    // the customer learns it. A written one may be on the
    // counter's books (code 4, outcome unknown); one still queued never
    // left (code 3). Queries go without a word, as they always have.
    void tellSubmitsOfDroppedConnection();

    bool autoSelected_ = false;
    std::vector<ZELServerPair> serverList_;
    std::string host_;
    std::shared_ptr<ZELConnection> myConnection_;
    std::uint32_t tryTime_ = 0;
    bool isProxy_ = false;
    std::uint32_t packageIdMask_ = 0;
    bool internetReachable_ = false;
    bool selectingHost_ = false;
    std::int32_t selectedNum_ = -1;
    std::shared_ptr<ZELServerManager> manager_;
    std::shared_ptr<foundation::Timer> testTimer_;
    std::uint64_t* flowcount_ = nullptr;
    std::uint32_t startServerIndex_ = 0;
    bool isNeedSwitchServer_ = false;
    std::vector<Packet> requestList_;
    bool exitAlertShown_ = false;
    std::shared_ptr<foundation::Timer> reconnectTimer_;
    double reconnectWait_ = 0; // the last wait; 0 after a reply
    bool connectionLost_ = false;
    std::weak_ptr<ZELConnection> renewing_; // the connection that waits for a new session
    std::optional<net::HttpTask> renewalTask_;
    std::shared_ptr<foundation::Timer> renewalTimer_;
    int renewalAttempt_ = 0;
    double renewalWait_ = 0;
};
