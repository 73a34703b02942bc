/*
 * Answers registrations through the delegate from the main run loop, but passes payloads to it
 * synchronously. Each registration bumps a counter whose value travels with the posted answer, so
 * of several made before the loop turns only the newest is answered. Delegate, token and failure
 * are read when the answer runs, so changes made in between still count.
 */
#include "device/PushService.h"

#include "device/DeviceInfo.h"
#include "foundation/RunLoop.h"

#include <openssl/evp.h>

#include <cstdio>

namespace device {

PushService& PushService::shared() {
    static PushService service;
    return service;
}

void PushService::registerForRemoteNotificationTypes(unsigned types) {
    types_ = types;
    ++registrations_;
    // Answered later, as the system does; whoever is the delegate then hears it.
    const int round = registrations_;
    foundation::RunLoop::main().post([this, round] {
        if (round != registrations_ || !delegate_) return; // a newer registration answers instead
        if (failure_) {
            delegate_->didFailToRegisterForRemoteNotifications(*failure_);
        } else {
            delegate_->didRegisterForRemoteNotifications(deviceToken());
        }
    });
}

Bytes PushService::deviceToken() const {
    return token_ ? *token_ : defaultDeviceToken();
}

Bytes PushService::defaultDeviceToken() {
    const std::string source = DeviceInfo::current().hardwareAddress().value_or("unknown");
    // Sized for the largest digest, then cut to what was written, 32 bytes for SHA-256; a failed
    // digest leaves an empty token.
    Bytes digest(EVP_MAX_MD_SIZE);
    unsigned size = 0;
    if (EVP_Digest(source.data(), source.size(), digest.data(), &size, EVP_sha256(), nullptr) != 1) size = 0;
    digest.resize(size);
    return digest;
}

std::string PushService::tokenDescription(const Bytes& token) {
    std::string text = "<";
    for (std::size_t i = 0; i < token.size(); ++i) {
        // The space goes before bytes 4, 8 and so on, so 01 02 03 04 05 becomes "<01020304 05>".
        if (i > 0 && i % 4 == 0) text += ' ';
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02x", token[i]);
        text += hex;
    }
    return text + ">";
}

bool PushService::deliver(const foundation::Value& payload) {
    if (!delegate_) return false;
    delegate_->didReceiveRemoteNotification(payload);
    return true;
}

void PushService::setApplicationIconBadgeNumber(int number) {
    badge_ = number;
    badgeHistory_.push_back(number);
}

void PushService::reset() {
    types_ = RemoteNotificationTypeNone;
    registrations_ = 0;
    token_.reset();
    failure_.reset();
    badge_ = 0;
    badgeHistory_.clear();
}

} // namespace device
