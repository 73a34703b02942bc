/*
 * Checks a login form and writes it as request text. checkInput has to pass before loginText is
 * used, since loginText repeats none of its refusals and would send a missing branch as it stands.
 * accountPairs decides by account kind and length how the branch, the prefix and the typed account
 * become orgid and inputid.
 */
#include "trade/framework/TradeLoginText.h"

#include <cstdio>

namespace tradelogin {

namespace {

// Fills to four places and never cuts: 7 gives "0007", 12345 stays "12345".
std::string fourPlaces(std::int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", value);
    return text;
}

std::string leftFilled(const std::string& text, std::size_t width) {
    // The length test also keeps the unsigned subtraction from wrapping for a longer text.
    return text.size() >= width ? text : std::string(width - text.size(), '0') + text;
}

bool isShareholderKind(char kind) {
    return kind == '0' || kind == '1' || kind == '2' || kind == '3' || kind == '6' || kind == '7';
}

} // namespace

bool needsBranch(char kind, std::size_t accountLength) {
    // Accounts of 9 to 12 characters carry their branch in the first four places once filled to
    // 12, so accountPairs takes it from there.
    if (kind == 'Z') return accountLength <= 8 || accountLength > 12;
    return isShareholderKind(kind);
}

std::optional<std::string> checkInput(const Form& form) {
    if (form.account.empty()) return "请输入账户代码";
    if (form.account.size() >= 13) return "输入账户有误";
    if (form.password.empty()) return "请输入密码";
    if (!form.captchaCode) return "请重新获取验证码";
    if (form.captchaTyped.empty()) return "请输入验证码";
    if (form.captchaTyped != *form.captchaCode) return "输入验证码有误";
    if (form.dynamicOn && form.dynamicPassword.empty()) return "请输入动态口令.";
    // Together with the limit of 12 above, this leaves 11 or 12 characters for kind C.
    if (form.kind == 'C' && form.account.size() <= 10) return "请输入至少11位客户代码.";
    // A branch code of -1 would go out as "-001": a kind that needs the
    // branch is refused without one.
    if (form.branchCode < 0 && needsBranch(form.kind, form.account.size()))
        return "请选择营业部或填写完整12位的资金账号";
    return std::nullopt;
}

std::string raisedAccount(char kind, const std::string& account) {
    if (kind == 'Z' || kind == 'C' || account.empty()) return account;
    std::string out = account;
    if (out[0] >= 'a' && out[0] <= 'z') out[0] = char(out[0] - 'a' + 'A');
    return out;
}

std::string netaddr(const std::optional<std::string>& phone, const std::string& hardwareAddress) {
    return "mdn:" + phone.value_or("(null)") + "imei:imsi:mac:" + hardwareAddress;
}

std::optional<AccountPairs> accountPairs(char kind, const std::string& account, std::int32_t branchCode,
                                         std::int32_t orgPrefix) {
    const std::size_t n = account.size();
    if (kind == 'Z') {
        // Account "1234567" with branch 12 and prefix 34 gives orgid "0012" and inputid "0034" +
        // "01234567".
        if (n <= 7) return AccountPairs{fourPlaces(branchCode), fourPlaces(orgPrefix) + leftFilled(account, 8)};
        if (n == 8) return AccountPairs{fourPlaces(branchCode), fourPlaces(orgPrefix) + account};
        if (n <= 12) {
            // "123456789" becomes "000123456789", whose first four places give orgid "0001"; the
            // chosen branch is not used.
            const std::string id = leftFilled(account, 12);
            return AccountPairs{id.substr(0, 4), id};
        }
        return AccountPairs{fourPlaces(branchCode), account};
    }
    if (kind == 'C') {
        const std::string id = leftFilled(account, 12);
        return AccountPairs{id.substr(0, 4), id};
    }
    // These kinds are filled to ten places, "123" giving "0000000123"; kinds 1 and 3 below go as
    // typed.
    if (kind == '0' || kind == '2' || kind == '6' || kind == '7')
        return AccountPairs{fourPlaces(branchCode), leftFilled(account, 10)};
    if (kind == '1' || kind == '3') return AccountPairs{fourPlaces(branchCode), account};
    return std::nullopt;
}

TradeRequestText loginText(const Form& form, const std::string& netaddrValue) {
    TradeRequestText text;
    text.functions(500, 500)
        .pair("operway", "B")
        .pair("soft_name", kSoftName)
        .pair("netaddr", netaddrValue)
        .pair("logintype", form.margin ? 1 : 0)
        .pair("checkword", form.captchaCode.value_or(""))
        .pair("trdpwd", form.password);
    if (form.dynamicOn && !form.dynamicPassword.empty()) text.pair("dynpwd", form.dynamicPassword);
    const std::string account = raisedAccount(form.kind, form.account);
    // A kind accountPairs does not know leaves inputtype, orgid and inputid out of the request
    // altogether.
    if (auto pairs = accountPairs(form.kind, account, form.branchCode, form.orgPrefix)) {
        text.pair("inputtype", std::string(1, form.kind)).pair("orgid", pairs->orgid).pair("inputid", pairs->inputid);
    }
    return text;
}

} // namespace tradelogin
