// 500/4 and 500/5: a stock's information for the buy and sell forms (with
// the maximum quantity, the usable funds and the five levels); 500/4 with
// an account and an order type also answers the maximum buyable quantity.
// 500/181: the maximum buyable quantity at a price; 500/182: the maximum
// sellable quantity of an account.
#include "firmsim/Server.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/counter/StockLevels.h"
#include "firmsim/counter/StockOrders.h"

namespace firmsim::counter {

namespace {

std::string value(const Call& call, const char* name) {
    return call.envelope.value(name).value_or("");
}

// The account the request names, or the customer's first of the login's kind in the
// security's market.
const ShareholderAccount* accountFor(const SessionMatch& match, const Call& call, const demo::Security& security) {
    const std::string secuid = value(call, "secuid");
    if (!secuid.empty()) return match.customer->account(secuid);
    return match.customer->accountOf(tradeMarketOf(security), match.secuidType);
}

Reply stockInfo(Counter& counter, const Call& call, bool sell) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    settleOpenOrders(counter, *match.customer);
    const demo::Security* security = findSecurity(value(call, "stkcode"));
    if (!security) return refusal("证券代码不存在");
    const ShareholderAccount* account = accountFor(match, call, *security);
    const int decimals = priceDecimals(*security);
    const Money price = marketPrice(*security);
    std::int64_t num = 0;
    if (sell) {
        if (account) num = maxSellQuantity(*match.customer, account->secuid, security->code);
    } else {
        const std::string asked = value(call, "price");
        const auto askedPrice = parseMoney(asked);
        num = maxBuyQuantity(*match.fund, askedPrice && *askedPrice > 0 ? *askedPrice : price);
    }
    RecordSet info;
    info.column("market", FieldType::Int32, "市场")
        .column("classid", FieldType::Int32, "类别")
        .column("stkname", FieldType::Unicode, "证券名称")
        .column("price", FieldType::Unicode, "最新")
        .column("zrsp", FieldType::Unicode, "昨收")
        .column("zdbz", FieldType::Int32, "涨跌标志")
        .column("zdf", FieldType::Unicode, "涨跌")
        .column("zt", FieldType::Unicode, "涨停")
        .column("dt", FieldType::Unicode, "跌停")
        .column("num", FieldType::Unicode, sell ? "最大可卖" : "最大可买")
        .column("fundavl", FieldType::Unicode, "可用资金")
        .column("precision", FieldType::Int32, "精度");
    const Money prev = previousClose(*security);
    const Money change = price - prev;
    const auto& cash = match.fund->cash["0"];
    info.row({std::int64_t(tradeMarketOf(*security)), std::int64_t(security->classId), security->name,
              formatMoney(price, decimals), formatMoney(prev, decimals),
              std::int64_t(change > 0 ? 1 : change < 0 ? -1 : 0), formatMoney(change, decimals),
              formatMoney(limitUp(*security), decimals), formatMoney(limitDown(*security), decimals),
              std::to_string(num), formatMoney(cash.available, 2), std::int64_t(decimals)});
    return Reply::ok({info, levelsSet(*security)});
}

} // namespace

void installStockInfoHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    server.handlers().set("500", "4", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return stockInfo(c, call, false); });
    });
    server.handlers().set("500", "5", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return stockInfo(c, call, true); });
    });
    server.handlers().set("500", "181", [counter](const Call& call) {
        return counter->with([&](Counter& c) {
            SessionMatch match = c.session(call.envelope);
            if (!match.customer || !match.fund) return refusal(match.error);
            const demo::Security* security = findSecurity(value(call, "stkcode"));
            if (!security) return refusal("证券代码不存在");
            const auto price = parseMoney(value(call, "price"));
            if (!price || *price <= 0) return refusal("委托价格不正确");
            return Reply::ok({textRow({{"maxstkqty", std::to_string(maxBuyQuantity(*match.fund, *price))}})});
        });
    });
    server.handlers().set("500", "182", [counter](const Call& call) {
        return counter->with([&](Counter& c) {
            SessionMatch match = c.session(call.envelope);
            if (!match.customer) return refusal(match.error);
            settleOpenOrders(c, *match.customer);
            const std::int64_t qty = maxSellQuantity(*match.customer, value(call, "secuid"), value(call, "stkcode"));
            return Reply::ok({textRow({{"maxstkqty", std::to_string(qty)}})});
        });
    });
}

} // namespace firmsim::counter
