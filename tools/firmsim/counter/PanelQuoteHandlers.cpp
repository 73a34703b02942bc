// 31000/30: the quote of one security for the order forms' bid and ask
// panel, from the demo market's book (the levels the stock page shows);
// sent in clear, without the trade session.
#include "firmsim/Server.h"
#include "firmsim/counter/CounterHandlers.h"
#include "firmsim/counter/CounterReplies.h"
#include "firmsim/counter/StockLevels.h"
#include "firmsim/counter/StockOrders.h"

namespace firmsim::counter {

// The counter parameter is unnamed because the quote is built from the market functions alone; the
// handler does not go through counter->with as the others do.
void installPanelQuoteHandlers(Server& server, const std::shared_ptr<Counter>&) {
    server.handlers().set("31000", "30", [](const Call& call) {
        const demo::Security* security = findSecurity(call.envelope.value("code").value_or(""));
        if (!security) return refusal("证券代码不存在");
        // The same number of decimals is sent as "precision" and used for the prices formatted
        // here, so the two agree.
        const int decimals = priceDecimals(*security);
        const Money price = marketPrice(*security);
        const Money prev = previousClose(*security);
        const Money change = price - prev;
        RecordSet set;
        std::vector<Cell> row;
        set.column("classid", FieldType::Int32, "类别")
            .column("precision", FieldType::Int32, "精度")
            .column("zrsp", FieldType::Unicode, "昨收")
            .column("zdbz", FieldType::Int32, "涨跌标志")
            .column("price", FieldType::Unicode, "最新")
            .column("zdf", FieldType::Unicode, "涨跌")
            .column("zt", FieldType::Unicode, "涨停")
            .column("dt", FieldType::Unicode, "跌停");
        // The cells follow the column order above. With a previous close of 10.00 and a price of
        // 9.80 the change is -0.20 and the flag -1; an unchanged price gives 0.
        row = {std::int64_t(security->classId), std::int64_t(decimals), formatMoney(prev, decimals),
               std::int64_t(change > 0 ? 1 : change < 0 ? -1 : 0), formatMoney(price, decimals),
               formatMoney(change, decimals), formatMoney(limitUp(*security), decimals),
               formatMoney(limitDown(*security), decimals)};
        // Receives both the set and the row, after the fixed columns and cells are in place. It
        // has to run before the row is moved into the set.
        addLevels(set, row, *security);
        set.row(std::move(row));
        return Reply::ok({set});
    });
}

} // namespace firmsim::counter
