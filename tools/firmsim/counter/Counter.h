#pragma once

#include "firmsim/Envelope.h"
#include "firmsim/counter/CounterModel.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace firmsim::counter {

// The trade login's account fields, as the client sends them.
struct LogonRequest {
    char inputtype = 'Z';  // account kind: Z fund account, C customer code, 0..7 shareholder accounts
    std::string inputid;   // the account as the login completed it
    std::string orgid;     // four-place branch code (or the account's first four characters)
    std::string password;  // trade password
    std::int32_t logintype = 0; // 0 ordinary, 1 margin
};

struct LogonResult {
    Customer* customer = nullptr;
    std::string error; // the counter's refusal, when no customer
};

// A trade request's customer, found by the session string it carries.
struct SessionMatch {
    Customer* customer = nullptr;
    FundAccount* fund = nullptr; // the fund account the request names
    std::string error;
    // The shareholder accounts the login works on: 1 the credit accounts (a
    // margin customer's margin login), 0 the ordinary ones.
    std::int32_t secuidType = 0;
};

// The demo trade counter: the books of its customers for the run of the
// server, and the rules its function groups share (log-on, session
// checking, numbering). Handlers run on the server's thread and tests read
// the books from theirs: every use of the books goes through with(), which
// holds the counter's lock.
//
//   counter->with([&](Counter& c) { c.customers().front().positions ... });
class Counter {
public:
    Counter() = default;
    Counter(const Counter&) = delete;
    Counter& operator=(const Counter&) = delete;

    // The demo customers, branches and books (DemoCustomers.cpp).
    static std::shared_ptr<Counter> demo();

    template <class F>
    auto with(F&& f) {
        std::lock_guard<std::mutex> hold(mutex_);
        return f(*this);
    }

    // ---- Under the lock (inside with())
    std::vector<Customer>& customers() { return customers_; }
    std::vector<Branch>& branches() { return branches_; }
    // Device tokens registered for push notifications, by user id.
    std::map<std::string, std::string>& pushTokens() { return pushTokens_; }
    // Books that later function groups keep on the side, by group name
    // (each group knows its own type).
    std::map<std::string, std::shared_ptr<void>>& sideBooks() { return sideBooks_; }

    // Checks a login's account and password. Wrong passwords in a row are
    // counted; the kMaxFailedLogons-th locks the account, and a locked
    // account is refused whatever the password.
    LogonResult logon(const LogonRequest& request);
    // Checks a known customer's trade password the same way (the lock
    // screen's unlock).
    std::string checkPassword(Customer& customer, const std::string& password);
    static constexpr std::int32_t kMaxFailedLogons = 5;
    // The session string a login reply carries for the customer: the pairs
    // every later request sends back (fundid, custid, orgid, logintype,
    // trdpwd).
    std::string erString(const Customer& customer, std::int32_t logintype) const;
    // The customer whose session a request carries: its fundid (any of the
    // customer's fund accounts) and trade password must match.
    SessionMatch session(const Envelope& envelope);
    Customer* customerByFundid(const std::string& fundid);

    // Order and deal numbers, counting up through the run.
    std::string nextOrderNumber();
    std::string nextDealNumber();

private:
    std::mutex mutex_;
    std::vector<Customer> customers_;
    std::vector<Branch> branches_;
    std::map<std::string, std::string> pushTokens_;
    std::map<std::string, std::shared_ptr<void>> sideBooks_;
    std::int64_t orderSerial_ = 1000;
    std::int64_t dealSerial_ = 5000;
};

} // namespace firmsim::counter
