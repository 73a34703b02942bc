// 500/4 and 500/5: a stock's information for the buy and sell forms (with
// the maximum quantity, the usable funds and the five levels); 500/4 with
// an account and an order type also answers the maximum buyable quantity.
// 500/181: the maximum buyable quantity at a price; 500/182: the maximum
// sellable quantity of an account.
#include "firmsim/Server.h"
#include "firmsim/counter/CallFields.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/counter/StockLevels.h"
#include "firmsim/counter/StockOrders.h"

namespace firmsim::counter {

namespace {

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
    std::int64_t num = 0;
    if (sell) {
        if (account) num = maxSellQuantity(*match.customer, account->secuid, security->code);
    } else {
        const auto askedPrice = parseMoney(value(call, "price"));
        num = maxBuyQuantity(*match.fund, askedPrice && *askedPrice > 0 ? *askedPrice : marketPrice(*security));
    }
    const RecordSet info = stockInfoSet(
        stockInfoOf(*security, num, sell ? "最大可卖" : "最大可买", match.fund->cash["0"].available));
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
