// The stock page's sub-pages on the demo market. The deal ticks of a
// demo stock (31000/39): the stock's quote, its ticks from the newest back
// and the quote again as the bid and ask levels. A tick is one minute's
// trading: its last price on the price path, the minute's volume (the one
// the intraday chart draws and the quote's day total adds up) and its side
// (the quote's 外盘 and 内盘 add up the two sides).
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
                  demo::minuteVolume(*s, m), std::int64_t{demo::minuteSide(*s, m)}, std::int64_t{1 + m % 9}});
    return Reply::ok({demo::quoteRow(*s, now, "hq.zx"), list, demo::quoteRow(*s, now, "hq.wd")});
}

// Research reports on a stock (504/52): five reports with their ratings.
Reply research(const Call& call) {
    const std::string code = call.envelope.value("stockcode").value_or("");
    std::string name = "该股";
    for (const auto& s : demo::securities())
        if (s.code == code) name = s.name;
    RecordSet set("get GongSiYanJiuSuLan");
    set.column("title", FieldType::Unicode).column("pid", FieldType::Int32).column("pdate", FieldType::Text);
    set.column("psource", FieldType::Unicode).column("typj", FieldType::Unicode);
    struct Report {
        const char* title;
        const char* date;
        const char* source;
        const char* level;
    } reports[] = {
        {"三季报点评：主业稳健增长，毛利率持续改善", "2026-12-10", "演示研究所", "买入"},
        {"深度报告：产能释放在即，中长期成长空间打开", "2026-12-08", "示例证券", "增持"},
        {"调研纪要：订单饱满，新产品进入放量期", "2026-12-03", "模拟证券", "推荐"},
        {"行业比较：估值处于历史高位，短期注意回调风险", "2026-11-27", "样本证券", "卖出"},
        {"事件点评：资产重组落地，关注整合进度", "2026-11-20", "演示研究所", "中性"},
    };
    std::int64_t id = 501;
    for (const auto& r : reports)
        set.row({name + std::string("：") + r.title, id++, std::string(r.date), std::string(r.source),
                 std::string(r.level)});
    return Reply::ok({set});
}

} // namespace

void installStockPageHandlers(Server& server) {
    server.handlers().set("31000", "39", ticks);
    server.handlers().set("504", "20", stockpages::companyData);
    server.handlers().set("504", "52", research);
    server.handlers().set("31000", "10", stockpages::search);
    server.handlers().set("504", "82", stockpages::diagnosisScores);
    server.handlers().set("504", "83", stockpages::diagnosisDetail);
    stockpages::installSimpleGridPages(server);
}

} // namespace firmsim
