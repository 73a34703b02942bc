/*
 * Holds a push token in memory beside the one in UserDefaults and lets the server's reply decide
 * which of them stays. A new token goes from setDeviceToken() through requestByIdentify() to
 * readReply(), which either saves it or reads the stored one back.
 */
#include "trade/framework/PushNotificationManage.h"

#include "foundation/UserDefaults.h"
#include "quote/ZELLogonState.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"

PushNotificationManage& PushNotificationManage::sharedInstance() {
    // Created on first use and never deleted, so the callbacks that capture this stay valid until
    // the process ends.
    static PushNotificationManage* manager = new PushNotificationManage();
    return *manager;
}

PushNotificationManage::PushNotificationManage() : requests_(std::make_unique<TradeRequester>(*this)) {
    resetDeviceToken();
}

void PushNotificationManage::resetForTesting() {
    requests_->cancelAll();
    payload_.reset();
    resetDeviceToken();
}

void PushNotificationManage::setDeviceToken(const std::optional<std::string>& token) {
    if (!token || token == token_) return;
    // Must be set before the request, because registrationText() reads the token from here.
    token_ = *token;
    requestByIdentify();
}

void PushNotificationManage::resetDeviceToken() {
    token_ = foundation::UserDefaults::standard().stringForKey(kDeviceTokenKey);
}

void PushNotificationManage::saveDeviceToken() {
    auto& store = foundation::UserDefaults::standard();
    if (token_)
        store.setString(kDeviceTokenKey, *token_);
    else
        store.removeObjectForKey(kDeviceTokenKey);
    store.synchronize();
}

std::optional<std::string> PushNotificationManage::showNotificationMessage() const {
    // Each missing level, from the payload to "aps" to "alert", ends the search with no message.
    if (!payload_) return std::nullopt;
    const foundation::Value* aps = payload_->find("aps");
    if (!aps) return std::nullopt;
    const foundation::Value* alert = aps->find("alert");
    if (!alert) return std::nullopt;
    return alert->asString();
}

std::optional<TradeRequestText> PushNotificationManage::registrationText() const {
    const auto& utid = ZELLogonState::shared().utid;
    if (!utid || utid->empty()) return std::nullopt;
    TradeRequestText text;
    text.functions(501, 29, true).pair("utid", *utid).pair("devicetoken", token_.value_or(""));
    return text;
}

void PushNotificationManage::requestByIdentify() {
    auto text = registrationText();
    // Without a user id nothing is sent, and the new token stays held but not stored.
    if (!text) return;
    TradeRequester::Options options;
    options.encrypt = false;
    options.onFailure = [this](const std::string&) { resetDeviceToken(); };
    // A request that send() turns down is treated like a failed one.
    if (!requests_->send(kRequestKey, TradeNetwork::kQueryTries, *text,
                         [this](const ZELTCRS::List& sets) { readReply(sets); }, std::move(options)))
        resetDeviceToken();
}

void PushNotificationManage::readReply(const ZELTCRS::List& sets) {
    ZELTCRS* first = trade::setAt(sets, 0);
    // An empty reply counts as a refusal, as does any ER_Int other than 1.
    if (first && first->fetchFirst() && first->toIntWithFieldName("ER_Int") == 1)
        saveDeviceToken();
    else
        resetDeviceToken();
}
