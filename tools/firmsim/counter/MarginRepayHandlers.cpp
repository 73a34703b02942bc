// Cash repayment on the demo margin account: 600/275 the usable funds and
// the financing debt of a currency, 500/76 a repayment in cash, which pays
// the oldest open financing contracts first.
#include "firmsim/Server.h"
#include "firmsim/counter/CashMovements.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/counter/StockOrders.h"

#include <algorithm>

namespace firmsim::counter {

namespace {

std::string value(const Call& call, const char* name) {
    return call.envelope.value(name).value_or("");
}

// A missing or empty currency becomes "0", the same default the account's own methods use.
std::string moneyTypeOf(const Call& call) {
    const std::string type = value(call, "moneytype");
    return type.empty() ? "0" : type;
}

Reply debtOf(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    // Settling comes before the cash and debt are read, so both figures reflect whatever it
    // changes.
    settleOpenOrders(counter, *match.customer);
    const std::string type = moneyTypeOf(call);
    // Looks the currency up without operator[], so a mere query adds no cash entry to the fund.
    const Cash cash = match.fund->cash.count(type) ? match.fund->cash.at(type) : Cash{};
    RecordSet set;
    set.column("moneytype", FieldType::Unicode, "币种")
        .column("fundavl", FieldType::Unicode, "可用金额")
        .column("debt", FieldType::Unicode, "需还金额");
    set.row({type, formatMoney(cash.available), formatMoney(match.customer->credit.financingDebt(type))});
    return Reply::ok({set});
}

// Every refusal comes before the first change, so a refused repayment leaves cash and contracts as
// they were. On the demo contract, which owes 15000000, paying 20000000 is refused, while 15000000
// brings repaidAmount up to amount and the contract is no longer open.
Reply repay(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    if (!match.customer->margin) return refusal("该账户未开通融资融券业务");
    const std::string type = moneyTypeOf(call);
    const auto amount = parseMoney(value(call, "fundeffect"));
    if (!amount || *amount <= 0) return refusal("还款金额不正确");
    MarginAccount& credit = match.customer->credit;
    const Money owed = credit.financingDebt(type);
    if (owed <= 0) return refusal("没有需要归还的融资负债");
    // This bound means repayFinancing can place the whole amount, which is why its result is not
    // checked below; without it, cash would be taken that no contract absorbs.
    if (*amount > owed) return refusal("还款金额超过负债金额");
    Cash& cash = match.fund->cash[type];
    if (*amount > cash.available) return refusal("可用资金不足");
    cash.available -= *amount;
    cash.balance -= *amount;
    // Recorded as a negative amount because the money leaves the fund.
    recordCashMovement(*match.customer, *match.fund, type, "直接还款", -*amount);
    credit.repayFinancing(*amount, type);
    return Reply::ok({accepted({{"fundeffect", formatMoney(*amount)}})});
}

} // namespace

// Each handler holds its own copy of the shared pointer, so the counter lives at least as long as
// the handlers that use it.
void installMarginRepayHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    server.handlers().set("600", "275", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return debtOf(c, call); });
    });
    server.handlers().set("500", "76", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return repay(c, call); });
    });
}

} // namespace firmsim::counter
