#include "kit/ZELConnection.h"

#include "foundation/Log.h"
#include "foundation/RunLoop.h"
#include "foundation/Timer.h"
#include "net/TcpSocket.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <utility>

// The socket's callbacks, handed on to the connection. Each keeps the
// connection alive until it returns, so that the target may release the
// connection from inside a callback.
struct ZELConnection::SocketEvents : net::TcpSocketDelegate {
    explicit SocketEvents(ZELConnection& owner) : owner(owner) {}

    void socketDidConnect(net::TcpSocket&, const std::string&, std::uint16_t) override {
        if (auto self = owner.weak_from_this().lock()) self->didConnect();
    }
    void socketDidRead(net::TcpSocket&, const std::uint8_t* data, std::size_t size) override {
        if (auto self = owner.weak_from_this().lock()) self->didRead(data, size);
    }
    void socketDidWrite(net::TcpSocket&, long) override {
        if (auto self = owner.weak_from_this().lock()) self->didWrite();
    }
    void socketWillDisconnect(net::TcpSocket&, std::error_code error) override {
        if (auto self = owner.weak_from_this().lock()) self->willDisconnect(error);
    }
    void socketDidDisconnect(net::TcpSocket&) override {
        if (auto self = owner.weak_from_this().lock()) self->didDisconnect();
    }

    ZELConnection& owner;
};

std::shared_ptr<ZELConnection> ZELConnection::initWithContext(std::shared_ptr<ZELConnectionContext> context) {
    std::shared_ptr<ZELConnection> connection(new ZELConnection(std::move(context)));
    connection->wakeWatch_ =
        foundation::RunLoop::main().watchWakes([weak = std::weak_ptr<ZELConnection>(connection)] {
            if (auto self = weak.lock()) self->machineWoke();
        });
    return connection;
}

ZELConnection::ZELConnection(std::shared_ptr<ZELConnectionContext> context)
    : events_(std::make_unique<SocketEvents>(*this)), context_(std::move(context)) {}

ZELConnection::~ZELConnection() {
    invalidate();
}

void ZELConnection::stopTimer(std::shared_ptr<foundation::Timer>& timer) {
    if (timer) timer->invalidate();
    timer.reset();
}

void ZELConnection::invalidate() {
    closed_ = true;
    if (wakeWatch_) foundation::RunLoop::main().unwatchWakes(std::exchange(wakeWatch_, 0));
    stopTimer(checkQueueTimer_);
    stopTimer(heartBeatTimer_);
    stopTimer(timeoutCheckTimer_);
    context_.reset();
    if (socket_) {
        socket_->setDelegate(nullptr);
        socket_->disconnect();
        socket_.reset();
    }
}

bool ZELConnection::connectToHost(const std::string& hostAndPort, double timeout) {
    if (!hostName_.empty() && hostAndPort == hostName_ + ":" + std::to_string(hostPort_)) {
        if (isConnected()) return false;
        return connectHost();
    }
    const auto colon = hostAndPort.find(':');
    if (colon == std::string::npos) return false;
    const std::string name = hostAndPort.substr(0, colon);
    const std::string portText = hostAndPort.substr(colon + 1);
    unsigned port = 0;
    const auto [end, ec] = std::from_chars(portText.data(), portText.data() + portText.size(), port);
    (void)end;
    if (name.empty() || ec != std::errc() || port == 0 || port > 65535) return false;

    hostName_ = name;
    hostPort_ = static_cast<std::uint16_t>(port);
    connectTimeout_ = timeout;
    if (socket_ && socket_->isConnected()) {
        socket_->setDelegate(nullptr);
        socket_->disconnect();
        socket_.reset();
    }
    return connectHost();
}

bool ZELConnection::connectHost() {
    if (connecting_) return false;
    if (socket_ && socket_->isConnected()) return true;
    if (!socket_) {
        socket_ = net::TcpSocket::create(events_.get());
    } else {
        socket_->setDelegate(events_.get());
    }
    connecting_ = socket_->connect(hostName_, hostPort_, connectTimeout_);
    if (connecting_) closed_ = false;
    return connecting_;
}

