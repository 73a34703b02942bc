// 500/12 a new trade password (the next login takes it), 500/13 a new fund
// password for one fund account. (500/122, the fund accounts, is answered
// with the own-account transfers.)
#include "firmsim/Server.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"

#include <cctype>

namespace firmsim::counter {

namespace {

std::string value(const Call& call, const char* name) {
    return call.envelope.value(name).value_or("");
}

bool acceptablePassword(const std::string& password) {
    if (password.size() < 6 || password.size() > 8) return false;
    for (char c : password)
        if (!std::isalnum(static_cast<unsigned char>(c))) return false;
    return true;
}

// The session string of this request carries the old password as typed,
// so a wrong one is the counter's "wrong old password", not a lost session.
Reply tradePassword(Counter& counter, const Call& call) {
    Customer* customer = counter.customerByFundid(value(call, "fundid"));
    if (!customer) return refusal("请先登录交易");
    if (value(call, "oldpwd") != customer->tradePassword || value(call, "trdpwd") != customer->tradePassword)
        return refusal("原交易密码错误");
    const std::string next = value(call, "newpwd");
    if (!acceptablePassword(next)) return refusal("新密码须为6至8位数字或字母");
    customer->tradePassword = next;
    return Reply::ok({accepted()});
}

Reply fundPassword(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error.empty() ? "资金账号不存在" : match.error);
    if (value(call, "oldfundpwd") != match.fund->fundPassword) return refusal("原资金密码错误");
    const std::string next = value(call, "newfundpwd");
    if (!acceptablePassword(next)) return refusal("新密码须为6至8位数字或字母");
    match.fund->fundPassword = next;
    return Reply::ok({accepted()});
}

} // namespace

void installPasswordHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    server.handlers().set("500", "12", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return tradePassword(c, call); });
    });
    server.handlers().set("500", "13", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return fundPassword(c, call); });
    });
}

} // namespace firmsim::counter
