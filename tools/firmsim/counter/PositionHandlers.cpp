// 500/3: the customer's positions valued at the demo market, with the
// reference cost and the floating profit; 500/124: a new reference cost for
// one position.
#include "firmsim/Server.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/counter/StockOrders.h"

#include <algorithm>

namespace firmsim::counter {

namespace {

std::string value(const Call& call, const char* name) {
    return call.envelope.value(name).value_or("");
}

Reply positions(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    settleOpenOrders(counter, *match.customer);
    const std::string onlyCode = value(call, "stkcode");
    const std::string onlyAccount = value(call, "secuid");
    RecordSet set;
    set.column("poststr", FieldType::Unicode, "定位串")
        .column("stkname", FieldType::Unicode, "证券名称")
        .column("stkcode", FieldType::Unicode, "证券代码")
        .column("stkbal", FieldType::Unicode, "股份余额")
        .column("stkavl", FieldType::Unicode, "可卖数量")
        .column("profitprice", FieldType::Unicode, "参考成本")
        .column("lastprice", FieldType::Unicode, "最新价")
        .column("mktval", FieldType::Unicode, "参考市值")
        .column("proincome", FieldType::Unicode, "浮动盈亏")
        .column("secuid", FieldType::Unicode, "股东代码")
        .column("market", FieldType::Unicode, "市场")
        .column("hq_market", FieldType::Unicode, "行情市场");
    std::int64_t row = 0;
    for (const auto& held : match.customer->positions) {
        if (held.quantity <= 0 || (!onlyCode.empty() && held.stkcode != onlyCode)) continue;
        if (!onlyAccount.empty() && held.secuid != onlyAccount) continue;
        // A login lists the positions of its own kind of account.
        if (match.customer->accountType(held.secuid) != match.secuidType) continue;
        const demo::Security* security = findSecurity(held.stkcode);
        const int decimals = security ? priceDecimals(*security) : 2;
        const Money last = security ? marketPrice(*security) : held.costPrice;
        const Money profit = last * held.quantity - heldCost(held);
        set.row({std::to_string(++row), held.stkname, held.stkcode, std::to_string(held.quantity),
                 std::to_string(held.available), formatMoney(held.costPrice, 3), formatMoney(last, decimals),
                 formatMoney(last * held.quantity, 2), formatMoney(profit, 2), held.secuid,
                 std::to_string(held.market), std::to_string(quoteMarketOf(held.market))});
    }
    return Reply::ok({set});
}

Reply resetCost(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    Position* held = match.customer->position(value(call, "secuid"), value(call, "stkcode"));
    if (!held) return refusal("没有该证券的持仓");
    const auto cost = parseMoney(value(call, "costprice"));
    // A cost at which the shares held would be worth more than any amount
    // the counter counts is no cost either.
    const Money most = kMaxHoldingCost / std::max<std::int64_t>(held->quantity, 1);
    if (!cost || *cost <= 0 || *cost > most) return refusal("成本价格不正确");
    // From now on the shares cost what the customer says they did.
    held->costPrice = *cost;
    held->paid.reset();
    return Reply::ok({accepted()});
}

} // namespace

void installPositionHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    server.handlers().set("500", "3", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return positions(c, call); });
    });
    server.handlers().set("500", "124", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return resetCost(c, call); });
    });
}

} // namespace firmsim::counter
