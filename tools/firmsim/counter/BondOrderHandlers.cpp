// The bond business on the demo counter: 500/4 and 500/181 of a bond with
// a bond business (a repo, a pledge, a conversion or a put-back) answer the
// most the customer may do of it; 500/6 carries it out. Other requests go
// on to the handlers they replace.
#include "firmsim/Server.h"
#include "firmsim/counter/BondBook.h"
#include "firmsim/counter/CallFields.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"

#include <optional>

namespace firmsim::counter {

namespace {

// The bond a request names when it asks for a bond business, else null.
const DemoBond* bondBusinessOf(const Call& call) {
    const DemoBond* bond = findBond(value(call, "stkcode"));
    if (!bond) return nullptr;
    const std::string bsflag = value(call, "bsflag");
    return bond->kind == DemoBond::Kind::Repo || isBondBusiness(bsflag) ? bond : nullptr;
}

// Repos without a business flag are asked for as financing.
std::string businessOf(const Call& call) {
    const std::string bsflag = value(call, "bsflag");
    return bsflag.empty() ? "B" : bsflag;
}

// The account the request names, or the customer's first of the bond's market.
std::string secuidFor(const Customer& customer, const Call& call, const DemoBond& bond) {
    std::string secuid = value(call, "secuid");
    if (secuid.empty())
        if (const ShareholderAccount* account = customer.accountOf(tradeMarketOf(bond.security)))
            secuid = account->secuid;
    return secuid;
}

std::optional<std::int64_t> maxQuantity(Counter& counter, const Call& call, const DemoBond& bond) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return std::nullopt;
    return bondMaxQuantity(counter, *match.customer, *match.fund, secuidFor(*match.customer, call, bond), bond,
                           businessOf(call));
}

Reply submit(Counter& counter, const Call& call, const DemoBond& bond) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer || !match.fund) return refusal(match.error);
    OrderTicket ticket;
    ticket.secuid = value(call, "secuid");
    ticket.market = std::int32_t(wholeNumber(value(call, "market")));
    ticket.stkcode = bond.security.code;
    ticket.bsflag = value(call, "bsflag");
    ticket.quantity = wholeNumber(value(call, "qty"));
    if (const auto price = parseMoney(value(call, "price"))) ticket.price = *price;
    std::string error;
    const std::string ordersno = placeBondOrder(counter, *match.customer, *match.fund, ticket, bond, &error);
    if (ordersno.empty()) return refusal(error);
    return Reply::ok({accepted({{"ordersno", ordersno}})});
}

} // namespace

void installBondOrderHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    const auto takes = [](const Call& call) { return bondBusinessOf(call) != nullptr; };
    divert(server, "500", "4", takes, [counter](const Call& call, const Handler& ordinary) {
        Reply reply = ordinary(call);
        if (reply.status != 0 || reply.sets.empty()) return reply;
        const auto most = counter->with([&](Counter& c) { return maxQuantity(c, call, *bondBusinessOf(call)); });
        if (most) reply.sets[0] = withTexts(reply.sets[0], {{"num", std::to_string(*most)}});
        return reply;
    });
    divert(server, "500", "181", takes, [counter](const Call& call, const Handler&) {
        return counter->with([&](Counter& c) {
            SessionMatch match = c.session(call.envelope);
            if (!match.customer) return refusal(match.error);
            const auto most = maxQuantity(c, call, *bondBusinessOf(call));
            return Reply::ok({textRow({{"maxstkqty", std::to_string(most.value_or(0))}})});
        });
    });
    divert(server, "500", "6", takes, [counter](const Call& call, const Handler&) {
        return counter->with([&](Counter& c) { return submit(c, call, *bondBusinessOf(call)); });
    });
}

} // namespace firmsim::counter
