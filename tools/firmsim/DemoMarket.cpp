// The demo market's handlers: quotes (function 31000) and news (504), made
// up from the demo securities and their price curves. The deal ticks, the
// company data, research, search and diagnosis are the stock page's
// (stockpages/), the charts' sets are in charts/.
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
    // end shows whether any digit was read: "12abc" gives 12, while "" and "abc" give the
    // fallback. strtoll stops at its own limits on overflow and the clamp then narrows to int, so
    // 9999999999 becomes 2147483647.
    char* end = nullptr;
    const long long v = std::strtoll(s.c_str(), &end, 10);
    if (end == s.c_str()) return fallback;
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// Rows [offset, offset + count) of a list of `size`, worked out in 64 bits so
// that no offset or count the client sends can overflow.
struct Page {
    // end is exclusive, and begin <= end <= size holds, so the rows can be indexed without another
    // check.
    std::size_t begin = 0, end = 0;
};

// With 30 rows, offset 20 and count 15 the page is rows 20 to 29. A negative offset starts at 0;
// an offset past the end or a negative count gives an empty page.
Page pageOf(std::size_t size, int offset, int count) {
    const std::int64_t first = std::clamp<std::int64_t>(offset, 0, static_cast<std::int64_t>(size));
    const std::int64_t last =
        std::clamp<std::int64_t>(first + std::max(count, 0), first, static_cast<std::int64_t>(size));
    return {static_cast<std::size_t>(first), static_cast<std::size_t>(last)};
}

// A packed cell is divided by 4 first, so 4001 and 4003 both count as 1000 and rank as equal. A
// text cell counts as 0, which makes all rows equal and leaves the table order.
double sortValue(const demo::FieldDef& f, const Security& s, const Quote& q) {
    const Cell c = fieldValue(f, s, q);
    if (auto* i = std::get_if<std::int64_t>(&c))
        return f.type == FieldType::Packed ? double(*i / 4) : double(*i);
    return 0;
}

// The failure travels as an error record set inside an ordinary ok reply.
Reply unknownStock(const std::string& code) {
    return Reply::ok({RecordSet::error("没有找到证券 " + code)});
}

