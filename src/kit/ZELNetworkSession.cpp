// ZELNetwork: the session and refresh-tag requests and the blocking session
// renewal.
#include "kit/ZELNetwork.h"

#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "kit/ZELHTTPRequest.h"
#include "kit/ZELHTTPResponse.h"
#include "kit/ZELReplyReader.h"
#include "kit/ZELSessionKey.h"
#include "net/HttpClient.h"

#include <cstdlib>

namespace {

constexpr const char* kExitAlertTitle = "错误提示";
constexpr const char* kExitAlertMessage =
    "您的网络不可用，为了保证您的使用安全请退出后检查您的网络状态，重新登录。给您造成的不便，请您谅解！";
constexpr const char* kExitAlertButton = "退出";

std::optional<std::string>& keptSessionRequest() {
    static std::optional<std::string> text;
    return text;
}

std::string terminalId() {
    if (auto& hook = ZELNetwork::hooks().terminalId) return hook();
    return foundation::UserDefaults::standard().stringForKey("zel_utid").value_or(std::string());
}

} // namespace

const std::string& ZELNetwork::sessionRequest() {
    auto& kept = keptSessionRequest();
    if (!kept) {
        const std::string direct = "utid=" + terminalId() + "&imei=&imsi=&soft_name=400&soft_version=1.3.9";
        kept = "TC_MFUNCNO=100.1&TC_SFUNCNO=1&userKey=" + ZELUserKey().value_or(std::string()) +
               "&DIRECTENC=" + ZELEncryptWithSessionKey(direct).value_or(std::string());
    }
    return *kept;
}

void ZELNetwork::forgetSessionRequestForTesting() {
    keptSessionRequest().reset();
}

std::string ZELNetwork::refreshTagRequest() {
    return "TC_MFUNCNO=100&TC_SFUNCNO=4&userKey=" + ZELUserKey().value_or(std::string());
}

std::optional<std::string> ZELNetwork::requestStringForIndentifier(const std::string& identifier) {
    if (identifier == ZELNetworkRefreshSession) return sessionRequest();
    if (identifier == ZELNetworkRefreshTag) return refreshTagRequest();
    return std::nullopt;
}

bool ZELNetwork::respondWithRecordSet(const RecordSets& recordSets, const std::string& identifier) {
    if (!recordSets || recordSets->empty() || !recordSets->front() || recordSets->front()->isError())
        return true;
    ZELTCRS& first = *recordSets->front();
    first.fetchFirst();
    if (identifier == ZELNetworkRefreshSession) {
        const std::string session = first.toStringWithFieldName("session");
        if (auto& store = hooks().storeSession) store(session);
        if (!session.empty()) ZELSetSessionToken(session);
    } else if (identifier == ZELNetworkRefreshTag) {
        if (auto& store = hooks().storeRefreshSwitch) store(first.toStringWithFieldName("refresh"));
    }
    return true;
}

bool ZELNetwork::renewSession(ZELConnectionContext* context) {
    if (!context && myConnection_) context = myConnection_->context();
    if (!context) return false;
    auto envelope = this->context(*context, this, ZELNetworkRefreshSession);
    if (!envelope || envelope->data.empty()) {
        showExitAlert();
        return false;
    }
    net::HttpRequest request;
    request.method = "POST";
    request.url = ZELURLForHost(isProxy_ ? settings().gatewayProxy : host_).value_or(std::string());
    if (isProxy_) request.headers.push_back({"X-Online-Host", host_});
    request.headers.push_back({"User-Agent", "ZEL IOS Client"});
    request.headers.push_back({"Content-Length", std::to_string(envelope->data.size())});
    request.body = envelope->data;
    request.timeoutSeconds = settings().renewalTimeout;
    request.maxBodyBytes = settings().renewalMaxBytes;

    for (int attempt = 0; attempt < settings().renewalAttempts; ++attempt) {
        if (attempt > 0) QV_LOG_INFO("try to refresh session");
        const net::HttpResult result = net::HttpClient::send(request);
        if (result.errorCode == net::HttpErrorCannotConnectToHost) break;
        if (!result.ok() || result.response->body.empty()) continue;
        ZELHTTPResponse::Headers headers;
        for (const auto& [name, value] : result.response->headers)
            headers.emplace(name, value);
        auto message =
            ZELMessageWithResponse(ZELHTTPResponse::initWithData(result.response->body, std::move(headers)));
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

void ZELNetwork::showExitAlert() {
    if (exitAlertShown_) return;
    exitAlertShown_ = true;
    if (auto& show = hooks().showExitAlert) {
        show(kExitAlertTitle, kExitAlertMessage, kExitAlertButton);
    } else {
        QV_LOG_ERROR("session renewal failed: the server cannot be reached");
    }
}

void ZELNetwork::alertView(int buttonIndex) {
    exitAlertShown_ = false;
    if (buttonIndex != 0) return;
    if (auto& exit = hooks().exitProcess)
        exit(0);
    else
        std::exit(0);
}
