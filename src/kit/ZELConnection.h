#pragma once

#include "kit/ZELConnectionContext.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <system_error>

namespace foundation {
class Timer;
}
namespace net {
class TcpSocket;
}

class ZELConnection;
class ZELRequestObserver;

// Callbacks of a connection to its target (the network), each a no-op
// unless implemented.
class ZELConnectionDelegate {
public:
    virtual ~ZELConnectionDelegate() = default;

    virtual void connectionDidConnected(ZELConnection& connection) {}
    // connection:failWithError: the socket's error before it disconnects
    // (value 2: connect time-out; -1: any other socket failure).
    virtual void connection(ZELConnection& connection, std::error_code error) {}
    virtual void connectionDidDisConnected(ZELConnection& connection) {}
    virtual void connectionDidWriteDataLength(ZELConnection& connection, std::size_t length) {}
    virtual void connectionDidReadDataLength(ZELConnection& connection, std::size_t length) {}
    // connectionWantsNewSession: renew the session now (this may block).
    // True: renewed, the queue runs again. False: renewal failed for good
    // (the target has told the user); the connection stays suspended.
    // Nothing: not implemented; the queue runs again.
    virtual std::optional<bool> connectionWantsNewSession(ZELConnection& connection) { return std::nullopt; }
    // Starts a renewal that runs without blocking the loop: true when the
    // target took it on and will call sessionRenewed() on the connection
    // once the session is new (the connection stays suspended until then).
    // False (the default): connectionWantsNewSession is asked instead.
    virtual bool connectionStartsSessionRenewal(ZELConnection& connection) { return false; }
};

// The one persistent connection: owns the socket and pumps the context's
// queue through it on the main run loop: writes in queue order (one at a
// time; in proxy mode one per reply), pairs replies by package id, resends
// failed requests, sweeps time-outs every 2 s, sends a zero byte after 15 s
// idle, suspends for a session renewal and rebuilds what was written.
//
// Make it with initWithContext (shared ownership). The target may release
// the connection from inside any callback; the connection stays valid until
// that callback has returned.
class ZELConnection : public std::enable_shared_from_this<ZELConnection> {
public:
    static std::shared_ptr<ZELConnection> initWithContext(std::shared_ptr<ZELConnectionContext> context);
    ~ZELConnection();
    ZELConnection(const ZELConnection&) = delete;
    ZELConnection& operator=(const ZELConnection&) = delete;

    // host:port. False when it is the current server and the socket is
    // connected, or when the text has no ":" or no usable port.
    bool connectToHost(const std::string& hostAndPort, double timeout);
    bool connectHost();
    bool reconnect() { return connectHost(); }

    // Queues the builder's request with its resend count.
    void sendReuqestWithBuilder(ZELRequestObserver* builder, ZELRequestObserver* parser,
                                std::uint32_t trytimes, const std::string& identifier);
    void appendRequest(std::shared_ptr<ZELWritePackage> package);
    void cancelRequestWithBuilder(ZELRequestObserver* builder, const std::string& identifier);
    void cancelRequestWithBuilder(ZELRequestObserver* builder) { cancelRequestWithBuilder(builder, {}); }

    // False without a connected socket; true (nothing written) for no bytes.
    bool writeData(const std::vector<std::uint8_t>& data);

    void disconnect();
    bool isConnected() const;
    bool isConnecting() const { return connecting_; }
    bool isProxy() const;
    void setIsProxy(bool proxy);
    // Stops the timers, lets the context go, and closes the socket quietly.
    void invalidate();

    // A stream on which requests wait for their answers and nothing at all
    // has been received for kRequestTimeout is dropped as a failed one (the
    // target then makes it again): a server that keeps the line open but has
    // gone quiet. Off when made; the network turns it on.
    bool dropsSilentStream() const { return dropsSilentStream_; }
    void setDropsSilentStream(bool on) { dropsSilentStream_ = on; }
    // Why the connection itself dropped its last stream, as the target sees
    // it in connectionDidDisConnected (None when the socket closed by itself
    // or failed to connect). Silence also stands for a stream on which the
    // time-out sweep, or the first turn after a sleep of the machine, gave
    // up on a written single-try request: such a stream is dropped at once,
    // whatever the silence rule says, so that the system does not go on
    // sending the request.
    enum class DropReason { None, UnreadableReply, Silence };
    DropReason lastDropReason() const { return lastDropReason_; }
    // Counts the streams connected; written requests carry the number of the
    // stream they went out on.
    std::uint64_t streamNumber() const { return streamNumber_; }
    // Seconds this stream has been silent while written requests wait on it:
    // since the oldest of them was written or since bytes last came, whichever
    // is later. 0 while none waits, the socket is down or the session is being
    // renewed (nothing is expected then).
    double silentFor() const;

