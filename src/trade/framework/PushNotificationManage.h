#pragma once

#include <memory>
#include <optional>
#include <string>

#include "foundation/Value.h"
#include "trade/framework/TradeRequester.h"

// Registers the device's push token with the firm's server (501/29) and
// keeps the payload of the last remote notification until the application
// delegate has shown it.
//
// The held token starts as the stored one; a new token is held and
// registered; the server's confirmation stores it; a refusal or failure
// puts the stored one back, so the next launch registers again.
class PushNotificationManage : public TradeRequestHost {
public:
    static constexpr const char* kDeviceTokenKey = "NorwynPushNotificationDeviceToken";
    static constexpr const char* kRequestKey = "RequestPushNotification";

    static PushNotificationManage& sharedInstance();
    PushNotificationManage(const PushNotificationManage&) = delete;
    PushNotificationManage& operator=(const PushNotificationManage&) = delete;

    // Nothing for none or for the token held; else holds it and registers
    // it (when the quote service has a user id).
    void setDeviceToken(const std::optional<std::string>& token);
    const std::optional<std::string>& deviceToken() const { return token_; }
    // The held token becomes the stored one (or none).
    void resetDeviceToken();
    // Stores the held token (removes the key when none is held).
    void saveDeviceToken();

    // Keeps a payload (replacing any kept one); none forgets it.
    void setNotificationDictionary(std::optional<foundation::Value> payload) { payload_ = std::move(payload); }
    const std::optional<foundation::Value>& notificationDic() const { return payload_; }
    void clearNotificationData() { payload_.reset(); }
    // The kept payload's "aps" -> "alert" text, or none.
    std::optional<std::string> showNotificationMessage() const;

    // The registration text: nothing without a user id.
    std::optional<TradeRequestText> registrationText() const;
    // A registration is waiting for the server's answer.
    bool isRegistering() const { return requests_->isPending(kRequestKey); }

    // Tests: as at launch (the stored token read again, no payload, nothing
    // pending).
    void resetForTesting();

    // The device's registration, not the trade session's.
    bool tradeRequestsOutsideSession() const override { return true; }

private:
    PushNotificationManage();
    void requestByIdentify();
    void readReply(const ZELTCRS::List& sets);

    std::optional<std::string> token_;
    std::optional<foundation::Value> payload_;
    std::unique_ptr<TradeRequester> requests_;
};