void ZELConnection::startTimeoutTimer() {
    if (timeoutCheckTimer_ && timeoutCheckTimer_->isValid()) return;
    timeoutCheckTimer_ = foundation::Timer::scheduled(kTimeoutCheckInterval, true,
                                                      [weak = weak_from_this()](foundation::Timer&) {
                                                          if (auto self = weak.lock())
                                                              self->checkPackageTimeOut();
                                                      });
}

void ZELConnection::sendReuqestWithBuilder(ZELRequestObserver* builder, ZELRequestObserver* parser,
                                           std::uint32_t trytimes, const std::string& identifier) {
    if (!context_) return;
    auto package = context_->writepackageWithBuilder(builder, parser, identifier);
    if (!package) return;
    package->tryTimes = trytimes;
    QV_LOG_DEBUG("queue request " + identifier + " package " + std::to_string(package->packageID));
    appendRequest(std::move(package));
    if (enableTimeout_ && context_) startTimeoutTimer();
}

void ZELConnection::appendRequest(std::shared_ptr<ZELWritePackage> package) {
    if (!context_) return;
    context_->dropWritePackage(std::move(package));
    if (!queueIsRunning_) nextRequest();
}

void ZELConnection::cancelRequestWithBuilder(ZELRequestObserver* builder, const std::string& identifier) {
    if (!context_) return;
    context_->removeWritePackageToBuilder(builder, identifier);
    if (context_->isIdle() && enableTimeout_ && timeoutCheckTimer_) stopTimer(timeoutCheckTimer_);
}

bool ZELConnection::writeData(const std::vector<std::uint8_t>& data) {
    if (!isConnected()) return false;
    if (data.empty()) return true;
    socket_->write(data);
    if (delegate_) delegate_->connectionDidWriteDataLength(*this, data.size());
    return true;
}

void ZELConnection::disconnect() {
    closed_ = true;
    if (socket_) socket_->disconnect();
    stopTimer(checkQueueTimer_);
}

bool ZELConnection::isConnected() const {
    return socket_ && socket_->isConnected();
}

bool ZELConnection::isProxy() const {
    return context_ && context_->isProxy();
}

void ZELConnection::setIsProxy(bool proxy) {
    if (context_) context_->setIsProxy(proxy);
    needBlock_ = proxy;
}

void ZELConnection::nextRequest() {
    if (!context_) return;
    // Nothing is written while the session is renewed, nor on a stream
    // about to be let go.
    if (suspended_ || lettingGo_) {
        stopTimer(checkQueueTimer_);
        return;
    }
    if (!context_->nextWritePackage()) {
        queueIsRunning_ = false;
        if (!heartBeatTimer_ && needsHeartBeat_) {
            heartBeatTimer_ = foundation::Timer::scheduled(kHeartBeatInterval, true,
                                                           [weak = weak_from_this()](foundation::Timer&) {
                                                               if (auto self = weak.lock()) self->heartBeat();
                                                           });
        }
        return;
    }
    stopTimer(heartBeatTimer_);
    if (!isConnected()) {
        queueIsRunning_ = false;
        connectHost();
        return;
    }
    queueIsRunning_ = true;
    if (writing_) return;
    writing_ = true;
    // A package told instead of written calls the target, which may release
    // the connection and its context.
    auto keep = weak_from_this().lock();
    auto context = context_;
    if (context->sendWritePackageThrowsSocket(*this)) return;
    if (!context_) return;
    // A rebuilt request gave no bytes, or one was told instead of written:
    // try the next one shortly.
    writing_ = false;
    if (!checkQueueTimer_) {
        checkQueueTimer_ = foundation::Timer::scheduled(kRetryInterval, false,
                                                        [weak = weak_from_this()](foundation::Timer&) {
                                                            if (auto self = weak.lock())
                                                                self->nextRequestAfterDealy();
                                                        });
    }
}

void ZELConnection::nextRequestAfterDealy() {
    stopTimer(checkQueueTimer_);
    nextRequest();
}

void ZELConnection::heartBeat() {
    stopTimer(heartBeatTimer_);
    if (needsHeartBeat_ && isConnected()) {
        static const std::vector<std::uint8_t> zero(1, 0);
        writeData(zero);
    }
}

