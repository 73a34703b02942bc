// ZELNetwork: the session and refresh-tag requests and the blocking session
// renewal.
#include "kit/ZELNetwork.h"

#include "foundation/Log.h"
#include "foundation/Timer.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELHTTPRequest.h"
#include "kit/ZELHTTPResponse.h"
#include "kit/ZELReplyReader.h"
#include "kit/ZELSessionKey.h"
#include "net/HttpClient.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr const char* kExitAlertTitle = "错误提示";
constexpr const char* kExitAlertMessage =
    "您的网络不可用，为了保证您的使用安全请退出后检查您的网络状态，重新登录。给您造成的不便，请您谅解！";
constexpr const char* kExitAlertButton = "退出";

// Function-local static, so the text is shared by the whole process and not kept per ZELNetwork
// object. It stays unset until the first sessionRequest() fills it.
std::optional<std::string>& keptSessionRequest() {
    static std::optional<std::string> text;
    return text;
}

// The hook has precedence over the stored "zel_utid". With neither, the id is an empty string and
// the request goes out with a bare "utid=".
std::string terminalId() {
    if (auto& hook = ZELNetwork::hooks().terminalId) return hook();
    return foundation::UserDefaults::standard().stringForKey("zel_utid").value_or(std::string());
}

} // namespace

// Built on the first call and handed out unchanged afterwards, so a later change of terminal id,
// user key or session key does not show in it. The reference points into the kept optional and
// ends with forgetSessionRequestForTesting().
const std::string& ZELNetwork::sessionRequest() {
    auto& kept = keptSessionRequest();
    if (!kept) {
        // These parameters travel only in encrypted form, as DIRECTENC. If encryption gives
        // nothing, DIRECTENC is sent empty and the request is still built.
        const std::string direct = "utid=" + terminalId() + "&imei=&imsi=&soft_name=400&soft_version=1.3.9";
        kept = "TC_MFUNCNO=100.1&TC_SFUNCNO=1&userKey=" + ZELUserKey().value_or(std::string()) +
               "&DIRECTENC=" + ZELEncryptWithSessionKey(direct).value_or(std::string());
    }
    return *kept;
}

void ZELNetwork::forgetSessionRequestForTesting() {
    keptSessionRequest().reset();
}

// Built anew on each call, unlike the session request, so it carries the user key of the moment.
std::string ZELNetwork::refreshTagRequest() {
    return "TC_MFUNCNO=100&TC_SFUNCNO=4&userKey=" + ZELUserKey().value_or(std::string());
}

std::optional<std::string> ZELNetwork::requestStringForIndentifier(const std::string& identifier) {
    if (identifier == ZELNetworkRefreshSession) return sessionRequest();
    if (identifier == ZELNetworkRefreshTag) return refreshTagRequest();
    return std::nullopt;
}

// Answers true on every path, an error or empty reply included. Only the first record set is read.
bool ZELNetwork::respondWithRecordSet(const RecordSets& recordSets, const std::string& identifier) {
    if (!recordSets || recordSets->empty() || !recordSets->front() || recordSets->front()->isError())
        return true;
    ZELTCRS& first = *recordSets->front();
    first.fetchFirst();
    if (identifier == ZELNetworkRefreshSession) {
        const std::string session = first.toStringWithFieldName("session");
        // The hook receives the session even when it is empty, but the token in use is replaced
        // only by a non-empty one, so a reply without a session leaves the current token in place.
        if (auto& store = hooks().storeSession) store(session);
        if (!session.empty()) ZELSetSessionToken(session);
    } else if (identifier == ZELNetworkRefreshTag) {
        if (auto& store = hooks().storeRefreshSwitch) store(first.toStringWithFieldName("refresh"));
    }
    return true;
}

