#pragma once

#include "quote/ZELBaseRequest.h"
#include "quote/ZELInfoDictionary.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

// Registration, log-on, menu configuration and watch-list transfer requests.
// The first four have no text of their own: the manager builds theirs with
// the session-key material (see ZELManagerTexts below).

class ZELRequest_Register : public ZELBaseRequest {
public:
    static std::shared_ptr<ZELRequest_Register> requestWithObserver(ZELQuoteObserver* observer);
    const char* keyName() const override { return "ZELRequestRegister"; }
};

class ZELRequest_RegBackground : public ZELBaseRequest {
public:
    static std::shared_ptr<ZELRequest_RegBackground> requestWithObserver(ZELQuoteObserver* observer);
    const char* keyName() const override { return "ZELRequestRegBackground"; }
};

class ZELRequest_LogonServer : public ZELBaseRequest {
public:
    static std::shared_ptr<ZELRequest_LogonServer> requestWithObserver(ZELQuoteObserver* observer);
    const char* keyName() const override { return "ZELRequestLogonServer"; }
};

class ZELRequest_LogonMenu : public ZELBaseRequest {
public:
    static std::shared_ptr<ZELRequest_LogonMenu> requestWithObserver(ZELQuoteObserver* observer);
    const char* keyName() const override { return "ZELRequestLogonMenu"; }

    // Title lists of the menu tree: "name" and "id" (and "link" for the three
    // diagnosis sections) per entry, in menu order.
    ZELInfoList setNewsMainTitles() const;
    ZELInfoList setF10MainTitles() const;
    ZELInfoList setJJF10MainTitles() const;
    ZELInfoList setZQF10MainTitles() const;
    ZELInfoList setQZF10MainTitles() const;
    ZELInfoList setZdMainTitles() const;
    ZELInfoList setZdJbmTitles() const;
    ZELInfoList setZdJsmTitles() const;
    ZELInfoList setZdJgTitles() const;
};

class ZELRequest_DownLoad : public ZELBaseRequest {
public:
    static std::shared_ptr<ZELRequest_DownLoad> requestWithObserver(ZELQuoteObserver* observer);
    const char* keyName() const override { return "ZELRequestDownLoad"; }
    std::optional<std::string> makeURL() override { return "tc_mfuncno=100&tc_sfuncno=34"; }
};

class ZELRequest_UpLoad : public ZELBaseRequest {
public:
    static std::shared_ptr<ZELRequest_UpLoad> requestWithObserver(ZELQuoteObserver* observer);
    const char* keyName() const override { return "ZELRequestUpLoad"; }
    std::optional<std::string> makeURL() override;
};

// What the manager's own texts need of the device and the session key.
struct ZELDeviceTexts {
    std::string userKey;                                 // the session key under RSA, hexadecimal
    std::function<std::string(const std::string&)> seal; // Blowfish under the session key, Base64
    std::string model;                                   // "" when unknown
    std::string systemVersion;                           // "" when unknown
};

// The four texts the manager builds itself.
std::string ZELRegisterText(const ZELDeviceTexts& device, const std::optional<std::string>& hardwareId);
std::string ZELRegBackgroundText(const ZELDeviceTexts& device, const std::optional<std::string>& phoneNum,
                                 const std::optional<std::string>& hardwareId);
std::string ZELLogonServerText(const ZELDeviceTexts& device, const std::optional<std::string>& utid,
                               const std::optional<std::string>& inviteText);
std::string ZELLogonMenuText(const std::optional<std::string>& configId,
                             const std::optional<std::string>& configVersion);

// The full text sent for a request whose text comes from makeURL: the text
// and "&cont_id=%@&cont_version=%@"; none when makeURL answers none.
std::optional<std::string> ZELCompletedRequestText(ZELBaseRequest& request);
// Whether a request under this key goes out sealed.
bool ZELRequestIsEncrypted(const std::string& idkey);
// Whether replies may come compressed: unless the user-defaults flag
// "ZELCompressIsNotOn" is set.
bool ZELRequestIsCompressed();