void ZELConnection::checkPackageTimeOut() {
    if (!context_) return;
    // A stream being dropped settles what it held once it has closed
    // (recycled or told), not in the sweep.
    if (dropReason_ != DropReason::None) return;
    if (!context_->isIdle()) {
        // The answers the stream received are taken before any request is
        // judged unanswered (this turn may have come before their read).
        readReceived();
        if (!context_ || dropReason_ != DropReason::None) return;
    }
    auto context = context_;
    if (!context->isIdle()) {
        // The server keeps the line open and has answered nothing for the
        // answer wait: the stream is dropped instead of sweeping. What it
        // held is told or resent on the next one by each request's rules: a
        // written request whose own wait has passed has timed out and is
        // never written again; one written more recently goes again.
        if (dropsSilentStream_ && silentFor() >= kRequestTimeout) {
            failConnection("no answer on the line for " + std::to_string(int(kRequestTimeout)) + " s",
                           DropReason::Silence);
            return;
        }
        const bool partialReply = context->hasPartialReply();
        const std::size_t written = context->mailbox().size();
        const bool givesUpWrittenSubmit = context->hasWrittenSingleTryOlderThan(kRequestTimeout);
        context->writePackagesTimeoutForInterval(kRequestTimeout);
        if (!context_) return; // released by the target meanwhile
        // A written submit was given up (its wait counts from its queueing,
        // so it may have been written too late for the silence rule): the
        // line goes with it, so that the system retries it no more.
        if (givesUpWrittenSubmit && isConnected()) {
            failConnection("a written submit had no answer in time", DropReason::Silence);
            if (!context_) return;
        }
        // A written request ran out of time while a reply stands half
        // received: the stream has stalled (a server that trickles, or that
        // promised more than it sends). Everything behind that reply would
        // wait for ever, so the connection is dropped as a failed one.
        if (partialReply && context_->hasPartialReply() && context_->mailbox().size() < written &&
            isConnected() && dropReason_ == DropReason::None) {
            failConnection("a reply stalled part-way", DropReason::UnreadableReply);
            if (!context_) return;
        }
        // In proxy mode the next write waits for a reply; one that never
        // came must not hold the queue for ever.
        if (needBlock_ && writing_ && context_->mailbox().empty()) {
            writing_ = false;
            nextRequest();
            if (!context_) return;
        }
    }
    if (context_->isIdle()) stopTimer(timeoutCheckTimer_);
}

void ZELConnection::machineWoke() {
    auto keep = shared_from_this(); // the target may let the connection go
    if (!context_) return;
    // What the line received while the machine slept is read and handled
    // first: an answer in hand is never taken for one that did not come.
    readReceived();
    auto context = context_;
    if (!context) return; // released by the target meanwhile
    // The sweep counts a request's wait on the loop's clock, which stood
    // still while the machine slept, and the system may send a written
    // submit once the line moves again. One still unanswered whose wait
    // has passed, the sleep counted, is given up now, before anything else
    // this turn (its page hears at once that its outcome is unknown), and
    // its line goes with it, as when the sweep gives one up.
    if (context->giveUpWrittenSingleTriesAfterSleep(kRequestTimeout) == 0) return;
    if (!context_) return; // released by the target meanwhile
    if (isConnected() && dropReason_ == DropReason::None)
        failConnection("a written submit had no answer in time (the machine slept)", DropReason::Silence);
}

void ZELConnection::readReceived(bool lettingGo) {
    auto keep = shared_from_this(); // the target may let the connection go
    auto context = context_;
    if (!context || closed_) return;
    // A reply handed on may lead its observer to send again: on a stream
    // about to be let go, that waits in the outbox.
    const bool wasLettingGo = std::exchange(lettingGo_, lettingGo_ || lettingGo);
    if (auto socket = socket_; socket && socket->isConnected()) socket->readArrived();
    if (context_ == context && !closed_) handleReceivedReplies();
    lettingGo_ = wasLettingGo;
}

void ZELConnection::updateConnectionSession() {
    // A call scheduled by a later expiry in the same renewal finds the
    // connection resumed: the requests it refused were rebuilt already.
    if (!context_ || renewing_ || !suspended_) return;
    if (delegate_ && delegate_->connectionStartsSessionRenewal(*this)) {
        renewing_ = true;
        return;
    }
    if (!context_) return;
    if (delegate_) {
        QV_LOG_INFO("try to refresh session");
        const auto renewed = delegate_->connectionWantsNewSession(*this);
        if (renewed && !*renewed) return; // failed for good: stay suspended
    }
    resumeAfterRenewal();
}

