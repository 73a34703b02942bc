// 500/21 a bank-securities transfer (cash moves between the bank account
// and the fund account), 500/116 a bank balance request, 500/22 the day's
// transfer log. (500/20, the bank links, is answered with the own-account
// transfers.)
#include "firmsim/Server.h"
#include "firmsim/counter/CashMovements.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/counter/StockOrders.h"

namespace firmsim::counter {

namespace {

// One transfer or balance request as the log lists it.
struct TransferEntry {
    // The log holds the requests of all customers; this field is what transferLog filters on.
    std::string custid;
    std::string sno;
    std::string fundid;
    std::string bankname;
    std::string moneytype;
    std::string kind; // "银行转证券", "证券转银行", "查询银行余额"
    std::string amount;
    std::string result;
    // The two stamps come last because the entries are built from a list of the first eight
    // values; the defaults then fill in date and time at the moment the entry is made. A field
    // added after them would have to be initialised here as well.
    std::string date = demoDate(); // when the counter took it
    std::string time = demoTime();
};
using TransferLog = std::vector<TransferEntry>;

// A missing field reads as an empty string, which the callers' own checks then turn down like a
// wrong value.
std::string value(const Call& call, const char* name) {
    return call.envelope.value(name).value_or("");
}

// All three keys must match, since one bank may be linked to several fund accounts or currencies.
// The pointer leads into the customer's own list, so a change of the bank balance made through it
// is kept.
BankLink* linkOf(Customer& customer, const std::string& fundid, const std::string& bankcode,
                 const std::string& moneytype) {
    for (auto& bank : customer.banks)
        if (bank.fundid == fundid && bank.bankcode == bankcode && bank.moneytype == moneytype) return &bank;
    return nullptr;
}

// The passwords the request carries must be right, and it must carry one.
std::string checkPasswords(const Call& call, const FundAccount& fund, const BankLink& bank) {
    const auto fundpwd = call.envelope.value("fundpwd"), bankpwd = call.envelope.value("bankpwd");
    // One password is enough, but a second one that is filled in is checked too: a right fund
    // password with a wrong bank password is refused. An empty field counts as not given.
    const bool withFund = fundpwd && !fundpwd->empty(), withBank = bankpwd && !bankpwd->empty();
    if (!withFund && !withBank) return "请输入密码";
    if (withFund && *fundpwd != fund.fundPassword) return "资金密码错误";
    if (withBank && *bankpwd != bank.bankPassword) return "银行密码错误";
    return {};
}

// No money moves and nothing is logged until the login, direction, bank link, passwords, amount
// and cover have all been checked, so a refusal leaves both balances as they were.
Reply transfer(Counter& counter, TransferLog& log, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error.empty() ? "资金账号不存在" : match.error);
    const std::string type = value(call, "banktrantype");
    if (type != "1" && type != "2") return refusal("转账类型不正确");
    BankLink* bank = linkOf(*match.customer, match.fund->fundid, value(call, "bankcode"), value(call, "moneytype"));
    if (!bank) return refusal("未开通该银行的银证转账");
    if (auto error = checkPasswords(call, *match.fund, *bank); !error.empty()) return refusal(error);
    const auto amount = parseMoney(value(call, "tranamt"));
    if (!amount || *amount <= 0) return refusal("转账金额不正确");
    Cash& cash = match.fund->cash[bank->moneytype];
    // Balance and available cash move by the same amount, which leaves the frozen part alone: from
    // 10000 with 8000 available, paying out 3000 leaves 7000 and 5000, with 2000 still frozen.
    // That is also why a payout is tested against the available cash and not the balance.
    if (type == "1") {
        if (bank->bankBalance < *amount) return refusal("银行余额不足");
        bank->bankBalance -= *amount;
        cash.balance += *amount;
        cash.available += *amount;
    } else {
        if (cash.available < *amount) return refusal("可取资金不足");
        cash.balance -= *amount;
        cash.available -= *amount;
        bank->bankBalance += *amount;
    }
    const std::string kind = type == "1" ? "银行转证券" : "证券转银行";
    // The cash movement is signed as the fund account sees it, plus for money in and minus for
    // money out. The log entry below carries the bare amount, and its kind tells the direction.
    recordCashMovement(*match.customer, *match.fund, bank->moneytype, kind, type == "1" ? *amount : -*amount);
    // Transfers draw their serial number from the same sequence as the orders.
    const std::string sno = counter.nextOrderNumber();
    log.push_back({match.customer->custid, sno, match.fund->fundid, bank->bankname, bank->moneytype, kind,
                   formatMoney(*amount), "成功"});
    return Reply::ok({accepted({{"sno", sno}})});
}

// The reply carries just a serial number. The balance itself is written to the log as the entry's
// amount, where the client finds it with 500/22 under that number. No cash moves, but the
// passwords are checked as for a transfer.
Reply balance(Counter& counter, TransferLog& log, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error.empty() ? "资金账号不存在" : match.error);
    BankLink* bank = linkOf(*match.customer, match.fund->fundid, value(call, "bankcode"), value(call, "moneytype"));
    if (!bank) return refusal("未开通该银行的银证转账");
    if (auto error = checkPasswords(call, *match.fund, *bank); !error.empty()) return refusal(error);
    const std::string sno = counter.nextOrderNumber();
    log.push_back({match.customer->custid, sno, match.fund->fundid, bank->bankname, bank->moneytype, "查询银行余额",
                   formatMoney(bank->bankBalance), "成功"});
    return Reply::ok({accepted({{"sno", sno}})});
}

// Lists the customer's entries in the order they were taken, oldest first, across all of the
// customer's fund accounts. A customer without entries gets the columns and no rows.
Reply transferLog(Counter& counter, const TransferLog& log, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    RecordSet set;
    // Every field is a column of the log: the currency by its name, and
    // when the counter took each request.
    set.column("sno", FieldType::Unicode, "流水号")
        .column("fundid", FieldType::Unicode, "资金账号")
        .column("operdate", FieldType::Unicode, "转账日期")
        .column("opertime", FieldType::Unicode, "转账时间")
        .column("bankname", FieldType::Unicode, "银行")
        .column("~moneytype", FieldType::Unicode, "币种")
        .column("busitype", FieldType::Unicode, "业务类别")
        .column("tranamt", FieldType::Unicode, "金额")
        .column("status", FieldType::Unicode, "处理结果");
    for (const auto& entry : log)
        if (entry.custid == match.customer->custid)
            set.row({entry.sno, entry.fundid, entry.date, entry.time, entry.bankname, currencyName(entry.moneytype),
                     entry.kind, entry.amount, entry.result});
    return Reply::ok({set});
}

} // namespace

void installBankTransferHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    // The log is read and written under the counter's lock, like the books.
    auto log = std::make_shared<TransferLog>();
    // The three handlers share this one log, so a transfer or balance request shows up in the next
    // log query. It is dereferenced inside with(), which is what puts it under the lock.
    server.handlers().set("500", "21", [counter, log](const Call& call) {
        return counter->with([&](Counter& c) { return transfer(c, *log, call); });
    });
    server.handlers().set("500", "116", [counter, log](const Call& call) {
        return counter->with([&](Counter& c) { return balance(c, *log, call); });
    });
    server.handlers().set("500", "22", [counter, log](const Call& call) {
        return counter->with([&](Counter& c) { return transferLog(c, *log, call); });
    });
}

} // namespace firmsim::counter
