// 501/44: the branch-office list, rows of one area together.
#include "firmsim/Server.h"
#include "firmsim/counter/CounterHandlers.h"

namespace firmsim::counter {

void installBranchHandlers(Server& server, const std::shared_ptr<Counter>& counter) {
    // The call is ignored: no session is looked up, so the list is answered without a login.
    server.handlers().set("501", "44", [counter](const Call&) {
        RecordSet set;
        set.column("eb_area_id", FieldType::Int32)
            .column("area_name", FieldType::Unicode)
            .column("org_code", FieldType::Int32)
            .column("prefix_code", FieldType::Int32)
            .column("org_name", FieldType::Unicode);
        counter->with([&](Counter& c) {
            // Rows keep the order of c.branches(). Nothing is sorted here, so an area's rows stay
            // together only if that list holds them together. Values go in by position, matching
            // the columns above.
            for (const auto& b : c.branches())
                set.row({std::int64_t(b.areaId), b.areaName, std::int64_t(b.orgCode), std::int64_t(b.prefixCode),
                         b.orgName});
        });
        return Reply::ok({set});
    });
}

} // namespace firmsim::counter