void ZELConnection::sessionRenewed() {
    if (!renewing_) return;
    renewing_ = false;
    resumeAfterRenewal();
}

void ZELConnection::giveUpSessionRenewal() {
    if (!suspended_) return;
    renewing_ = false;
    resumeAfterRenewal();
}

void ZELConnection::resumeAfterRenewal() {
    if (!context_) return;
    suspended_ = false;
    // Nothing was owed on the line while the session was renewed.
    lastHeard_ = ZELNetMessageNow();
    // Replies were handed on as they came; what the buffer may still hold
    // is handled before the queue runs.
    if (!handleReceivedReplies() || suspended_) return;
    nextRequest();
}

void ZELConnection::didConnect() {
    connecting_ = false;
    dropReason_ = DropReason::None;
    ++streamNumber_;
    lastHeard_ = ZELNetMessageNow();
    // Nothing received before belongs to this connection.
    if (context_) context_->resetReceiveState();
    if (context_ && context_->nextWritePackage()) nextRequest();
    if (delegate_) delegate_->connectionDidConnected(*this);
}

void ZELConnection::didWrite() {
    if (!needBlock_) {
        writing_ = false;
        nextRequest();
    }
}

void ZELConnection::didRead(const std::uint8_t* data, std::size_t size) {
    if (!context_) return;
    lastHeard_ = ZELNetMessageNow();
    context_->appendData(data, size);
    if (!handleReceivedReplies()) return;
    if (delegate_) delegate_->connectionDidReadDataLength(*this, size);
}

bool ZELConnection::handleReceivedReplies() {
    auto context = context_;
    if (!context) return false;
    bool handled = false;
    bool expired = false;
    // Replies still buffered after the target closed or released the
    // connection from a callback are dropped with it.
    // While the session is renewed, replies are handed on as they come:
    // what the server answered under the old session is an answer; only the
    // requests it refused for the expiry wait for the new session.
    while (context_ == context && !closed_) {
        auto message = context->getMessageFromCurrentContext();
        if (!message) break;
        if (!message->isError) {
            QV_LOG_DEBUG("reply package " + std::to_string(message->packageID) + " length " +
                         std::to_string(message->data.size()));
            auto package = context->writePackageDoneWithPackageId(message->packageID);
            // A request put back to be rebuilt after another's expiry may
            // still have been answered under the old session.
            if (!package) package = context->takeRecycledPackageWithId(message->packageID, streamNumber_);
            context->respondsToWritePackage(package, *message);
            handled = true;
            continue;
        }
        const int code = message->error ? message->error->code : 0;
        QV_LOG_DEBUG("reply package " + std::to_string(message->packageID) + " error " +
                     std::to_string(code));
        if (code == ZELErrorCodeSessionExpired) {
            auto package = context->writtenPackageWithId(message->packageID);
            // An expiry for nothing this connection waits for (a stray or
            // replayed status) renews nothing.
            if (!package) continue;
            // Nothing is written until the renewal has ended; the replies
            // behind this one are handed on meanwhile. The renewal is
            // scheduled now, whatever the rest of the read does to the line
            // (an unreadable reply drops it; the next line waits for the
            // renewal too).
            if (!expired) {
                foundation::RunLoop::main().schedule(kRenewDelay, [weak = weak_from_this()] {
                    if (auto self = weak.lock()) self->updateConnectionSession();
                });
            }
            suspended_ = true;
            // The server handled nothing under the old session: a single try
            // is rebuilt with the new one and written once more after the
            // renewal. Once only: after a second expiry its page hears that
            // the outcome is unknown.
            const bool once = package->isSingleTry();
            const bool lost = once && !context->recyclingSingleTryAfterExpiry(package);
            if (lost) context->writePackageDoneWithPackageId(message->packageID);
            context->recyclingPackageInMailbox();
            expired = true;
            if (lost) {
                context->respondsToWritePackage(
                    package, *ZELNetMessage::messageWithError(
                                 ZELError{ZELErrorTextSessionExpiredAgain, ZELErrorCodeOutcomeUnknown},
                                 message->packageID));
                if (context_ != context || closed_) return false;
            }
            continue;
        }
        auto package = context->writePackageDoneWithPackageId(message->packageID);
        // A read put back to be rebuilt may have been refused under the old
        // session: its refusal is its answer, as a reply would be.
        if (!package) package = context->takeRecycledPackageWithId(message->packageID, streamNumber_);
        if (package && package->nextTry()) {
            appendRequest(std::move(package));
        } else if (package && package->isSingleTry() && code == ZELErrorCodeBody) {
            // The server answered, but what it answered cannot be read.
            context->respondsToWritePackage(
                package,
                *ZELNetMessage::messageWithError(
                    ZELError{ZELErrorTextUnreadableReply, ZELErrorCodeOutcomeUnknown}, message->packageID));
        } else {
            context->respondsToWritePackage(package, *message);
        }
        handled = true;
    }
    if (context_ != context || closed_) return false; // closed by the target meanwhile
    if (auto why = context->receiveError()) {
        failConnection(*why, DropReason::UnreadableReply);
        return context_ == context;
    }

    if (handled && !expired && needBlock_) {
        writing_ = false;
        nextRequest();
        if (context_ != context) return false;
    }
    return true;
}

