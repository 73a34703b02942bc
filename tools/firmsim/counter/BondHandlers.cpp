// 500/203: the repos not yet expired that were made in a date range;
// 500/208: the bond pledge store; 500/207: the standard bonds the pledges
// give, per shareholder account.
#include "firmsim/Server.h"
#include "firmsim/counter/BondBook.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"

namespace firmsim::counter {

namespace {

std::string value(const Call& call, const char* name) {
    return call.envelope.value(name).value_or("");
}

// Rows carry no column names, so the values in each set.row call must follow this order: position,
// name, code, the caller's fields, account.
RecordSet bondSet(const std::vector<std::pair<const char*, const char*>>& fields) {
    RecordSet set;
    set.column("poststr", FieldType::Unicode, "定位串")
        .column("stkname", FieldType::Unicode, "证券名称")
        .column("stkcode", FieldType::Unicode, "证券代码");
    for (const auto& [name, description] : fields) set.column(name, FieldType::Unicode, description);
    set.column("secuid", FieldType::Unicode, "股东代码");
    return set;
}

Reply openRepos(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    RecordSet set = bondSet({{"bstype", "业务类别"}, {"orderdate", "委托日期"}, {"enddate", "到期日期"},
                             {"matchqty", "成交数量"}, {"matchprice", "成交价格"}, {"matchamt", "成交金额"}});
    // Dates are yyyyMMdd texts, so text order is calendar order. Without begindate there is no
    // lower limit; without enddate no row passes, since a date sorts after empty text.
    const std::string from = value(call, "begindate"), to = value(call, "enddate"), today = demoDate();
    std::int64_t row = 0;
    // The book makes an empty entry for a customer it does not hold yet, who then gets the columns
    // and no rows.
    for (const auto& repo : BondBook::of(counter).of(*match.customer).repos) {
        // A repo that ends today is still listed; one that ended yesterday is not. Both ends of
        // the requested range count as inside.
        if (repo.enddate < today || repo.orderdate < from || repo.orderdate > to) continue;
        // Only rows that are written raise the number, so it runs from 1 without gaps. The rate is
        // in thousandths, hence three decimals: 1850 means 1.850 per cent.
        set.row({std::to_string(++row), repo.stkname, repo.stkcode,
                 std::string(repo.financing ? "融资回购" : "融券回购"), repo.orderdate, repo.enddate,
                 std::to_string(repo.quantity), formatMoney(repo.rate, 3), formatMoney(repo.amount, 2), repo.secuid});
    }
    return Reply::ok({set});
}

Reply pledgeStore(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    RecordSet set = bondSet({{"stkbal", "质押数量"}, {"stdqty", "折算数量"}});
    std::int64_t row = 0;
    for (const auto& [key, quantity] : BondBook::of(counter).of(*match.customer).pledged) {
        const DemoBond* bond = findBond(key.second);
        // The null test has to precede the lines below, which read the bond's ratio, name and
        // code.
        if (!bond || quantity <= 0) continue;
        // The cast drops fractions, and a double product can land just under a whole number: 100
        // at a ratio of 0.29 gives 28.999999999999996, which the added 1e-9 turns into 29 instead
        // of 28.
        const auto standard = std::int64_t(double(quantity) * bond->standardRatio + 1e-9);
        set.row({std::to_string(++row), bond->security.name, bond->security.code, std::to_string(quantity),
                 std::to_string(standard), key.first});
    }
    return Reply::ok({set});
}

Reply standardBonds(Counter& counter, const Call& call) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    RecordSet set = bondSet({{"stdbal", "标准券余额"}, {"stdavl", "标准券可用"}, {"stdused", "已用标准券"}});
    const CustomerBonds& bonds = BondBook::of(counter).of(*match.customer);
    std::int64_t row = 0;
    for (const auto& account : match.customer->accounts) {
        const std::int64_t balance = bonds.standardBalance(account.secuid), used = bonds.standardUsed(account.secuid);
        // An account with standard bonds in use is listed even when its balance is zero.
        if (balance == 0 && used == 0) continue;
        const bool shanghai = account.market == kMarketShanghaiA;
        set.row({std::to_string(++row), std::string(shanghai ? "上海标准券" : "深圳标准券"),
                 std::string(shanghai ? "888880" : "131990"), std::to_string(balance),
                 std::to_string(bonds.standardAvailable(account.secuid)), std::to_string(used), account.secuid});
    }
    return Reply::ok({set});
}

} // namespace

// The lambdas copy the shared pointer, which keeps the counter alive as long as the handlers are.
void installBondHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    server.handlers().set("500", "203", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return openRepos(c, call); });
    });
    server.handlers().set("500", "208", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return pledgeStore(c, call); });
    });
    server.handlers().set("500", "207", [counter](const Call& call) {
        return counter->with([&](Counter& c) { return standardBonds(c, call); });
    });
}

} // namespace firmsim::counter
