// The demo market's handlers: quotes (function 31000) and news (504), made
// up from the demo securities and their price curves.
#include "firmsim/DemoData.h"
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

std::vector<std::string> split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos <= s.size()) {
        auto at = s.find(sep, pos);
        if (at == std::string::npos) at = s.size();
        out.push_back(s.substr(pos, at - pos));
        pos = at + 1;
    }
    return out;
}

// "600000.2" or "BK0001.99".
const Security* byWireCode(const std::string& text) {
    auto dot = text.rfind('.');
    if (dot == std::string::npos) return nullptr;
    std::string code = text.substr(0, dot);
    const int market = toInt(text.substr(dot + 1));
    if (market == 99 && code.rfind("BK", 0) == 0) code = code.substr(2);
    return demo::find(code, market);
}

std::string wireCode(const Security& s) {
    return (s.market == 99 ? "BK" : "") + s.code + "." + std::to_string(s.market);
}

int decimalsOf(const Security& s) {
    return s.classId == 5 ? 3 : 2;
}

// Today's numbers of a security at a session minute.
struct Quote {
    double last, open, high, low, prev, avg;
    std::int64_t volume, amount;
};

Quote quoteAt(const Security& s, int minute) {
    Quote q{};
    q.prev = s.prevClose;
    q.open = demo::priceAt(s, 0);
    q.high = q.low = q.open;
    double sum = 0;
    for (int m = 0; m <= minute; ++m) {
        const double p = demo::priceAt(s, m);
        q.high = std::max(q.high, p);
        q.low = std::min(q.low, p);
        sum += p;
        q.volume += s.baseVolume / 240 * (1 + m % 7);
    }
    q.last = demo::priceAt(s, minute);
    q.avg = sum / (minute + 1);
    q.amount = static_cast<std::int64_t>(static_cast<double>(q.volume) * q.avg);
    return q;
}

Cell fieldValue(const demo::FieldDef& f, const Security& s, const Quote& q) {
    const int d = decimalsOf(s);
    if (f.name == "code") return s.code;
    if (f.name == "name") return s.name;
    if (f.name == "zjcj") return packDecimal(q.last, d);
    if (f.name == "zhd") return packDecimal(q.last - q.prev, d);
    if (f.name == "zdf") return packDecimal((q.last - q.prev) / q.prev * 100, 2);
    if (f.name == "cjsl") return q.volume;
    if (f.name == "cjje") return q.amount;
    if (f.name == "zrsp") return packDecimal(q.prev, d);
    if (f.name == "jrkp") return packDecimal(q.open, d);
    if (f.name == "zgcj") return packDecimal(q.high, d);
    if (f.name == "zdcj") return packDecimal(q.low, d);
    if (f.name == "hsl") return packDecimal(static_cast<double>(q.volume) / 1e7, 2);
    if (f.name == "syl") return packDecimal(8 + std::fmod(s.prevClose * 3.1, 40), 2);
    if (f.name == "zhf") return packDecimal((q.high - q.low) / q.prev * 100, 2);
    if (f.name == "lb") return packDecimal(0.6 + std::fmod(s.phase, 1.2), 2);
    if (f.name == "exchid") return std::int64_t{s.market};
    if (f.name == "classid") return std::int64_t{s.classId};
    return std::int64_t{0};
}

double sortValue(const demo::FieldDef& f, const Security& s, const Quote& q) {
    const Cell c = fieldValue(f, s, q);
    if (auto* i = std::get_if<std::int64_t>(&c))
        return f.type == FieldType::Packed ? double(*i / 4) : double(*i);
    return 0;
}