double ZELConnection::silentFor() const {
    if (!context_ || suspended_ || !isConnected()) return 0;
    std::optional<double> oldest;
    for (const auto& package : context_->mailbox())
        if (package && package->writtenOnStream == streamNumber_ && (!oldest || package->writtenAt < *oldest))
            oldest = package->writtenAt;
    if (!oldest) return 0;
    return ZELNetMessageNow() - std::max(*oldest, lastHeard_);
}

// Every way the connection lets its stream go ends in the socket's abort
// (net::TcpSocket::disconnect): what the system still held of a written
// request is dropped, never sent later.
void ZELConnection::failConnection(const std::string& reason, DropReason why) {
    QV_LOG_WARN("dropping the connection to " + hostName_ + ": " + reason);
    auto keep = shared_from_this();
    // The written requests lost with it are told why.
    dropReason_ = why;
    // Reported like a broken socket; the did-disconnect that follows recycles
    // the written requests and lets the target fail over.
    if (delegate_) delegate_->connection(*this, make_error_code(net::SocketError::SocketFailure));
    if (context_) context_->resetReceiveState();
    if (socket_) socket_->disconnect();
}

void ZELConnection::willDisconnect(std::error_code error) {
    if (delegate_) delegate_->connection(*this, error);
}

void ZELConnection::didDisconnect() {
    stopTimer(checkQueueTimer_);
    stopTimer(heartBeatTimer_);
    writing_ = false;
    queueIsRunning_ = false;
    connecting_ = false;
    auto keep = shared_from_this(); // observers called below may drop the connection
    if (auto context = context_) {
        // The dead connection's unread bytes must not reach the next one.
        context->resetReceiveState();
        // A written request whose answer wait has passed has timed out,
        // whatever ended its line (the silence rule, the sweep's drop, a
        // wake, the peer): never written again on the next one. Those
        // written more recently are resent there by their rules.
        context->timeOutWrittenPastWait(kRequestTimeout);
        if (context_ == context) context->recyclingPackageInMailbox();
    }
    // A submit is never written twice: its observer hears that the outcome
    // is unknown, and why, and asks the counter. One at a time, from the
    // mailbox as it stands after the last callback: a page that went away
    // meanwhile took its submit out of it.
    lastDropReason_ = std::exchange(dropReason_, DropReason::None);
    const char* why = lastDropReason_ == DropReason::UnreadableReply ? ZELErrorTextUnreadableReply
                      : lastDropReason_ == DropReason::Silence       ? ZELErrorTextNoReply
                                                                     : ZELErrorTextConnectionLost;
    for (;;) {
        auto context = context_;
        if (!context || !context->delegate()) break;
        auto package = context->takeWrittenSingleTry();
        if (!package) break;
        const ZELConnectionContext::PackageList one{package};
        context->delegate()->contextResponseErrorWithPackages(
            *context, ZELError{why, ZELErrorCodeOutcomeUnknown}, &one);
    }
    if (delegate_) delegate_->connectionDidDisConnected(*this);
    if (autoReconnect_ && context_) connectHost();
}