// Shared by the blocking and the asynchronous renewal. Answers nothing when the envelope is
// missing or has no data; renewSession then gives up with the alert, while attemptSessionRenewal
// counts a failed try.
std::optional<net::HttpRequest> ZELNetwork::sessionRenewalRequest(ZELConnectionContext& context) {
    auto envelope = this->context(context, this, ZELNetworkRefreshSession);
    if (!envelope || envelope->data.empty()) return std::nullopt;
    net::HttpRequest request;
    request.method = "POST";
    // Behind a proxy the request goes to the gateway's URL, and the real host is named in
    // X-Online-Host so that the gateway can pass it on.
    request.url = ZELURLForHost(isProxy_ ? settings().gatewayProxy : host_).value_or(std::string());
    if (isProxy_) request.headers.push_back({"X-Online-Host", host_});
    request.headers.push_back({"User-Agent", "ZEL IOS Client"});
    request.headers.push_back({"Content-Length", std::to_string(envelope->data.size())});
    request.body = envelope->data;
    request.timeoutSeconds = settings().renewalTimeout;
    request.maxBodyBytes = settings().renewalMaxBytes;
    return request;
}

namespace {

// The session reply's message, or nothing when the transfer gave no reply.
std::shared_ptr<ZELNetMessage> renewalMessage(const net::HttpResult& result) {
    if (!result.ok() || result.response->body.empty()) return nullptr;
    ZELHTTPResponse::Headers headers;
    for (const auto& [name, value] : result.response->headers)
        headers.emplace(name, value);
    return ZELMessageWithResponse(ZELHTTPResponse::initWithData(result.response->body, std::move(headers)));
}

} // namespace

// Blocks the caller through up to renewalAttempts sends. Without any context it answers false and
// shows no alert; its other failures show the exit alert first.
bool ZELNetwork::renewSession(ZELConnectionContext* context) {
    if (!context && myConnection_) context = myConnection_->context();
    if (!context) return false;
    // Built once, and the same request is sent again on every attempt.
    auto request = sessionRenewalRequest(*context);
    if (!request) {
        showExitAlert();
        return false;
    }
    for (int attempt = 0; attempt < settings().renewalAttempts; ++attempt) {
        if (attempt > 0) QV_LOG_INFO("try to refresh session");
        const net::HttpResult result = net::HttpClient::send(*request);
        // A refused connection ends the loop at once, whereas other failures use up the remaining
        // attempts.
        if (result.errorCode == net::HttpErrorCannotConnectToHost) break;
        auto message = renewalMessage(result);
        if (!message || message->isError) {
            QV_LOG_INFO("session renewal answered " +
                        std::to_string(message && message->error ? message->error->code : 0));
            continue;
        }
        contextResponseDataToParserForIdentifier(*context, message->data, this, ZELNetworkRefreshSession);
        return true;
    }
    showExitAlert();
    return false;
}

bool ZELNetwork::connectionStartsSessionRenewal(ZELConnection& connection) {
    startSessionRenewal(connection);
    return true;
}

void ZELNetwork::startSessionRenewal(ZELConnection& connection) {
    // One renewal at a time: a later expiry joins the one under way.
    const bool running = isRenewingSession() && renewing_.lock().get() == &connection;
    // Must follow the reading of running: once renewing_ is overwritten, the comparison with this
    // connection would match every time.
    renewing_ = connection.weak_from_this();
    if (running) return;
    // A fresh renewal gets its full number of immediate tries, and its back-off starts again from
    // reconnectDelay.
    renewalAttempt_ = 0;
    renewalWait_ = 0;
    attemptSessionRenewal();
}

// Makes one try. startSessionRenewal calls it directly, and later tries come from the timer that
// retrySessionRenewal sets.
void ZELNetwork::attemptSessionRenewal() {
    if (renewalTimer_) {
        renewalTimer_->invalidate();
        renewalTimer_.reset();
    }
    auto connection = renewing_.lock();
    if (!connection || connection != myConnection_ || !connection->context()) {
        stopSessionRenewal(); // the connection went: its successor renews for itself
        return;
    }
    // Counted before the request is built, so a request that cannot be built also uses up a try
    // and the back-off is still reached.
    ++renewalAttempt_;
    if (renewalAttempt_ > 1) QV_LOG_INFO("try to refresh session");
    auto request = sessionRenewalRequest(*connection->context());
    if (!request) {
        retrySessionRenewal(false);
        return;
    }
    renewalTask_ = net::HttpClient::sendAsync(std::move(*request), [this](net::HttpResult result) {
        // Cleared before the result is handled, because sessionRenewalAnswered may call
        // stopSessionRenewal, which cancels whatever task is still held.
        renewalTask_.reset();
        sessionRenewalAnswered(result);
    });
}