// The quote row the detail pages read: every field, the five levels and the
// precision.
RecordSet quoteRow(const Security& s, int minute, const std::string& info) {
    const Quote q = quoteAt(s, minute);
    const int d = decimalsOf(s);
    RecordSet set(info);
    std::vector<Cell> row;
    for (const auto& f : demo::fieldDefs()) {
        set.column(f.name, f.type, f.desc);
        row.push_back(fieldValue(f, s, q));
    }
    const double tick = d == 3 ? 0.001 : 0.01;
    for (int i = 1; i <= 5; ++i) {
        set.column("sj" + std::to_string(i), FieldType::Packed, "卖" + std::to_string(i));
        row.push_back(packDecimal(q.last + tick * i, d));
        set.column("sl" + std::to_string(i), FieldType::Int64);
        row.push_back(std::int64_t{(1000 + 37 * i * (minute + 3)) % 9000 + 100});
        set.column("bj" + std::to_string(i), FieldType::Packed, "买" + std::to_string(i));
        row.push_back(packDecimal(q.last - tick * (i - 1), d));
        set.column("bl" + std::to_string(i), FieldType::Int64);
        row.push_back(std::int64_t{(1300 + 53 * i * (minute + 5)) % 9000 + 100});
    }
    const double limit = s.classId == 1 || s.market == 99 ? 0 : 0.1;
    set.column("zt", FieldType::Packed, "涨停").column("dt", FieldType::Packed, "跌停");
    row.push_back(packDecimal(q.prev * (1 + limit), d));
    row.push_back(packDecimal(q.prev * (1 - limit), d));
    set.column("cjjj", FieldType::Packed, "均价").column("wp", FieldType::Int64, "外盘");
    row.push_back(packDecimal(q.avg, d));
    row.push_back(q.volume / 2 + 1000);
    set.column("np", FieldType::Int64, "内盘").column("wb", FieldType::Packed, "委比");
    row.push_back(q.volume / 2 - 1000);
    row.push_back(packDecimal(std::sin(minute + s.phase) * 30, 2));
    set.column("lastupd", FieldType::Int32).column("precision", FieldType::Int32);
    row.push_back(std::int64_t{demo::minuteTime(minute) * 100});
    row.push_back(std::int64_t{d});
    set.column("market", FieldType::Int32);
    row.push_back(std::int64_t{s.market});
    set.row(std::move(row));
    return set;
}

RecordSet minuteSet(const Security& s, int upTo) {
    const int d = decimalsOf(s);
    RecordSet set("hq.fs");
    set.column("hqtm", FieldType::Int32).column("zjcj", FieldType::Packed).column("cjsl", FieldType::Int64);
    set.column("cjjj", FieldType::Packed);
    double sum = 0;
    for (int m = 0; m <= upTo; ++m) {
        const double p = demo::priceAt(s, m);
        sum += p;
        set.row({std::int64_t{demo::minuteTime(m)}, packDecimal(p, d), s.baseVolume / 240 * (1 + m % 7),
                 packDecimal(sum / (m + 1), d)});
    }
    return set;
}

RecordSet mineSet(const Security& s) {
    RecordSet set("get xxld");
    set.column("title", FieldType::Unicode).column("id", FieldType::Int32).column("date", FieldType::Text);
    set.column("time", FieldType::Int32).column("secucode", FieldType::Text);
    set.row({s.name + "发布季度经营情况公告", std::int64_t{9001}, std::string("20261212"), std::int64_t{1000},
             s.code});
    set.row({s.name + "股东大会决议公告", std::int64_t{9002}, std::string("20261212"), std::int64_t{1330},
             s.code});
    return set;
}

// Daily bars ending today, oldest first.
struct Bar {
    int date;
    double open, high, low, close, prev;
    std::int64_t volume;
};

std::vector<Bar> dailyBars(const Security& s, int count) {
    std::vector<Bar> bars;
    std::time_t t = std::time(nullptr) + 8 * 3600;
    std::vector<int> dates;
    while (static_cast<int>(dates.size()) < count) {
        std::tm tm{};
        gmtime_r(&t, &tm);
        if (tm.tm_wday != 0 && tm.tm_wday != 6)
            dates.push_back((tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday);
        t -= 86400;
    }
    std::reverse(dates.begin(), dates.end());
    double close = s.prevClose * (1 - 0.002 * count);
    for (std::size_t i = 0; i < dates.size(); ++i) {
        Bar b{};
        b.date = dates[i];
        b.prev = close;
        b.open = close * (1 + 0.01 * std::sin(i * 1.3 + s.phase));
        b.close = close * (1 + 0.004 + 0.025 * std::sin(i * 0.37 + s.phase));
        b.high = std::max(b.open, b.close) * (1 + 0.01 * std::fabs(std::sin(i * 2.1)));
        b.low = std::min(b.open, b.close) * (1 - 0.01 * std::fabs(std::cos(i * 1.7)));
        b.volume = s.baseVolume * (8 + static_cast<std::int64_t>(i % 5));
        close = b.close;
        bars.push_back(b);
    }
    return bars;
}

constexpr std::int64_t kMissing = 999999999;

std::vector<double> movingAverage(const std::vector<double>& v, int n) {
    std::vector<double> out(v.size(), NAN);
    double sum = 0;
    for (std::size_t i = 0; i < v.size(); ++i) {
        sum += v[i];
        if (i >= static_cast<std::size_t>(n)) sum -= v[i - static_cast<std::size_t>(n)];
        if (i + 1 >= static_cast<std::size_t>(n)) out[i] = sum / n;
    }
    return out;
}

std::vector<double> ema(const std::vector<double>& v, int n) {
    std::vector<double> out(v.size());
    for (std::size_t i = 0; i < v.size(); ++i)
        out[i] = i == 0 ? v[0] : (2 * v[i] + (n - 1) * out[i - 1]) / (n + 1);
    return out;
}

// An indicator set: its name as information text, columns NAME0, NAME1, ...
RecordSet indicatorSet(const std::string& name, const std::vector<std::vector<double>>& lines) {
    RecordSet set(name);
    for (std::size_t k = 0; k < lines.size(); ++k)
        set.column(name + std::to_string(k), FieldType::Packed);
    const std::size_t n = lines.empty() ? 0 : lines[0].size();
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<Cell> row;
        for (const auto& line : lines)
            row.emplace_back(std::isnan(line[i]) ? kMissing : packDecimal(line[i], 3));
        set.row(std::move(row));
    }
    return set;
}

