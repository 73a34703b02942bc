/*
 * Decides who may log on to the counter and recognises the customer again on later requests. logon
 * picks a customer by the kind of account given and leaves the password to checkPassword, which
 * keeps the run of failures on the customer. The pairs erString writes are the ones session reads
 * back from an envelope. Customers are returned as pointers into customers_, so they hold only
 * until that vector is resized.
 */
#include "firmsim/counter/Counter.h"

#include <cstdio>

namespace firmsim::counter {

namespace {

std::string fourPlaces(std::int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d", value);
    return text;
}

std::string leftFill(const std::string& text, std::size_t width) {
    return text.size() >= width ? text : std::string(width - text.size(), '0') + text;
}

} // namespace

Customer* Counter::customerByFundid(const std::string& fundid) {
    for (auto& customer : customers_)
        if (customer.fundAccount(fundid)) return &customer;
    return nullptr;
}

LogonResult Counter::logon(const LogonRequest& request) {
    Customer* found = nullptr;
    for (auto& customer : customers_) {
        bool match = false;
        switch (request.inputtype) {
        case 'Z': {
            // The main fund account, at its branch (the login sends the
            // branch code, or for a full-length account its first four
            // characters).
            const auto& main = customer.mainFund();
            match = main.fundid == request.inputid &&
                    (request.orgid == fourPlaces(customer.orgId) || request.orgid == main.fundid.substr(0, 4));
            break;
        }
        case 'C':
            // Only the stored code is padded, so custid "1234" matches "000000001234" but not
            // "1234" as sent.
            match = leftFill(customer.custid, 12) == request.inputid;
            break;
        default:
            // The digit is the market itself: '1' looks at accounts of market 1. Padding both ids
            // to ten places lets either one lack its leading zeros.
            for (const auto& account : customer.accounts)
                if (account.market == request.inputtype - '0' && leftFill(account.secuid, 10) ==
                                                                     leftFill(request.inputid, 10))
                    match = true;
            break;
        }
        if (match) {
            found = &customer;
            break;
        }
    }
    if (!found) return {nullptr, "账户不存在或营业部不符"};
    // The password comes before the margin tests, so a right password on the wrong kind of login
    // is refused below but has already cleared the failure count.
    if (auto refused = checkPassword(*found, request.password); !refused.empty()) return {nullptr, refused};
    if (request.logintype == 1 && !found->margin) return {nullptr, "该账户未开通融资融券业务"};
    if (request.logintype != 1 && found->margin) return {nullptr, "该账户为信用账户，请选择融资融券登录"};
    return {found, {}};
}

std::string Counter::checkPassword(Customer& customer, const std::string& password) {
    if (customer.locked) return "账户已被锁定，请到营业部办理解锁";
    if (customer.tradePassword == password) {
        customer.failedLogons = 0;
        return {};
    }
    // This failure is counted before the test: with a limit of 5, the fourth still gets the plain
    // message and the fifth locks.
    if (++customer.failedLogons >= kMaxFailedLogons) {
        customer.locked = true;
        return "交易密码连续错误" + std::to_string(kMaxFailedLogons) + "次，账户已被锁定";
    }
    return "交易密码错误";
}

std::string Counter::erString(const Customer& customer, std::int32_t logintype) const {
    return "fundid=" + customer.fundAccounts.front().fundid + "&custid=" + customer.custid +
           "&orgid=" + fourPlaces(customer.orgId) + "&logintype=" + std::to_string(logintype) +
           "&trdpwd=" + customer.tradePassword;
}

SessionMatch Counter::session(const Envelope& envelope) {
    const auto fundid = envelope.value("fundid");
    const auto password = envelope.value("trdpwd");
    if (!fundid || !password) return {nullptr, nullptr, "请先登录交易"};
    Customer* customer = customerByFundid(*fundid);
    // Compared with the password as it stands now, so changing it ends sessions opened with the
    // old one.
    if (!customer || customer->tradePassword != *password) return {nullptr, nullptr, "交易会话无效，请重新登录"};
    const bool credit = customer->margin && envelope.value("logintype").value_or("") == "1";
    return {customer, customer->fundAccount(*fundid), {}, credit ? 1 : 0};
}

std::string Counter::nextOrderNumber() {
    // Raised before use, so the first order of a run is "1001".
    return std::to_string(++orderSerial_);
}

std::string Counter::nextDealNumber() {
    return std::to_string(++dealSerial_);
}

} // namespace firmsim::counter
