#pragma once

#include <optional>
#include <string>

#include "foundation/Value.h"

// PLACEHOLDER until push registration is built: it keeps the payload of a
// remote notification for the shell to show and the device token, but does
// not yet register the token with the firm's server.
class PushNotificationManage {
public:
    static constexpr const char* kDeviceTokenKey = "NorwynPushNotificationDeviceToken";

    // Made on first use; reads the token saved last.
    static PushNotificationManage& sharedInstance();

    // Keeps a payload (replacing any kept one); none forgets it.
    void setNotificationDictionary(std::optional<foundation::Value> payload);
    // The kept payload's "aps" -> "alert" text, or none.
    std::optional<std::string> showNotificationMessage() const;
    void clearNotificationData();

    // The token as hexadecimal text; none, and the token already held, are
    // ignored.
    void setDeviceToken(const std::optional<std::string>& token);
    const std::optional<std::string>& deviceToken() const { return token_; }

private:
    PushNotificationManage();
    std::optional<foundation::Value> payload_;
    std::optional<std::string> token_;
};
