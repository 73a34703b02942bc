// The trade login's functions: 181/1 the captcha, 500/500 the login of every
// account kind (session, shareholder accounts, notices) and 500/501 the lock
// screen's unlock. A captcha code is good for one login attempt; the unlock
// must repeat the check code its session logged in with.
#include <chrono>
#include <ctime>
#include <deque>
#include <map>
#include <mutex>
#include <random>

#include "firmsim/Server.h"
#include "firmsim/counter/CaptchaPicture.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"

namespace firmsim::counter {

namespace {

// What the login functions remember between requests.
class LoginDesk {
public:
    // A fixed code replaces the random one (empty: random).
    explicit LoginDesk(std::string fixedCode) : fixedCode_(std::move(fixedCode)) {}

    // Each call records one use of the code, even when a fixed code makes the entries equal:
    // issued twice, it can be used for two logins.
    std::string issueCaptcha() {
        std::lock_guard<std::mutex> hold(mutex_);
        std::string code = fixedCode_;
        // The code is built as text, digit by digit, so leading zeros are kept, as in "0042".
        if (code.empty())
            for (int i = 0; i < 4; ++i) code += char('0' + random_() % 10);
        issued_.push_back(code);
        // Keeps memory bounded when captchas are fetched and never used. The 257th waiting code
        // pushes out the oldest, which is then no longer accepted.
        if (issued_.size() > kKeptCaptchas) issued_.pop_front();
        return code;
    }
    // Whether the code was issued and not used yet; it is used up either way.
    bool useCaptcha(const std::string& code) {
        std::lock_guard<std::mutex> hold(mutex_);
        for (auto it = issued_.begin(); it != issued_.end(); ++it)
            if (*it == code) {
                // Removes a single entry and returns at once, because the iterator is invalid
                // after the erase.
                issued_.erase(it);
                return true;
            }
        return false;
    }
    // One check code is kept per fund account. A later login overwrites it, and an unlock that
    // repeats the earlier code is then refused.
    void rememberCheckword(const std::string& fundid, const std::string& checkword) {
        std::lock_guard<std::mutex> hold(mutex_);
        checkwords_[fundid] = checkword;
    }
    // Also false when nobody has logged in with this account yet. The code is not used up, so a
    // session can unlock repeatedly.
    bool checkwordMatches(const std::string& fundid, const std::string& checkword) {
        std::lock_guard<std::mutex> hold(mutex_);
        auto it = checkwords_.find(fundid);
        return it != checkwords_.end() && it->second == checkword;
    }
    // Takes the lock because drawing a number changes the generator that issueCaptcha also uses.
    std::uint32_t seed() {
        std::lock_guard<std::mutex> hold(mutex_);
        return random_();
    }

private:
    static constexpr std::size_t kKeptCaptchas = 256;
    const std::string fixedCode_;
    // Guards the generator, the issued codes and the check codes. The methods do not call one
    // another while holding it, which would deadlock as this mutex is not recursive.
    std::mutex mutex_;
    std::mt19937 random_{std::random_device{}()};
    std::deque<std::string> issued_;
    std::map<std::string, std::string> checkwords_;
};

std::string todayGmt8() {
    // Adding eight hours and then splitting the time as UTC gives the date at GMT+8 whatever the
    // host's time zone: 17:30 UTC becomes 01:30 of the next day.
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now()) + 8 * 3600;
    std::tm fields{};
    gmtime_r(&now, &fields);
    char text[16];
    std::strftime(text, sizeof text, "%Y%m%d", &fields);
    return text;
}

struct Notice {
    const char* title;
    const char* content;
};

// The counter's notices of the day: several for ordinary customers, one for
// margin customers.
std::vector<Notice> noticesFor(const Customer& customer) {
    if (customer.margin)
        return {{"融资融券业务风险提示",
                 "融资融券交易具有杠杆效应，可能放大投资损失。请关注维持担保比例，低于130%时将被要求追加担保物，"
                 "未按时追加的将被强制平仓。"}};
    return {
        {"关于网上交易系统升级维护的通知",
         "本周六 08:00 至 18:00 网上交易系统升级维护，期间暂停委托、查询和银证转账，请提前安排资金。"},
        {"新股申购额度说明", "新股申购额度按T-2日前20个交易日日均持有市值计算，深沪市场分别计算，请于申购前查询额度。"},
        {"谨防诈骗提示", "本公司工作人员不会索要您的交易密码和资金密码，也不会要求您向个人账户转账，请提高警惕。"},
    };
}

RecordSet sessionSet(Counter& c, const Customer& customer, std::int32_t logintype) {
    RecordSet set;
    set.column("ER_String", FieldType::Text).column("prompt", FieldType::Unicode).column("singleflag", FieldType::Text);
    set.row({c.erString(customer, logintype), customer.prompt, std::string("0")});
    return set;
}

RecordSet accountsSet(const Customer& customer) {
    RecordSet set;
    set.column("secuid", FieldType::Text)
        .column("name", FieldType::Unicode)
        .column("~market", FieldType::Unicode)
        .column("custid", FieldType::Text)
        .column("market", FieldType::Int32)
        .column("secuidtype", FieldType::Int32);
    // The market is sent twice, as a name in "~market" and as a number in "market". A customer
    // without accounts gets a set with columns and no rows.
    for (const auto& account : customer.accounts)
        set.row({account.secuid, customer.name, marketName(account.market), customer.custid,
                 std::int64_t(account.market), std::int64_t(account.secuidType)});
    return set;
}

RecordSet noticesSet(const Customer& customer) {
    RecordSet set;
    set.column("TITLE", FieldType::Unicode).column("CONTENT", FieldType::Unicode).column("BASE_DATE", FieldType::Text);
    for (const auto& notice : noticesFor(customer))
        set.row({std::string(notice.title), std::string(notice.content), todayGmt8()});
    return set;
}

// Reads an unsigned number and gives -1 for missing, empty, non-digit or overlong text, so "12" is
// 12 and "-5" is -1. The limit of nine digits keeps the value within 999999999, so stoi cannot
// overflow and throw.
std::int32_t intOf(const std::optional<std::string>& text) {
    if (!text || text->empty() || text->find_first_not_of("0123456789") != std::string::npos) return -1;
    return text->size() > 9 ? -1 : std::stoi(*text);
}

} // namespace

void installLoginHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    // Shared by the three handlers, which each keep a reference to it: the captcha issues codes,
    // the login uses them up and the unlock compares with what the login remembered.
    auto desk = std::make_shared<LoginDesk>(server.options().captcha);

    server.handlers().set("181", "1", [desk](const Call& call) {
        const auto& e = call.envelope;
        const int width = std::max(1, intOf(e.value("width")));
        const int height = std::max(1, intOf(e.value("height")));
        const std::string code = desk->issueCaptcha();
        RecordSet set;
        set.column("code", FieldType::Text).column("image", FieldType::Bytes);
        // A size of 1 stands for "not given": intOf returns -1 for a missing or malformed size and
        // the maximum above turns it into 1, as it does 0. Such requests get 64 by 18.
        set.row({code, captchaPng(code, width == 1 ? 64 : width, height == 1 ? 18 : height, desk->seed())});
        return Reply::ok({set});
    });

    server.handlers().set("500", "500", [counter, desk](const Call& call) {
        const auto& e = call.envelope;
        const std::string checkword = e.value("checkword").value_or("");
        // The code is used up before the other fields are looked at, so any later refusal, a wrong
        // password included, calls for a new captcha. An empty code is refused without asking the
        // desk.
        if (checkword.empty() || !desk->useCaptcha(checkword)) return refusal("验证码错误或已失效，请重新获取");
        const std::string inputtype = e.value("inputtype").value_or("");
        if (inputtype.size() != 1) return refusal("请选择账户类型");
        LogonRequest request;
        request.inputtype = inputtype[0];
        request.inputid = e.value("inputid").value_or("");
        request.orgid = e.value("orgid").value_or("");
        request.password = e.value("trdpwd").value_or("");
        request.logintype = intOf(e.value("logintype"));
        if (request.inputid.empty() || request.password.empty()) return refusal("请输入账户和交易密码");
        return counter->with([&](Counter& c) {
            LogonResult result = c.logon(request);
            if (!result.customer) return refusal(result.error);
            // Remembered only after a successful logon, and under the main fund account whatever
            // kind of account was typed in, because the unlock looks it up by that same key.
            desk->rememberCheckword(result.customer->mainFund().fundid, checkword);
            return Reply::ok({sessionSet(c, *result.customer, request.logintype), accountsSet(*result.customer),
                              noticesSet(*result.customer)});
        });
    });

    server.handlers().set("500", "501", [counter, desk](const Call& call) {
        const auto& e = call.envelope;
        const std::string fundid = e.value("inputid").value_or("");
        const std::string password = e.value("trdpwd").value_or("");
        const std::int32_t orgid = intOf(e.value("orgid"));
        if (fundid.empty() || password.empty()) return refusal("请输入交易密码");
        return counter->with([&](Counter& c) {
            Customer* customer = c.customerByFundid(fundid);
            // A missing or malformed orgid has become -1 and is compared like any other. An
            // unknown account and a wrong branch get the same answer.
            if (!customer || customer->orgId != orgid) return refusal("账户不存在或营业部不符");
            // checkPassword returns the refusal text; an empty text means the password was
            // accepted.
            if (auto refused = c.checkPassword(*customer, password); !refused.empty()) return refusal(refused);
            // The code is looked up by the main fund account, not by the typed fundid, to match
            // the key used at login.
            if (!desk->checkwordMatches(customer->mainFund().fundid, e.value("checkword").value_or("")))
                return refusal("校验码不符，请重新登录");
            return Reply::ok({accepted()});
        });
    });
}

} // namespace firmsim::counter
