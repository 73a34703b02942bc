// The bond business on the demo counter: 500/4 and 500/181 of a bond with
// a bond business (a repo, a pledge, a conversion or a put-back) answer the
// most the customer may do of it; 500/6 carries it out. Other requests go
// on to the handlers they replace.
#include "firmsim/Server.h"
#include "firmsim/counter/BondBook.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"

#include <optional>

namespace firmsim::counter {

namespace {

std::string value(const Call& call, const char* name) {
    return call.envelope.value(name).value_or("");
}

std::int64_t wholeNumber(const std::string& text) {
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoll(text);
}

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

// The set with some of its columns' texts replaced.
RecordSet withTexts(const RecordSet& set, const std::map<std::string, std::string>& texts) {
    RecordSet out(set.info());
    for (const auto& column : set.columns()) out.column(column.name, column.type, column.desc);
    for (auto row : set.rows()) {
        for (std::size_t i = 0; i < row.size() && i < set.columns().size(); ++i)
            if (const auto found = texts.find(set.columns()[i].name);
                found != texts.end() && std::holds_alternative<std::string>(row[i]))
                row[i] = found->second;
        out.row(std::move(row));
    }
    return out;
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

// Replaces a handler by one that takes the bond business and hands every
// other request to the handler it replaces.
void wrap(Server& server, const char* sfunc, std::function<Reply(const Call&, const DemoBond&, const Handler&)> bonds) {
    const auto ordinary = server.handlers().find("500", sfunc);
    if (!ordinary) return;
    Handler previous = *ordinary;
    server.handlers().set("500", sfunc, [previous, bonds](const Call& call) {
        const DemoBond* bond = bondBusinessOf(call);
        return bond ? bonds(call, *bond, previous) : previous(call);
    });
}

} // namespace

void installBondOrderHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    wrap(server, "4", [counter](const Call& call, const DemoBond& bond, const Handler& ordinary) {
        Reply reply = ordinary(call);
        if (reply.status != 0 || reply.sets.empty()) return reply;
        const auto most = counter->with([&](Counter& c) { return maxQuantity(c, call, bond); });
        if (most) reply.sets[0] = withTexts(reply.sets[0], {{"num", std::to_string(*most)}});
        return reply;
    });
    wrap(server, "181", [counter](const Call& call, const DemoBond& bond, const Handler&) {
        return counter->with([&](Counter& c) {
            SessionMatch match = c.session(call.envelope);
            if (!match.customer) return refusal(match.error);
            const auto most = maxQuantity(c, call, bond);
            return Reply::ok({textRow({{"maxstkqty", std::to_string(most.value_or(0))}})});
        });
    });
    wrap(server, "6", [counter](const Call& call, const DemoBond& bond, const Handler&) {
        return counter->with([&](Counter& c) { return submit(c, call, bond); });
    });
}

} // namespace firmsim::counter
