// 500/203: the repos not yet expired in a date range; 500/208: the bond
// pledge store; 500/207: the standard bonds. The demo customers hold no
// bonds, so the lists come back with their columns and no rows.
#include "firmsim/Server.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"

namespace firmsim::counter {

namespace {

Reply bondList(Counter& counter, const Call& call, const std::vector<std::pair<const char*, const char*>>& fields) {
    SessionMatch match = counter.session(call.envelope);
    if (!match.customer) return refusal(match.error);
    RecordSet set;
    set.column("poststr", FieldType::Unicode, "定位串")
        .column("stkname", FieldType::Unicode, "证券名称")
        .column("stkcode", FieldType::Unicode, "证券代码");
    for (const auto& [name, description] : fields) set.column(name, FieldType::Unicode, description);
    set.column("secuid", FieldType::Unicode, "股东代码");
    return Reply::ok({set});
}

} // namespace

void installBondHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    server.handlers().set("500", "203", [counter](const Call& call) {
        return counter->with([&](Counter& c) {
            return bondList(c, call, {{"orderdate", "委托日期"}, {"enddate", "到期日期"}, {"matchqty", "成交数量"},
                                      {"matchprice", "成交价格"}, {"matchamt", "成交金额"}});
        });
    });
    server.handlers().set("500", "208", [counter](const Call& call) {
        return counter->with([&](Counter& c) {
            return bondList(c, call, {{"stkbal", "质押数量"}, {"stdqty", "折算数量"}});
        });
    });
    server.handlers().set("500", "207", [counter](const Call& call) {
        return counter->with([&](Counter& c) {
            return bondList(c, call, {{"stdbal", "标准券余额"}, {"stdavl", "标准券可用"}, {"stdused", "已用标准券"}});
        });
    });
}

} // namespace firmsim::counter
