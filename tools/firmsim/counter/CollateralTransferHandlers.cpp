// Collateral transfers on the demo margin account: 500/6 with bsflag "0s"
// moves shares from the ordinary shareholder account into the credit
// account of the same market, "0t" moves them back; 500/4 and 500/181 with
// these flags answer what the source account can move.
#include "firmsim/Server.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/counter/StockOrders.h"

namespace firmsim::counter {

namespace {

std::string value(const Call& call, const char* name) {
    return call.envelope.value(name).value_or("");
}

bool movesCollateral(const Call& call) {
    const std::string flag = value(call, "bsflag");
    return flag == "0s" || flag == "0t";
}

bool intoCredit(const Call& call) {
    return value(call, "bsflag") == "0s";
}

// A customer without the wanted account can move nothing, so a null account counts as 0 and is no
// error.
std::int64_t available(const Customer& customer, const ShareholderAccount* account, const std::string& stkcode) {
    return account ? maxSellQuantity(customer, account->secuid, stkcode) : 0;
}

// Moves shares between two accounts of one customer in the same market. Everything is checked
// before the first change, so a refusal leaves both positions as they were.
Reply transfer(Counter& counter, Customer& customer, const Call& call) {
    const std::string stkcode = value(call, "stkcode");
    const std::string qty = value(call, "qty");
    const demo::Security* security = findSecurity(stkcode);
    if (!security) return refusal("证券代码不存在");
    // The length and digit tests must come before the conversion: stoll then sees one to twelve
    // digits, which fit its range, and cannot throw.
    if (qty.empty() || qty.size() > 12 || qty.find_first_not_of("0123456789") != std::string::npos ||
        std::stoll(qty) <= 0)
        return refusal("划转数量不正确");
    const std::int64_t quantity = std::stoll(qty);
    const ShareholderAccount* credit = customer.account(value(call, "secuid"));
    // The client names the credit account (type 1) in both directions. The ordinary account (type
    // 0) is derived from its market, and bsflag decides which of the two is the source.
    if (!credit || credit->secuidType != 1) return refusal("请使用信用股东账户");
    if (credit->market != tradeMarketOf(*security)) return refusal("股东账户与证券市场不符");
    const ShareholderAccount* ordinary = customer.accountOf(credit->market, 0);
    if (!ordinary) return refusal("没有该市场的普通股东账户");
    const bool in = intoCredit(call);
    const ShareholderAccount& from = in ? *ordinary : *credit;
    const ShareholderAccount& to = in ? *credit : *ordinary;
    Position* source = customer.position(from.secuid, stkcode);
    if (!source || source->available < quantity) return refusal("可划转数量不足");
    // The shares move with what they cost.
    const Money cost = takeShares(*source, quantity);
    // The available quantity is adjusted on both sides by hand, next to takeShares and addShares,
    // so the shares can be moved back at once.
    source->available -= quantity;
    Position& target = customer.holding(to.secuid, to.market, stkcode, security->name);
    addShares(target, quantity, cost);
    target.available += quantity;
    return Reply::ok({accepted({{"ordersno", counter.nextOrderNumber()}})});
}

// The source of a stock-information request: the ordinary account moving
// in, the credit account moving out, of the security's market.
Reply sourceInfo(Counter& counter, const Call& call, Reply reply) {
    // A failed or empty answer is passed through unchanged, as it is without a customer or a known
    // security. Otherwise only "num" is replaced and the other fields stay as the ordinary handler
    // gave them.
    if (reply.sets.empty() || reply.status != 0) return reply;
    SessionMatch match = counter.session(call.envelope);
    const demo::Security* security = findSecurity(value(call, "stkcode"));
    if (!match.customer || !security) return reply;
    const ShareholderAccount* source =
        match.customer->accountOf(tradeMarketOf(*security), intoCredit(call) ? 0 : 1);
    reply.sets[0] =
        withTexts(reply.sets[0], {{"num", std::to_string(available(*match.customer, source, security->code))}});
    return reply;
}

} // namespace

// Calls with other flags are left to the handlers already in place.
void installCollateralTransferHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    divert(server, "500", "6", movesCollateral, [counter](const Call& call, const Handler&) {
        return counter->with([&](Counter& c) {
            SessionMatch match = c.session(call.envelope);
            if (!match.customer) return refusal(match.error);
            if (!match.customer->margin) return refusal("该账户未开通融资融券业务");
            // Open orders are settled first because a fill can change what is available to move;
            // 500/181 does the same, so the quantity it offers is worked out on the same footing.
            settleOpenOrders(c, *match.customer);
            return transfer(c, *match.customer, call);
        });
    });
    divert(server, "500", "4", movesCollateral, [counter](const Call& call, const Handler& ordinary) {
        // The ordinary handler answers before the lock is taken here; its reply is then adjusted
        // under the lock.
        Reply reply = ordinary(call);
        return counter->with([&](Counter& c) { return sourceInfo(c, call, std::move(reply)); });
    });
    divert(server, "500", "181", movesCollateral, [counter](const Call& call, const Handler&) {
        return counter->with([&](Counter& c) {
            SessionMatch match = c.session(call.envelope);
            if (!match.customer) return refusal(match.error);
            settleOpenOrders(c, *match.customer);
            // The quantity is worked out for the account named in the call, whichever way the
            // shares are to move.
            const std::int64_t qty = maxSellQuantity(*match.customer, value(call, "secuid"), value(call, "stkcode"));
            return Reply::ok({textRow({{"maxstkqty", std::to_string(qty)}})});
        });
    });
}

} // namespace firmsim::counter