// Picks the rows by code list or by class, sorts them, cuts out one page and only then builds the
// cells. Row and field pointers lead into the static demo tables, so nothing is copied until the
// answer is filled.
Reply quoteList(const Call& call) {
    const auto& env = call.envelope;
    std::vector<const Security*> rows;
    if (auto codes = env.value("code"); codes && !codes->empty()) {
        // Rows follow the order of the request. Unknown codes are dropped silently, and a repeated
        // code gives a repeated row.
        for (const auto& piece : split(*codes, '|'))
            if (auto s = findByWireCode(piece)) rows.push_back(s);
    } else {
        const std::string cls = env.value("class").value_or("00000");
        const std::string market = env.value("market").value_or("");
        for (const auto& s : demo::securities()) {
            bool take;
            // The first match wins. Any other class stands for a sector and takes about a third of
            // the companies: for class 0001, code 002111 gives 2112, divisible by 3, so it is in,
            // while 600100 gives 600101 and is out. The sum is made in 64 bits because the class
            // number may be near the int limit. stoi needs company codes to be all digits.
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
    // Going through the ids first keeps the requested column order. An id that is not in the table
    // adds no column.
    for (const auto& id : split(env.value("field").value_or("1|2|3|4|5|6|7|8"), '|'))
        for (const auto& f : demo::fieldDefs())
            if (f.id == toInt(id)) fields.push_back(&f);
    // Read once, so that the sort and the rows shown use the same minute even if the clock moves
    // on meanwhile.
    const int minute = demo::sessionMinute();
    const int sort = toInt(env.value("type").value_or("0"));
    const bool ascending = env.value("direct").value_or("0") == "1";
    const demo::FieldDef* sortField = nullptr;
    for (const auto& f : demo::fieldDefs())
        if (f.id == sort) sortField = &f;
    // A request carrying a code pair keeps its row order, whatever sort type it names.
    if (sortField && !env.value("code")) {
        // Rows of equal value keep their table order. Both directions need a strict comparison,
        // because std::stable_sort requires that equal rows compare false either way.
        std::stable_sort(rows.begin(), rows.end(), [&](const Security* a, const Security* b) {
            const double x = sortValue(*sortField, *a, quoteAt(*a, minute));
            const double y = sortValue(*sortField, *b, quoteAt(*b, minute));
            return ascending ? x < y : x > y;
        });
    }
    // The page applies to code lists too: without a count only the first 15 rows are sent, and no
    // request gets more than 200.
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

// Looks up the stock for a handler, so fn runs only with one that exists. A missing or unknown
// code gives the error reply instead, and fn is not called.
Reply withStock(const Call& call, const std::function<Reply(const Security&)>& fn) {
    const std::string code = call.envelope.value("code").value_or("");
    const Security* s = findByWireCode(code);
    return s ? fn(*s) : unknownStock(code);
}

RecordSet oneText(const std::string& name, const std::string& value, const std::string& info = {}) {
    RecordSet set(info);
    set.column(name, FieldType::Unicode).row({value});
    return set;
}

} // namespace

// Fills the server's own handler table, keyed by main and sub function, and lets the news and
// chart parts add theirs. The handlers keep no state: each works from its call, the static demo
// data and the session clock.
void installDemoHandlers(Server& server) {
    auto& t = server.handlers();
    t.set("31000", "2", quoteList);
    // The mini intraday chart of a list row: set 0 names the stock (code and
    // market apart, as every quote row does) with the previous close, the
    // day's range and the precision; set 1 the minutes.
    t.set("31000", "100", [](const Call& call) {
        return withStock(call, [](const Security& s) {
            const int d = decimalsOf(s);
            const Quote q = quoteAt(s, demo::sessionMinute());
            RecordSet head("hq.zx");
            head.column("code", FieldType::Text).column("name", FieldType::Unicode);
            head.column("exchid", FieldType::Int32).column("zrsp", FieldType::Packed);
            head.column("zgcj", FieldType::Packed).column("zdcj", FieldType::Packed);
            head.column("precision", FieldType::Int32);
            // Puts back the BK prefix that findByWireCode strips, so the client can send the code
            // back as it got it. The three prices are packed with the same precision d that the
            // last cell reports.
            head.row({(s.market == 99 ? "BK" : "") + s.code, s.name, std::int64_t{s.market},
                      packDecimal(s.prevClose, d), packDecimal(q.high, d), packDecimal(q.low, d),
                      std::int64_t{d}});
            return Reply::ok({head, minuteSet(s, demo::sessionMinute())});
        });
    });
    // Both function numbers get the same full quote row.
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
        // The seven cells must follow the column order: title, text, the four rating counts, then
        // isSc. Only the title depends on the request, through its newsid.
        set.row({"演示资讯 " + call.envelope.value("newsid").value_or(""),
                 std::string("这是一篇由模拟服务器生成的演示文章。\n市场数据均为虚构。"), std::int64_t{12},
                 std::int64_t{30}, std::int64_t{8}, std::int64_t{2}, std::int64_t{0}});
        return Reply::ok({set});
    });
    installNewsHandlers(server);
    t.set("504", "10", [](const Call& call) {
        // Code and market arrive apart here, so the plain lookup is used and not the wire code. A
        // missing market counts as 0 and matches nothing.
        const Security* s = demo::find(call.envelope.value("stkcode").value_or(""),
                                       toInt(call.envelope.value("market").value_or("0")));
        // An unknown stock gets the entries of the first company, which sits behind the four
        // indices in the table, and not an error.
        return s ? Reply::ok({mineSet(*s)}) : Reply::ok({mineSet(demo::securities()[4])});
    });
    t.set("504", "11", [](const Call&) {
        return Reply::ok({oneText("content", "信息地雷：演示公告全文。本公告内容为模拟数据。")});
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
        // Reads fields 1 to 5 by position, which works because the field table is in id order. The
        // loop over the funds below must use the same ids, or cells and columns would part.
        for (int id : {1, 2, 3, 4, 5}) {
            const auto& f = demo::fieldDefs()[static_cast<std::size_t>(id - 1)];
            set.column(f.name, f.type, f.desc);
        }
        for (const auto& s : demo::securities()) {
            // The funds come in table order; this list reads neither sort nor page values.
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
