#pragma once

#include "foundation/Value.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace device {

using Bytes = std::vector<std::uint8_t>;

// Kinds of remote notification an application asks for (flags).
enum RemoteNotificationType : unsigned {
    RemoteNotificationTypeNone = 0,
    RemoteNotificationTypeBadge = 1 << 0,
    RemoteNotificationTypeSound = 1 << 1,
    RemoteNotificationTypeAlert = 1 << 2,
};

// The application's side of push notifications. Defaults do nothing.
class PushServiceDelegate {
public:
    virtual ~PushServiceDelegate() = default;
    virtual void didRegisterForRemoteNotifications(const Bytes& deviceToken) {}
    virtual void didFailToRegisterForRemoteNotifications(const std::string& error) {}
    virtual void didReceiveRemoteNotification(const foundation::Value& payload) {}
};

// Stand-in for the system's push notification service: registration answers
// with a device token on the next loop turn, and a test or the app's script
// mode delivers payloads with deliver(). Also keeps the application's icon
// badge number.
class PushService {
public:
    static PushService& shared();

    PushServiceDelegate* delegate() const { return delegate_; }
    void setDelegate(PushServiceDelegate* delegate) { delegate_ = delegate; }

    // Records the types and answers the delegate on the next loop turn with
    // the device token, or with the failure set by setRegistrationFailure.
    void registerForRemoteNotificationTypes(unsigned types);
    unsigned enabledRemoteNotificationTypes() const { return types_; }
    int registrationCount() const { return registrations_; }

    // The token handed out: the one set here, else defaultDeviceToken().
    Bytes deviceToken() const;
    void setDeviceToken(std::optional<Bytes> token) { token_ = std::move(token); }
    // Registration fails with this text while it is set.
    void setRegistrationFailure(std::optional<std::string> error) { failure_ = std::move(error); }

    // 32 bytes derived from the machine's hardware address (SHA-256 of its
    // text, or of "unknown" when there is none): stable across launches.
    static Bytes defaultDeviceToken();
    // The token's text form as the system prints it: lower-case hex in
    // groups of four bytes separated by spaces, between angle brackets.
    static std::string tokenDescription(const Bytes& token);

    // Hands a payload to the delegate at once; false when there is none.
    bool deliver(const foundation::Value& payload);

    int applicationIconBadgeNumber() const { return badge_; }
    void setApplicationIconBadgeNumber(int number);
    // Every number set, in order (tests).
    const std::vector<int>& badgeHistory() const { return badgeHistory_; }

    // Tests: back to the state at launch (delegate kept).
    void reset();

private:
    PushService() = default;
    PushServiceDelegate* delegate_ = nullptr;
    unsigned types_ = RemoteNotificationTypeNone;
    int registrations_ = 0;
    std::optional<Bytes> token_;
    std::optional<std::string> failure_;
    int badge_ = 0;
    std::vector<int> badgeHistory_;
};

} // namespace device
