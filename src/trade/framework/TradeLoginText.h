#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "kit/ZELTCRS.h"
#include "trade/framework/TradeRequestText.h"

// The trade login's request texts and input checks, apart from its screen.
namespace tradelogin {

inline constexpr const char* kCaptchaKey = "LoginRequestVertify";
inline constexpr const char* kBranchListKey = "LoginRequestBusinessDepartment";
inline constexpr const char* kLoginKey = "LoginRequestLogin";
inline constexpr const char* kCaptchaText = "TC_MFUNCNO=181&TC_SFUNCNO=1&format=png&width=64&height=18&needcheck=1";
inline constexpr int kSoftName = 400;

// What the login form holds when the login button is pressed.
struct Form {
    bool margin = false;
    char kind = 'Z';                        // the account kind's code (AccountType)
    std::string account;
    std::string password;
    std::string captchaTyped;
    std::optional<std::string> captchaCode; // the code of the last captcha reply
    bool dynamicOn = false;
    std::string dynamicPassword;
    std::int32_t branchCode = -1; // the chosen branch (orgId), -1 when none
    std::int32_t orgPrefix = 0;   // its account prefix
};

// The first failed check's message, in the login's order; nothing when the
// form may be sent.
std::optional<std::string> checkInput(const Form& form);
// Whether the kind and account need a chosen branch (its code or prefix
// goes into the request).
bool needsBranch(char kind, std::size_t accountLength);
// The account as the login sends it for kinds other than Z and C: a
// leading lower-case letter raised.
std::string raisedAccount(char kind, const std::string& account);

// "mdn:<phone>imei:imsi:mac:<hardware address>" (the client's own pair of
// the session string).
std::string netaddr(const std::optional<std::string>& phone, const std::string& hardwareAddress);
// The account pairs: inputtype, orgid and inputid.
struct AccountPairs {
    std::string orgid;
    std::string inputid;
};
std::optional<AccountPairs> accountPairs(char kind, const std::string& account, std::int32_t branchCode,
                                         std::int32_t orgPrefix);
// The login request (500/500), which carries no session string.
TradeRequestText loginText(const Form& form, const std::string& netaddrValue);

} // namespace tradelogin
