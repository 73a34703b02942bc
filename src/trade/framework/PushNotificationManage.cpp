#include "trade/framework/PushNotificationManage.h"

#include "foundation/UserDefaults.h"

PushNotificationManage& PushNotificationManage::sharedInstance() {
    static PushNotificationManage manager;
    return manager;
}

PushNotificationManage::PushNotificationManage() {
    token_ = foundation::UserDefaults::standard().stringForKey(kDeviceTokenKey);
}

void PushNotificationManage::setNotificationDictionary(std::optional<foundation::Value> payload) {
    payload_ = std::move(payload);
}

std::optional<std::string> PushNotificationManage::showNotificationMessage() const {
    if (!payload_) return std::nullopt;
    const foundation::Value* aps = payload_->find("aps");
    if (!aps) return std::nullopt;
    const foundation::Value* alert = aps->find("alert");
    if (!alert) return std::nullopt;
    return alert->asString();
}

void PushNotificationManage::clearNotificationData() {
    payload_.reset();
}

void PushNotificationManage::setDeviceToken(const std::optional<std::string>& token) {
    if (!token || token == token_) return;
    token_ = *token;
}
