#include "kit/ZELNetwork.h"

#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Timer.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELEnvelope.h"
#include "kit/ZELHttpConnectionContext.h"
#include "kit/ZELReplyReader.h"
#include "kit/ZELRequestFunctions.h"
#include "kit/ZELSessionKey.h"

#include <algorithm>
#include <tuple>
#include <cstdlib>
#include <utility>

std::uint32_t ZELCurrentServerIndex = 0;
std::uint64_t ZELWifiTrafficBytes = 0;
std::uint64_t ZELCellularTrafficBytes = 0;

namespace {

// The shared instance lives for the process and is never destroyed at exit
// (its connection would reach the run loop after the loop is gone); tests
// release it with resetNetworkForTesting.
std::unique_ptr<ZELNetwork>& sharedNetwork() {
    static auto* network = new std::unique_ptr<ZELNetwork>();
    return *network;
}

} // namespace

ZELNetwork::ZELNetwork() = default;

ZELNetwork::~ZELNetwork() {
    stopTestTimer();
    stopReconnect();
    if (manager_) {
        manager_->setDelegate(nullptr);
        manager_.reset();
    }
    disconnect();
}

ZELNetworkHooks& ZELNetwork::hooks() {
    static ZELNetworkHooks hooks;
    return hooks;
}

ZELNetworkSettings& ZELNetwork::settings() {
    static ZELNetworkSettings settings;
    return settings;
}

double ZELNetwork::answerWait() {
    // A request's time stamp is set when it is queued and when a copy is
    // made again after an expiry; the sweep takes it out once the stamp is
    // older than the answer time-out.
    return ZELConnection::kRequestTimeout + ZELConnection::kTimeoutCheckInterval;
}

double ZELNetwork::longestHoldBeforeLastWrite() {
    const double wait = answerWait();
    // A renewal that blocks the loop holds the sweep too: the copy is
    // written when it ends, or after the retry when it gave no bytes.
    const double renewal = ZELConnection::kRenewDelay +
                           std::max(1, settings().renewalAttempts) * settings().renewalTimeout +
                           ZELConnection::kRetryInterval;
    return wait + std::max(wait, renewal);
}

double ZELNetwork::longestRequestHold() {
    // A single try is made again once only: a second expiry ends it.
    return longestHoldBeforeLastWrite() + answerWait();
}

ZELNetwork& ZELNetwork::network() {
    auto& shared = sharedNetwork();
    if (!shared) {
        // Made and published before it starts, so that a notification posted
        // while it starts can reach the shared instance.
        shared.reset(new ZELNetwork);
        auto& defaults = foundation::UserDefaults::standard();
        const auto fixed = defaults.stringForKey(ZELDefaultServerKey);
        if (!defaults.boolForKey(ZELUseAutoSelectSeverKey) && fixed && !fixed->empty()) {
            shared->initWithAddressText(*fixed);
        } else {
            shared->isNeedSwitchServer_ = true;
            shared->contentOfFile();
        }
    }
    return *shared;
}

bool ZELNetwork::hasNetwork() {
    return sharedNetwork() != nullptr;
}

void ZELNetwork::resetNetworkForTesting() {
    sharedNetwork().reset();
    forgetSessionRequestForTesting();
}

std::unique_ptr<ZELNetwork> ZELNetwork::initWithAddress(const std::string& hostAndPort) {
    std::unique_ptr<ZELNetwork> network(new ZELNetwork);
    network->initWithAddressText(hostAndPort);
    return network;
}

std::unique_ptr<ZELNetwork> ZELNetwork::initWithContentOfFile() {
    std::unique_ptr<ZELNetwork> network(new ZELNetwork);
    network->isNeedSwitchServer_ = true;
    network->contentOfFile();
    return network;
}

void ZELNetwork::initWithAddressText(const std::string& hostAndPort) {
    packageIdMask_ = 0;
    autoSelected_ = false;
    serverList_ = {{"默认服务器", hostAndPort}};
    host_ = hostAndPort;
    isNeedSwitchServer_ = true;
    setUpConnection();
}

// ---- Requests

bool ZELNetwork::sendRequestWithObserver(ZELRequestObserver* observer, const std::string& key,
                                         std::uint32_t tryTimes) {
    if (!myConnection_) return false;
    auto connection = myConnection_;
    connection->cancelRequestWithBuilder(observer, key);
    connection->sendReuqestWithBuilder(observer, observer, tryTimes, key);
    // Queued when the connection holds it now, waiting or written.
    const ZELConnectionContext* context = connection->context();
    if (!context) return false;
    const auto holds = [&](const auto& box) {
        return std::any_of(box.begin(), box.end(), [&](const auto& package) {
            return package && package->builder == observer && package->identifier == key;
        });
    };
    return holds(context->roughDraftBox()) || holds(context->mailbox());
}

