// The demo market's handlers: quotes (function 31000) and news (504), made
// up from the demo securities and their price curves.
#include "firmsim/DemoData.h"
#include "firmsim/charts/DemoCharts.h"
#include "firmsim/charts/DemoQuotes.h"
#include "firmsim/news/DemoNews.h"
#include "firmsim/Server.h"
#include "firmsim/ServerSetup.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cmath>
#include <ctime>
#include <map>

namespace firmsim {

namespace {

using demo::decimalsOf;
using demo::findByWireCode;
using demo::split;
using demo::fieldValue;
using demo::minuteSet;
using demo::mineSet;
using demo::Quote;
using demo::quoteAt;
using demo::quoteRow;
using demo::Security;

// The leading decimal number of a request value, held to the int range (a
// request may carry any number, such as an offset near the largest int).
int toInt(const std::string& s, int fallback = 0) {
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (end == s.c_str()) return fallback;
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Rows [offset, offset + count) of a list of `size`, worked out in 64 bits so
// that no offset or count the client sends can overflow.
struct Page {
    std::size_t begin = 0, end = 0;
};

Page pageOf(std::size_t size, int offset, int count) {
    const std::int64_t first = std::clamp<std::int64_t>(offset, 0, static_cast<std::int64_t>(size));
    const std::int64_t last =
        std::clamp<std::int64_t>(first + std::max(count, 0), first, static_cast<std::int64_t>(size));
    return {static_cast<std::size_t>(first), static_cast<std::size_t>(last)};
}

std::string wireCode(const Security& s) {
    return (s.market == 99 ? "BK" : "") + s.code + "." + std::to_string(s.market);
}

double sortValue(const demo::FieldDef& f, const Security& s, const Quote& q) {
    const Cell c = fieldValue(f, s, q);
    if (auto* i = std::get_if<std::int64_t>(&c))
        return f.type == FieldType::Packed ? double(*i / 4) : double(*i);
    return 0;
}

Reply unknownStock(const std::string& code) {
    return Reply::ok({RecordSet::error("没有找到证券 " + code)});
}

Reply quoteList(const Call& call) {
    const auto& env = call.envelope;
    std::vector<const Security*> rows;
    if (auto codes = env.value("code"); codes && !codes->empty()) {
        for (const auto& piece : split(*codes, '|'))
            if (auto s = findByWireCode(piece)) rows.push_back(s);
    } else {
        const std::string cls = env.value("class").value_or("00000");
        const std::string market = env.value("market").value_or("");
        for (const auto& s : demo::securities()) {
            bool take;
            if (cls == "00001")
                take = s.classId == 2; // the indices
            else if (cls == "00099" || market == "99")
                take = s.market == 99;
            else if (cls == "00005")
                take = s.classId == demo::kFundClassId;
            else if (cls == "00000")
                take = s.classId == 0;
            else
                take = s.classId == 0 && (std::int64_t{std::stoi(s.code)} + toInt(cls)) % 3 == 0; // a sector's members
            if (take) rows.push_back(&s);
        }
    }
    std::vector<const demo::FieldDef*> fields;
    for (const auto& id : split(env.value("field").value_or("1|2|3|4|5|6|7|8"), '|'))
        for (const auto& f : demo::fieldDefs())
            if (f.id == toInt(id)) fields.push_back(&f);
    const int minute = demo::sessionMinute();
    const int sort = toInt(env.value("type").value_or("0"));
    const bool ascending = env.value("direct").value_or("0") == "1";
    const demo::FieldDef* sortField = nullptr;
    for (const auto& f : demo::fieldDefs())
        if (f.id == sort) sortField = &f;
    if (sortField && !env.value("code")) {
        std::stable_sort(rows.begin(), rows.end(), [&](const Security* a, const Security* b) {
            const double x = sortValue(*sortField, *a, quoteAt(*a, minute));
            const double y = sortValue(*sortField, *b, quoteAt(*b, minute));
            return ascending ? x < y : x > y;
        });
    }
    const Page page = pageOf(rows.size(), toInt(env.value("offset").value_or("0")),
                             std::clamp(toInt(env.value("count").value_or("15"), 15), 0, 200));
    RecordSet set("hq.list");
    for (const auto* f : fields)
        set.column(f->name, f->type, f->desc);
    for (std::size_t i = page.begin; i < page.end; ++i) {
        const Quote q = quoteAt(*rows[i], minute);
        std::vector<Cell> row;
        for (const auto* f : fields)
            row.push_back(fieldValue(*f, *rows[i], q));
        set.row(std::move(row));
    }
    return Reply::ok({set});
}

Reply withStock(const Call& call, const std::function<Reply(const Security&)>& fn) {
    const std::string code = call.envelope.value("code").value_or("");
    const Security* s = findByWireCode(code);
    return s ? fn(*s) : unknownStock(code);
}

Reply ticks(const Call& call) {
    return withStock(call, [&](const Security& s) {
        const int d = decimalsOf(s);
        RecordSet head("hq.cjmx");
        head.column("zrsp", FieldType::Packed).row({packDecimal(s.prevClose, d)});
        RecordSet list("hq.cjmx");
        list.column("fbtm", FieldType::Int32)
            .column("zjcj", FieldType::Packed)
            .column("cjsl", FieldType::Int64);
        list.column("direct", FieldType::Int32).column("tcount", FieldType::Int32);
        const int count = std::clamp(toInt(call.envelope.value("count").value_or("20"), 20), 0, 200);
        const int offset = std::max(0, toInt(call.envelope.value("offset").value_or("0")));
        for (int m = demo::sessionMinute() - offset, k = 0; m >= 0 && k < count; --m, ++k)
            list.row({std::int64_t{demo::minuteTime(m)}, packDecimal(demo::priceAt(s, m), d),
                      std::int64_t{100 * (1 + (m * 7) % 50)}, std::int64_t{m % 3 == 0 ? 1 : 2},
                      std::int64_t{1 + m % 9}});
        return Reply::ok({head, list});
    });
}

RecordSet oneText(const std::string& name, const std::string& value, const std::string& info = {}) {
    RecordSet set(info);
    set.column(name, FieldType::Unicode).row({value});
    return set;
}

} // namespace

void installDemoHandlers(Server& server) {
    auto& t = server.handlers();
    t.set("31000", "2", quoteList);
    t.set("31000", "39", ticks);
    t.set("31000", "100", [](const Call& call) {
        return withStock(call, [](const Security& s) {
            RecordSet head("hq.zx");
            head.column("code", FieldType::Text).column("name", FieldType::Unicode);
            head.column("zrsp", FieldType::Packed).column("precision", FieldType::Int32);
            head.row(
                {wireCode(s), s.name, packDecimal(s.prevClose, decimalsOf(s)), std::int64_t{decimalsOf(s)}});
            return Reply::ok({head, minuteSet(s, demo::sessionMinute())});
        });
    });
    for (const char* sfunc : {"40", "30"})
        t.set("31000", sfunc, [](const Call& call) {
            return withStock(call, [](const Security& s) {
                return Reply::ok({quoteRow(s, demo::sessionMinute(), "hq.zx")});
            });
        });

    // Research reports are read with function 26; the news columns, their
    // articles, favourites and ratings are the news service's.
    t.set("504", "26", [](const Call& call) {
        RecordSet set("get news content");
        set.column("ptitle", FieldType::Unicode).column("psummurize", FieldType::Unicode);
        for (const char* c : {"vgood", "good", "yiban", "nogood", "isSc"})
            set.column(c, FieldType::Int32);
        set.row({"演示资讯 " + call.envelope.value("newsid").value_or(""),
                 std::string("这是一篇由模拟服务器生成的演示文章。\n市场数据均为虚构。"), std::int64_t{12},
                 std::int64_t{30}, std::int64_t{8}, std::int64_t{2}, std::int64_t{0}});
        return Reply::ok({set});
    });
    installNewsHandlers(server);
    t.set("504", "10", [](const Call& call) {
        const Security* s = demo::find(call.envelope.value("stkcode").value_or(""),
                                       toInt(call.envelope.value("market").value_or("0")));
        return s ? Reply::ok({mineSet(*s)}) : Reply::ok({mineSet(demo::securities()[4])});
    });
    t.set("504", "11", [](const Call&) {
        return Reply::ok({oneText("content", "信息地雷：演示公告全文。本公告内容为模拟数据。")});
    });
    t.set("504", "20", [](const Call& call) {
        const std::string code = call.envelope.value("stkcode").value_or("");
        return Reply::ok(
            {oneText("content", "【" + call.envelope.value("lmdm").value_or("") + "】证券 " + code +
                                    "\n成立时间：2001年\n主营业务：演示业务\n注册资本：10亿元（虚构）")});
    });
    t.set("504", "52", [](const Call&) {
        RecordSet set("get GongSiYanJiuSuLan");
        set.column("title", FieldType::Unicode)
            .column("pid", FieldType::Int32)
            .column("pdate", FieldType::Text);
        set.column("psource", FieldType::Unicode).column("typj", FieldType::Unicode);
        set.row({std::string("演示研究报告：稳健增长"), std::int64_t{501}, std::string("2026-12-10"),
                 std::string("演示证券研究所"), std::string("增持")});
        set.row({std::string("演示研究报告：估值合理"), std::int64_t{502}, std::string("2026-12-08"),
                 std::string("演示证券研究所"), std::string("中性")});
        return Reply::ok({set});
    });
    t.set("504", "36", [](const Call&) {
        RecordSet set;
        set.column("F_SNAME", FieldType::Unicode);
        for (const char* n : {"演示基金管理公司", "示例资产管理公司", "模拟基金公司"})
            set.row({std::string(n)});
        return Reply::ok({set});
    });
    t.set("504", "37", [](const Call&) {
        RecordSet set("hq.list");
        for (int id : {1, 2, 3, 4, 5}) {
            const auto& f = demo::fieldDefs()[static_cast<std::size_t>(id - 1)];
            set.column(f.name, f.type, f.desc);
        }
        for (const auto& s : demo::securities()) {
            if (s.classId != demo::kFundClassId) continue;
            const Quote q = quoteAt(s, demo::sessionMinute());
            std::vector<Cell> row;
            for (int id : {1, 2, 3, 4, 5})
                row.push_back(fieldValue(demo::fieldDefs()[static_cast<std::size_t>(id - 1)], s, q));
            set.row(std::move(row));
        }
        return Reply::ok({set});
    });
    // Any other news function of a stock: a short list of titles.
    t.set("504", "*", [](const Call&) {
        RecordSet set("get stock news");
        set.column("ptitle", FieldType::Unicode).column("pid", FieldType::Text);
        set.row({std::string("演示个股新闻一"), std::string("3001")});
        set.row({std::string("演示个股新闻二"), std::string("3002")});
        return Reply::ok({set});
    });
    installChartHandlers(server);
}

} // namespace firmsim
