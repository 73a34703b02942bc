// The stock page's sub-pages on the demo market. The deal ticks of a
// demo stock (31000/39): the stock's quote, its ticks
// from the newest back (one a minute, on the price path) and the quote
// again as the bid and ask levels.
#include "firmsim/Server.h"
#include "firmsim/ServerSetup.h"
#include "firmsim/charts/DemoPricePath.h"
#include "firmsim/charts/DemoQuotes.h"
#include "firmsim/stockpages/StockPageData.h"

#include <algorithm>

namespace firmsim {

namespace {

Reply ticks(const Call& call) {
    const std::string code = call.envelope.value("code").value_or("");
    const demo::Security* s = stockpages::byWireCode(code);
    if (!s) return Reply::ok({RecordSet::error("没有找到证券 " + code)});
    const int d = demo::decimalsOf(*s);
    const int now = demo::sessionMinute();
    RecordSet list("hq.cjmx");
    list.column("fbtm", FieldType::Int32).column("zjcj", FieldType::Packed).column("cjsl", FieldType::Int64);
    list.column("direct", FieldType::Int32).column("tcount", FieldType::Int32);
    const int count = std::clamp(stockpages::toInt(call.envelope.value("count").value_or("20"), 20), 0, 200);
    const int offset = std::max(0, stockpages::toInt(call.envelope.value("offset").value_or("0")));
    for (int m = now - offset, k = 0; m >= 0 && k < count; --m, ++k)
        list.row({std::int64_t{demo::minuteTime(m)}, packDecimal(demo::priceAt(*s, m), d),
                  stockpages::tickVolume(m), std::int64_t{m % 3 == 0 ? 1 : 2}, std::int64_t{1 + m % 9}});
    return Reply::ok({demo::quoteRow(*s, now, "hq.zx"), list, demo::quoteRow(*s, now, "hq.wd")});
}

} // namespace

void installStockPageHandlers(Server& server) {
    server.handlers().set("31000", "39", ticks);
    server.handlers().set("504", "20", stockpages::companyData);
}

} // namespace firmsim