    bool enableTimeout() const { return enableTimeout_; }
    void setEnableTimeout(bool on) { enableTimeout_ = on; }
    bool needsHeartBeat() const { return needsHeartBeat_; }
    void setNeedsHeartBeat(bool on) { needsHeartBeat_ = on; }
    bool autoReconnect() const { return autoReconnect_; }
    void setAutoReconnect(bool on) { autoReconnect_ = on; }
    ZELConnectionDelegate* delegate() const { return delegate_; }
    void setDelegate(ZELConnectionDelegate* delegate) { delegate_ = delegate; }

    const std::string& hostName() const { return hostName_; }
    std::uint16_t hostPort() const { return hostPort_; }
    double connectTimeout() const { return connectTimeout_; }
    ZELConnectionContext* context() const { return context_.get(); }
    bool isSuspended() const { return suspended_; }
    bool isWriting() const { return writing_; }
    bool queueIsRunning() const { return queueIsRunning_; }

    // Reads and hands on what the stream has received and not yet handled:
    // the bytes the system holds for it, then every complete reply in the
    // buffer (also while the session is renewed). Whatever judges a written
    // request unanswered, or lets the stream go, calls it first, so that an
    // answer in hand is never told as missing; with lettingGo (the stream
    // goes next) nothing more is written on it meanwhile. The target may
    // close or release the connection meanwhile.
    void readReceived(bool lettingGo = false);

    // The queue pump (also run by the timers and socket callbacks).
    void nextRequest();
    // The time-out sweep (every 2 s while requests are pending): what the
    // stream received is read first.
    void checkPackageTimeOut();
    // The machine woke from a sleep (the first turn of the loop after it):
    // what the stream received meanwhile is read and handled first; then a
    // written submit still unanswered whose answer wait has passed, the
    // sleep counted, is given up and told, and the stream is dropped.
    void machineWoke();
    // The renewal after a session-expired reply.
    void updateConnectionSession();
    // A renewal the target ran in the background has ended with a new
    // session: the queue runs again.
    void sessionRenewed();
    // The renewal under way is given up (the target stopped it): the queue
    // runs again with the session held now. A request the server still
    // finds expired is refused so again, and a renewal starts afresh.
    void giveUpSessionRenewal();
    bool isRenewingSession() const { return renewing_; }

    static constexpr double kTimeoutCheckInterval = 2.0;
    static constexpr double kRequestTimeout = 15.0;
    static constexpr double kHeartBeatInterval = 15.0;
    static constexpr double kRetryInterval = 0.3;
    static constexpr double kRenewDelay = 0.2;

    struct SocketEvents; // the socket's callbacks

private:
    explicit ZELConnection(std::shared_ptr<ZELConnectionContext> context);

    void didConnect();
    void didWrite();
    void didRead(const std::uint8_t* data, std::size_t size);
    // Cuts and hands on every complete reply in the buffer; false when the
    // target closed or released the connection meanwhile.
    bool handleReceivedReplies();
    // Drops the stream as a failed connection (the socket's failure callbacks
    // follow), for a stream that can no longer carry replies.
    void failConnection(const std::string& reason, DropReason why);
    void willDisconnect(std::error_code error);
    void didDisconnect();
    void resumeAfterRenewal();
    void heartBeat();
    void nextRequestAfterDealy();
    void stopTimer(std::shared_ptr<foundation::Timer>& timer);
    void startTimeoutTimer();

    std::shared_ptr<net::TcpSocket> socket_;
    std::unique_ptr<SocketEvents> events_;
    std::shared_ptr<ZELConnectionContext> context_;
    std::string hostName_;
    std::uint16_t hostPort_ = 0;
    double connectTimeout_ = 10;
    bool needBlock_ = false;
    bool autoReconnect_ = false;
    bool needsHeartBeat_ = false;
    bool enableTimeout_ = true;
    bool connecting_ = false;
    bool writing_ = false;
    bool suspended_ = false;
    bool queueIsRunning_ = false;
    bool closed_ = false;   // closed on purpose (disconnect, invalidate)
    bool renewing_ = false; // the target renews the session in the background
    bool lettingGo_ = false; // the stream is about to be let go: nothing is written
    bool dropsSilentStream_ = false;
    // Why failConnection dropped the stream: the next disconnect tells its
    // written submits so, and the target hears it.
    DropReason dropReason_ = DropReason::None;
    DropReason lastDropReason_ = DropReason::None;
    std::uint64_t streamNumber_ = 0;
    std::uint64_t wakeWatch_ = 0; // the run loop's wake watcher
    double lastHeard_ = 0; // when bytes last came (or the stream connected)
    ZELConnectionDelegate* delegate_ = nullptr;
    std::shared_ptr<foundation::Timer> checkQueueTimer_;
    std::shared_ptr<foundation::Timer> heartBeatTimer_;
    std::shared_ptr<foundation::Timer> timeoutCheckTimer_;
};