RecordSet indicator(const std::string& name, const std::vector<Bar>& bars) {
    std::vector<double> close, high, low, vol;
    for (const auto& b : bars) {
        close.push_back(b.close);
        high.push_back(b.high);
        low.push_back(b.low);
        vol.push_back(static_cast<double>(b.volume));
    }
    const std::size_t n = bars.size();
    if (name == "AVOLMA")
        return indicatorSet(name, {movingAverage(vol, 5), movingAverage(vol, 10), movingAverage(vol, 20)});
    if (name == "USEMACD") {
        auto e12 = ema(close, 12), e26 = ema(close, 26);
        std::vector<double> dif(n), macd(n);
        for (std::size_t i = 0; i < n; ++i)
            dif[i] = e12[i] - e26[i];
        auto dea = ema(dif, 9);
        for (std::size_t i = 0; i < n; ++i)
            macd[i] = 2 * (dif[i] - dea[i]);
        return indicatorSet(name, {dif, dea, macd});
    }
    if (name == "USEKDJ" || name == "USEWR") {
        std::vector<double> rsv(n), k(n), d(n), j(n), wr2(n);
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t from = i >= 8 ? i - 8 : 0;
            const double hi = *std::max_element(high.begin() + static_cast<std::ptrdiff_t>(from),
                                                high.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            const double lo = *std::min_element(low.begin() + static_cast<std::ptrdiff_t>(from),
                                                low.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            rsv[i] = hi > lo ? (close[i] - lo) / (hi - lo) * 100 : 50;
            k[i] = i ? (2 * k[i - 1] + rsv[i]) / 3 : 50;
            d[i] = i ? (2 * d[i - 1] + k[i]) / 3 : 50;
            j[i] = 3 * k[i] - 2 * d[i];
            wr2[i] = 100 - (i ? (rsv[i] + rsv[i - 1]) / 2 : rsv[i]);
        }
        if (name == "USEWR") {
            std::vector<double> wr1(n);
            for (std::size_t i = 0; i < n; ++i)
                wr1[i] = 100 - rsv[i];
            return indicatorSet(name, {wr1, wr2});
        }
        return indicatorSet(name, {k, d, j});
    }
    if (name == "USERSI") {
        auto rsi = [&](int period) {
            std::vector<double> out(n, NAN);
            double up = 0, down = 0;
            for (std::size_t i = 1; i < n; ++i) {
                const double ch = close[i] - close[i - 1];
                up = (up * (period - 1) + std::max(ch, 0.0)) / period;
                down = (down * (period - 1) + std::max(-ch, 0.0)) / period;
                out[i] = up + down > 0 ? up / (up + down) * 100 : 50;
            }
            return out;
        };
        return indicatorSet(name, {rsi(6), rsi(12), rsi(24)});
    }
    if (name == "USEBOLL") {
        auto mid = movingAverage(close, 20);
        std::vector<double> up(n, NAN), dn(n, NAN);
        for (std::size_t i = 19; i < n; ++i) {
            double var = 0;
            for (std::size_t k = i - 19; k <= i; ++k)
                var += (close[k] - mid[i]) * (close[k] - mid[i]);
            const double sd = std::sqrt(var / 20);
            up[i] = mid[i] + 2 * sd;
            dn[i] = mid[i] - 2 * sd;
        }
        return indicatorSet(name, {mid, up, dn});
    }
    if (name == "USEDMA") {
        auto a = movingAverage(close, 10), b = movingAverage(close, 50);
        std::vector<double> dif(n);
        for (std::size_t i = 0; i < n; ++i)
            dif[i] = a[i] - b[i];
        return indicatorSet(name, {dif, movingAverage(dif, 10)});
    }
    if (name == "USEAROON") {
        std::vector<double> up(n), down(n);
        for (std::size_t i = 0; i < n; ++i) {
            up[i] = 50 + 50 * std::sin(i * 0.21);
            down[i] = 50 - 50 * std::sin(i * 0.21 + 0.5);
        }
        return indicatorSet(name, {up, down});
    }
    if (name == "USECCI") {
        auto ma = movingAverage(close, 14);
        std::vector<double> cci(n, NAN);
        for (std::size_t i = 13; i < n; ++i)
            cci[i] = (close[i] - ma[i]) / (0.015 * std::max(ma[i] * 0.01, 1e-6));
        return indicatorSet(name, {cci});
    }
    if (name == "USESAR") {
        std::vector<double> sar(n);
        for (std::size_t i = 0; i < n; ++i)
            sar[i] = close[i] > (i ? close[i - 1] : close[i]) ? low[i] * 0.99 : high[i] * 1.01;
        return indicatorSet(name, {sar});
    }
    return indicatorSet("USEMA",
                        {movingAverage(close, 5), movingAverage(close, 10), movingAverage(close, 30)});
}

Reply unknownStock(const std::string& code) {
    return Reply::ok({RecordSet::error("没有找到证券 " + code)});
}

Reply quoteList(const Call& call) {
    const auto& env = call.envelope;
    std::vector<const Security*> rows;
    if (auto codes = env.value("code"); codes && !codes->empty()) {
        for (const auto& piece : split(*codes, '|'))
            if (auto s = byWireCode(piece)) rows.push_back(s);
    } else {
        const std::string cls = env.value("class").value_or("00000");
        const std::string market = env.value("market").value_or("");
        for (const auto& s : demo::securities()) {
            bool take;
            if (cls == "00001")
                take = s.classId == 1;
            else if (cls == "00099" || market == "99")
                take = s.market == 99;
            else if (cls == "00005")
                take = s.classId == 5;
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

Reply search(const Call& call) {
    const std::string pattern = call.envelope.value("pattern").value_or("");
    const int count = std::clamp(toInt(call.envelope.value("count").value_or("100")), 0, 100);
    RecordSet set("hq.search");
    set.column("code", FieldType::Text, "代码").column("name", FieldType::Unicode, "名称");
    set.column("exchid", FieldType::Int32).column("classid", FieldType::Int32);
    int n = 0;
    for (const auto& s : demo::securities()) {
        if (n >= count) break;
        if (!pattern.empty() && s.code.find(pattern) == std::string::npos &&
            s.name.find(pattern) == std::string::npos)
            continue;
        set.row({wireCode(s), s.name, std::int64_t{s.market}, std::int64_t{s.classId}});
        ++n;
    }
    return Reply::ok({set});
}

Reply withStock(const Call& call, const std::function<Reply(const Security&)>& fn) {
    const std::string code = call.envelope.value("code").value_or("");
    const Security* s = byWireCode(code);
    return s ? fn(*s) : unknownStock(code);
}

Reply kline(const Call& call) {
    return withStock(call, [&](const Security& s) {
        const int count = std::clamp(toInt(call.envelope.value("count").value_or("100"), 100), 1, 300);
        const auto bars = dailyBars(s, count);
        const int d = decimalsOf(s);
        // The quote row comes first as "hq.kxbase" (the chart's header), then
        // the latest quote "hq.zx", the bars "hq.kx" and the indicators: the
        // order in which the client files them.
        RecordSet base("hq.kx");
        base.column("hqda", FieldType::Int32).column("hqtm", FieldType::Int32);
        base.column("jrkp", FieldType::Packed)
            .column("zgcj", FieldType::Packed)
            .column("zdcj", FieldType::Packed);
        base.column("zjcj", FieldType::Packed).column("zrsp", FieldType::Packed);
        base.column("cjsl", FieldType::Int64).column("cjje", FieldType::Int64);
        for (const auto& b : bars)
            base.row({std::int64_t{b.date}, std::int64_t{0}, packDecimal(b.open, d), packDecimal(b.high, d),
                      packDecimal(b.low, d), packDecimal(b.close, d), packDecimal(b.prev, d), b.volume,
                      static_cast<std::int64_t>(static_cast<double>(b.volume) * b.close)});
        std::vector<RecordSet> sets = {quoteRow(s, demo::sessionMinute(), "hq.kxbase"),
                                       quoteRow(s, demo::sessionMinute(), "hq.zx"), base,
                                       indicator("USEMA", bars)};
        // techname=USEMA|3|5|10|30[:NAME|...][:AVOLMA|0]
        const auto tech = split(call.envelope.value("techname").value_or(""), ':');
        for (std::size_t i = 1; i < tech.size(); ++i) {
            const std::string name = split(tech[i], '|')[0];
            if (name.rfind("USE", 0) == 0 || name == "AVOLMA") sets.push_back(indicator(name, bars));
        }
        return Reply::ok(std::move(sets));
    });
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

RecordSet newsList(const std::string& column, int size) {
    RecordSet set("get news");
    set.column("title", FieldType::Unicode).column("pid", FieldType::Int32).column("pdate", FieldType::Text);
    set.column("digest", FieldType::Unicode);
    const char* topics[] = {"市场成交温和放大", "多只演示基金发布分红公告", "演示指数震荡整理",
                            "板块轮动加快",     "公司披露经营数据",         "监管发布演示通知"};
    for (int i = 0; i < std::clamp(size, 0, 60); ++i)
        set.row({column + "：" + topics[i % 6], std::int64_t{1000 + i},
                 std::string("2026-12-12 09:") + (i % 60 < 10 ? "0" : "") + std::to_string(i % 60),
                 std::string("本文为演示资讯，内容由模拟服务器生成。")});
    return set;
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
    t.set("31000", "10", search);
    t.set("31000", "22", kline);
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
    t.set("31000", "1", [](const Call& call) {
        return withStock(call, [](const Security& s) {
            const int minute = demo::sessionMinute();
            return Reply::ok({quoteRow(s, minute, "hq.zx"), minuteSet(s, minute),
                              quoteRow(s, minute, "hq.mm"), mineSet(s)});
        });
    });
    for (const char* sfunc : {"40", "30"})
        t.set("31000", sfunc, [](const Call& call) {
            return withStock(call, [](const Security& s) {
                return Reply::ok({quoteRow(s, demo::sessionMinute(), "hq.zx")});
            });
        });

    // News columns and their articles (the article function is the list's + 1;
    // research reports are read with function 26).
    auto article = [](const Call& call) {
        RecordSet set("get news content");
        set.column("ptitle", FieldType::Unicode).column("psummurize", FieldType::Unicode);
        for (const char* c : {"vgood", "good", "yiban", "nogood", "isSc"})
            set.column(c, FieldType::Int32);
        set.row({"演示资讯 " + call.envelope.value("newsid").value_or(""),
                 std::string("这是一篇由模拟服务器生成的演示文章。\n市场数据均为虚构。"), std::int64_t{12},
                 std::int64_t{30}, std::int64_t{8}, std::int64_t{2}, std::int64_t{0}});
        return Reply::ok({set});
    };
    t.set("504", "26", article);
    for (int list : {1, 3, 5}) {
        t.set("504", std::to_string(list), [list](const Call& call) {
            const char* names[] = {"要闻", "公司动态", "市场评论"};
            return Reply::ok(
                {newsList(names[list / 2], toInt(call.envelope.value("size").value_or("12"), 12))});
        });
        t.set("504", std::to_string(list + 1), article);
    }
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
    t.set("504", "95", [](const Call&) {
        RecordSet set;
        set.column("title", FieldType::Unicode).column("zixunid", FieldType::Int32);
        set.column("zixuntime", FieldType::Text).column("psummurize", FieldType::Unicode);
        set.row({std::string("收藏的演示资讯"), std::int64_t{1001}, std::string("2026-12-12"),
                 std::string("摘要")});
        return Reply::ok({set});
    });
    for (const char* sfunc : {"91", "92", "93"}) {
        t.set("504", sfunc, [](const Call&) {
            RecordSet set;
            set.column("ER_Int", FieldType::Int32).row({std::int64_t{0}});
            return Reply::ok({set});
        });
    }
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
    t.set("504", "82", [](const Call&) {
        RecordSet set("get GeGuZhenDuanDeFen");
        set.column("zhdf", FieldType::Int32)
            .column("jbmdf", FieldType::Text)
            .column("jsmdf", FieldType::Text);
        set.column("jgrtddf", FieldType::Text);
        set.row({std::int64_t{72}, std::string("7.5"), std::string("6.8"), std::string("7.1")});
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
            if (s.classId != 5) continue;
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
}

} // namespace firmsim