void ZELNetwork::sessionRenewalAnswered(const net::HttpResult& result) {
    if (result.errorCode == net::HttpErrorCannotConnectToHost) {
        retrySessionRenewal(true);
        return;
    }
    auto message = renewalMessage(result);
    if (!message || message->isError) {
        QV_LOG_INFO("session renewal answered " +
                    std::to_string(message && message->error ? message->error->code : result.errorCode));
        retrySessionRenewal(false);
        return;
    }
    // Taken before stopSessionRenewal, which resets renewing_. The stop in turn comes before the
    // parser and sessionRenewed(), so that it cannot wipe out a renewal that either of them
    // starts.
    auto connection = renewing_.lock();
    stopSessionRenewal();
    if (connection && connection->context())
        contextResponseDataToParserForIdentifier(*connection->context(), message->data, this,
                                                 ZELNetworkRefreshSession);
    if (connection) connection->sessionRenewed();
}

// Failed tries below the limit are repeated without a wait; from the limit on, or at once when the
// host is unreachable, the alert is shown and the waits grow. With renewalAttempts 3,
// reconnectDelay 2 and reconnectMaxDelay 30, tries 1 and 2 are followed by a wait of 0, and the
// later failures by 2, 4, 8, 16, 30 and 30.
void ZELNetwork::retrySessionRenewal(bool unreachable) {
    // A setting of zero or less counts as one try.
    const int atOnce = std::max(1, settings().renewalAttempts);
    if (unreachable || renewalAttempt_ >= atOnce) showExitAlert();
    double wait = 0;
    if (unreachable || renewalAttempt_ >= atOnce) {
        // The outage back-off: the wait doubles up to its bound.
        renewalWait_ = renewalWait_ <= 0 ? settings().reconnectDelay
                                         : std::min(renewalWait_ * 2, settings().reconnectMaxDelay);
        wait = renewalWait_;
    }
    // Even a wait of 0 goes through the timer and not through a direct call, so repeated failures
    // to build a request do not nest attemptSessionRenewal inside itself.
    renewalTimer_ =
        foundation::Timer::scheduled(wait, false, [this](foundation::Timer&) { attemptSessionRenewal(); });
}

// Returns the renewal to its idle state and can be called when nothing is running, since task and
// timer are each checked first.
void ZELNetwork::stopSessionRenewal() {
    if (renewalTask_) renewalTask_->cancel();
    renewalTask_.reset();
    if (renewalTimer_) renewalTimer_->invalidate();
    renewalTimer_.reset();
    renewing_.reset();
    renewalAttempt_ = 0;
    renewalWait_ = 0;
}

// The flag keeps repeated failures from stacking alerts during the back-off; alertView clears it.
void ZELNetwork::showExitAlert() {
    if (exitAlertShown_) return;
    exitAlertShown_ = true;
    if (auto& show = hooks().showExitAlert) {
        show(kExitAlertTitle, kExitAlertMessage, kExitAlertButton);
    } else {
        QV_LOG_ERROR("session renewal failed: the server cannot be reached");
    }
}

// Button 0 is the exit button, the only one that showExitAlert passes. Any other index just clears
// the flag, so the next failure can show the alert again.
void ZELNetwork::alertView(int buttonIndex) {
    exitAlertShown_ = false;
    if (buttonIndex != 0) return;
    if (auto& exit = hooks().exitProcess)
        exit(0);
    else
        std::exit(0);
}
