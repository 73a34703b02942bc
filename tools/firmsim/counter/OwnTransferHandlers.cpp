// Transfers between one customer's own fund accounts. 500/20: the bank
// links of the fund accounts (the bank transfers read them too). 500/122:
// the fund accounts per currency. 500/114: moves an amount from one fund
// account to another of the same currency. 500/115: collects the balances
// of a currency's secondary accounts into its main account. 500/118: the
// log of both over a date range.
#include "firmsim/Server.h"
#include "firmsim/counter/CashMovements.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/counter/StockOrders.h"

#include <map>
#include <memory>

namespace firmsim::counter {

namespace {

// One record stands for both sides of a movement, with a serial number for each side.
struct Move {
    std::string date; // yyyyMMdd
    std::string time; // HHmmss
    std::string outFundid;
    std::string inFundid;
    std::string moneytype;
    // Positive in every record: both writers turn away zero and negative amounts, and the
    // direction lies in the two account fields.
    Money amount = 0;
    std::string kind; // "资金内转" or "资金归集"
    std::string outSno;
    std::string inSno;
};

// The moves of each customer, by custid; used only under the counter's lock.
struct MoveBook {
    std::map<std::string, std::vector<Move>> moves;
    // A single sequence for all customers. It is raised before use, so the first number given out
    // is 8001.
    std::int64_t serial = 8000;
    std::string nextSno() { return std::to_string(++serial); }
};

std::string value(const Call& call, const char* name) {
    return call.envelope.value(name).value_or("");
}

// Turns a yyyyMMdd text into a number that sorts by date: 20261231 is less than 20270104. Text
// that is not exactly eight digits gives -1, which lets callers test for a negative result; the
// length check also keeps stoll within range.
std::int64_t dateNumber(const std::string& text) {
    if (text.size() != 8 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoll(text);
}

// The cells of each row must follow the order of the names in the list above them. A customer
// without bank links gets the columns and no rows.
Reply bankLinks(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    RecordSet set;
    for (const char* name : {"bankcode", "bankname", "moneytype", "banktrantype", "fundpwdflag", "bankpwdflag",
                             "fundid", "fundseq"})
        set.column(name, FieldType::Unicode);
    for (const auto& b : match.customer->banks)
        set.row({b.bankcode, b.bankname, b.moneytype, b.banktrantype, b.fundpwdflag, b.bankpwdflag, b.fundid,
                 b.fundseq});
    return Reply::ok({set});
}

Reply fundAccounts(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    RecordSet set;
    set.column("fundid", FieldType::Unicode, "资金账号")
        .column("fundseq", FieldType::Unicode, "账号序号")
        .column("moneytype", FieldType::Unicode, "币种")
        .column("fundbal", FieldType::Unicode, "资金余额")
        .column("fundavl", FieldType::Unicode, "可用资金");
    // Secondary accounts first, as the counter lists them by account number
    // within a currency: a client must look past them for the main one.
    for (const char* seqWanted : {"1", "0"})
        for (const auto& fund : match.customer->fundAccounts) {
            // The first pass takes the accounts whose fundseq is not "0", the second those where
            // it is. An account with fundseq "2" is therefore listed in the first pass too,
            // although the loop value is "1".
            if ((fund.fundseq == "0") != (std::string(seqWanted) == "0")) continue;
            // One row per currency, so an account that holds no cash entry does not appear at all.
            for (const auto& [moneytype, cash] : fund.cash)
                set.row({fund.fundid, fund.fundseq, moneytype, formatMoney(cash.balance), formatMoney(cash.available)});
        }
    return Reply::ok({set});
}

// All checks come before the first change, so a refused transfer leaves both accounts as they
// were. Both accounts are looked up among those of the session's customer, and only the paying
// account's password is asked for.
Reply transfer(Counter& counter, MoveBook& book, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    Customer& customer = *match.customer;
    FundAccount* out = customer.fundAccount(value(call, "outfundid"));
    FundAccount* in = customer.fundAccount(value(call, "infundid"));
    if (!out || !in) return refusal("资金账号不存在");
    if (out == in) return refusal("转出账号与转入账号相同");
    if (out->fundPassword != value(call, "outpassword")) return refusal("资金密码错误");
    const std::string moneytype = value(call, "moneytype");
    const auto amount = parseMoney(value(call, "fundeffect"));
    if (!amount || *amount <= 0) return refusal("转账金额不正确");
    // Uses find, so that asking for a currency the account lacks does not create an entry. The
    // test is on the available amount, which can be lower than the balance.
    auto from = out->cash.find(moneytype);
    if (from == out->cash.end() || from->second.available < *amount) return refusal("可用资金不足");
    from->second.balance -= *amount;
    from->second.available -= *amount;
    // Creates the currency's entry when the receiving account has none yet.
    Cash& to = in->cash[moneytype];
    to.balance += *amount;
    to.available += *amount;
    // The two movements carry opposite signs and so add up to zero over the customer's accounts.
    recordCashMovement(customer, *out, moneytype, "资金内转", -*amount);
    recordCashMovement(customer, *in, moneytype, "资金内转", *amount);
    // Braced initialisers are evaluated from left to right, so the outgoing side gets the lower
    // number, for example 8001 and then 8002. With parentheses that order would not be guaranteed.
    Move move{demoDate(), demoTime(), out->fundid, in->fundid, moneytype, *amount, "资金内转", book.nextSno(),
              book.nextSno()};
    book.moves[customer.custid].push_back(move);
    return Reply::ok({accepted({{"outsno", move.outSno}, {"insno", move.inSno}})});
}

// Runs only when the session's fund account is the main one, fundseq "0". Each account is emptied
// and logged by itself, and the reply gives the number of accounts and the sum. When there is
// nothing to collect, the call is still accepted, with a count of 0.
Reply collect(Counter& counter, MoveBook& book, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    if (match.fund->fundseq != "0") return refusal("请选择主资金账号");
    const std::string moneytype = value(call, "moneytype");
    std::int64_t count = 0;
    Money total = 0;
    for (auto& fund : match.customer->fundAccounts) {
        // Compares addresses, so the loop must bind by reference; with a copy the main account
        // would be collected into itself.
        if (&fund == match.fund) continue;
        auto cash = fund.cash.find(moneytype);
        if (cash == fund.cash.end() || cash->second.available <= 0) continue;
        // Taken before the available amount is cleared. Only this part moves: with balance 1000
        // and available 800, the main account gains 800 and a balance of 200 stays behind.
        const Money amount = cash->second.available;
        cash->second.balance -= amount;
        cash->second.available = 0;
        Cash& to = match.fund->cash[moneytype];
        to.balance += amount;
        to.available += amount;
        recordCashMovement(*match.customer, fund, moneytype, "资金归集", -amount);
        recordCashMovement(*match.customer, *match.fund, moneytype, "资金归集", amount);
        book.moves[match.customer->custid].push_back({demoDate(), demoTime(), fund.fundid, match.fund->fundid,
                                                      moneytype, amount, "资金归集", book.nextSno(), book.nextSno()});
        ++count;
        total += amount;
    }
    return Reply::ok({accepted({{"renum", std::to_string(count)}, {"fundeffect", formatMoney(total)}})});
}

// Both ends of the range are included, and a start after the end gives an empty list. A missing
// date is refused in the same way as a malformed one.
Reply log(Counter& counter, MoveBook& book, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    const std::int64_t from = dateNumber(value(call, "strdate"));
    const std::int64_t to = dateNumber(value(call, "enddate"));
    if (from < 0 || to < 0) return refusal("查询日期不正确");
    RecordSet set;
    set.column("operdate", FieldType::Unicode, "日期")
        .column("opertime", FieldType::Unicode, "时间")
        .column("~businame", FieldType::Unicode, "业务")
        .column("outfundid", FieldType::Unicode, "转出账号")
        .column("infundid", FieldType::Unicode, "转入账号")
        .column("moneytype", FieldType::Unicode, "币种")
        .column("fundeffect", FieldType::Unicode, "金额")
        .column("outsno", FieldType::Unicode, "转出合同号")
        .column("insno", FieldType::Unicode, "转入合同号");
    // For a customer without moves the lookup adds an empty list, so the reply has columns only.
    // Rows come in the order in which the moves were recorded.
    for (const auto& m : book.moves[match.customer->custid]) {
        const std::int64_t day = dateNumber(m.date);
        if (day < from || day > to) continue;
        set.row({m.date, m.time, m.kind, m.outFundid, m.inFundid, m.moneytype, formatMoney(m.amount), m.outSno,
                 m.inSno});
    }
    return Reply::ok({set});
}

} // namespace

void installOwnTransferHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    // The handlers for 114, 115 and 118 capture the same book, which is how the log sees what the
    // other two record. It lives as long as they do and is not stored anywhere else, so a new
    // installation starts with an empty log.
    auto book = std::make_shared<MoveBook>(); // guarded by the counter's lock
    server.handlers().set("500", "20", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return bankLinks(c, call); });
    });
    server.handlers().set("500", "122", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return fundAccounts(c, call); });
    });
    server.handlers().set("500", "114", [counter, book](const Call& call) {
        return counter->with([&](Counter& c) { return transfer(c, *book, call); });
    });
    server.handlers().set("500", "115", [counter, book](const Call& call) {
        return counter->with([&](Counter& c) { return collect(c, *book, call); });
    });
    server.handlers().set("500", "118", [counter, book](const Call& call) {
        return counter->with([&](Counter& c) { return log(c, *book, call); });
    });
}

} // namespace firmsim::counter