void ZELNetwork::cancelRequestWithObserver(ZELRequestObserver* observer) {
    if (myConnection_) myConnection_->cancelRequestWithBuilder(observer);
}

bool ZELNetwork::withdrawUnwritten(ZELRequestObserver* observer, const std::string& key) {
    auto* context = myConnection_ ? myConnection_->context() : nullptr;
    return context && context->withdrawUnwritten(observer, key);
}

void ZELNetwork::stopWaitingForSession() {
    auto connection = myConnection_;
    if (!connection || !connection->isSuspended()) return;
    stopSessionRenewal();
    connection->giveUpSessionRenewal();
}

// ---- Standing request list

void ZELNetwork::addObserver(ZELRequestObserver* observer, const std::string& key, std::uint32_t tryTimes) {
    removeObserver(observer, key);
    requestList_.push_back({key, observer, tryTimes});
}

void ZELNetwork::removeObserver(ZELRequestObserver* observer, const std::string& key) {
    for (auto it = requestList_.rbegin(); it != requestList_.rend(); ++it) {
        if (it->observer == observer && it->key == key) {
            requestList_.erase(std::next(it).base());
            return;
        }
    }
}

void ZELNetwork::removeObserver(ZELRequestObserver* observer) {
    std::erase_if(requestList_, [observer](const Packet& packet) { return packet.observer == observer; });
}

void ZELNetwork::sendRequestList() {
    // A copy: an observer may change the list while it is asked for its text.
    const std::vector<Packet> list = requestList_;
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (myConnection_) myConnection_->cancelRequestWithBuilder(it->observer, it->key);
        sendRequestWithObserver(it->observer, it->key, it->times);
    }
}

// ---- Lifecycle

void ZELNetwork::enterToBackground() {
    stopReconnect();
    reconnectWait_ = 0;
    connectionLost_ = false;
    tellSubmitsOfDroppedConnection();
    disconnect();
}

void ZELNetwork::wakeupFromBackground() {
    if (myConnection_) return;
    setUpConnection();
    sendRequestWithObserver(this, ZELNetworkRefreshTag, 2);
}

void ZELNetwork::readReceived() {
    if (auto connection = myConnection_) connection->readReceived();
}

void ZELNetwork::tellSubmitsOfDroppedConnection() {
    if (!myConnection_) return;
    auto connection = myConnection_;
    // What the line received is read first: an answer in hand is told as it
    // came, never as lost with the line. Nothing more is written on it.
    connection->readReceived(true);
    if (myConnection_ != connection) return;
    auto* context = connection->context();
    if (!context) return;
    // One at a time, from the boxes as they stand after the last callback: a
    // page that went away meanwhile took its requests out of them.
    auto nextSubmit = [context]() -> std::pair<ZELConnectionContext::Package, bool> {
        for (const auto& package : context->mailbox())
            if (package && package->isSingleTry() && package->parser) return {package, true};
        for (const auto& package : context->roughDraftBox())
            if (package && package->isSingleTry() && package->parser) return {package, false};
        return {nullptr, false};
    };
    for (auto [package, written] = nextSubmit(); package; std::tie(package, written) = nextSubmit()) {
        context->removeWritePackage(package);
        // Written, the counter may have it; still queued, it never left.
        const ZELError error = written ? ZELError{ZELErrorTextConnectionLost, ZELErrorCodeOutcomeUnknown}
                                       : ZELError{ZELErrorTextTimeout, ZELErrorCodeTimeout};
        const ZELConnectionContext::PackageList one{package};
        contextResponseErrorWithPackages(*context, error, &one);
        if (myConnection_ != connection) return;
    }
}

void ZELNetwork::disconnect() {
    stopSessionRenewal();
    if (!myConnection_) return;
    // Released after the callbacks are cleared: nothing of it is reported.
    auto connection = std::move(myConnection_);
    connection->setDelegate(nullptr);
    if (auto* context = connection->context()) context->setDelegate(nullptr);
    connection->invalidate();
}

bool ZELNetwork::isConnected() const {
    return myConnection_ && myConnection_->isConnected();
}

bool ZELNetwork::isIdle() const {
    if (!myConnection_) return true;
    if (myConnection_->isConnecting()) return false;
    const ZELConnectionContext* context = myConnection_->context();
    return !context || context->isIdle();
}

// ---- Envelope and replies

std::shared_ptr<ZELNetMessage> ZELNetwork::context(ZELConnectionContext&, ZELRequestObserver* builder,
                                                   const std::string& identifier) {
    if (!builder) return nullptr;
    const auto text = builder->requestStringForIndentifier(identifier);
    if (!text || text->empty()) return nullptr;
    builder->starNetworkActivityIndicatorForIndentifier(identifier);
    const bool encrypt = builder->requestEcryptForIndentifier(identifier).value_or(false);
    const std::uint32_t packageId = ++packageIdMask_;
    ZELEnvelopeInput input;
    input.requestText = *text;
    input.encrypt = encrypt;
    input.packageId = packageId;
    input.sessionToken = ZELCurrentSessionToken();
    input.compressIsNotOn = foundation::UserDefaults::standard().boolForKey(ZELCompressIsNotOnKey);
    auto message = ZELBuildEnvelope(input);
    // A request that changes something at the server goes once, whatever
    // count its sender gave.
    if (message) message->writtenOnce = ZELRequestIsWrittenOnce(*text);
    // The sealed part could not be made: nothing is queued, so the indicator
    // started above is stopped again.
    if (!message) builder->stopNetworkActivityIndicatorForIndentifier(identifier);
    QV_LOG_DEBUG("envelope " + identifier + " id " + std::to_string(packageId) +
                 (message ? " length " + std::to_string(message->data.size()) : std::string(" not built")));
    return message;
}

void ZELNetwork::contextResponseDataToParserForIdentifier(ZELConnectionContext&,
                                                          const std::vector<std::uint8_t>& data,
                                                          ZELRequestObserver* parser,
                                                          const std::optional<std::string>& identifier) {
    if (parser) {
        const std::string key = identifier.value_or(std::string());
        parser->stopNetworkActivityIndicatorForIndentifier(key);
        const RecordSets sets = ZELTCRS::splitBody(data);
        if (!parser->respondWithRecordSet(sets, key))
            parser->respondWithRecordSetForIndentifierWithData(sets, key, data);
        return;
    }
    const RecordSets sets = ZELTCRS::splitBody(data);
    QV_LOG_DEBUG("push message, length " + std::to_string(data.size()));
    foundation::NotificationCenter::defaultCenter().post(ZELNetworkDidGotPushNotification,
                                                         sets ? &*sets : nullptr);
}

void ZELNetwork::contextResponseErrorWithPackages(
    ZELConnectionContext&, const ZELError& error,
    const std::vector<std::shared_ptr<ZELWritePackage>>* packages) {
    if (!packages || packages->empty()) return;
    if (packages->size() > 1) {
        for (const auto& package : *packages)
            if (package && package->parser)
                package->parser->stopNetworkActivityIndicatorForIndentifier(package->identifier);
        return;
    }
    const auto& package = packages->front();
    if (!package || !package->parser) return;
    QV_LOG_DEBUG("failure " + package->identifier + " code " + std::to_string(error.code));
    package->parser->stopNetworkActivityIndicatorForIndentifier(package->identifier);
    // A time-out is told only to a single-try request: the customer must
    // learn what became of a submit.
    if (error.code != ZELErrorCodeTimeout || package->isSingleTry())
        package->parser->respondWithError(error, package->identifier);
}

std::shared_ptr<ZELNetMessage> ZELNetwork::httpContext(ZELConnectionContext&,
                                                       const ZELHTTPResponse& response) {
    reconnectWait_ = 0; // the server answers again
    return ZELMessageWithResponse(response, settings().replyLimits.maxPlainBytes);
}

std::optional<std::string> ZELNetwork::httpContextWantsHostXOnline(ZELConnectionContext&) {
    return host_;
}

// ---- Connection callbacks

void ZELNetwork::connectionDidConnected(ZELConnection&) {
    tryTime_ = 0;
    stopReconnect();
    const bool recovered = std::exchange(connectionLost_, false);
    auto& center = foundation::NotificationCenter::defaultCenter();
    center.post(ZELNetworkDidConnectedNotification, this);
    if (recovered) center.post(ZELNetworkDidReconnectNotification, this);
}

void ZELNetwork::connectionDidReadDataLength(ZELConnection&, std::size_t length) {
    if (flowcount_) *flowcount_ += static_cast<std::uint64_t>(length);
}

std::optional<bool> ZELNetwork::connectionWantsNewSession(ZELConnection& connection) {
    return renewSession(connection.context());
}

void ZELNetwork::postUnreachable() {
    foundation::NotificationCenter::defaultCenter().post(ZELNetworkUnabelToReachNetwork, this);
}
