/*
 * Turns the demo price path into the record sets that a quote client reads. A security and a
 * session minute go to quoteAt, and the resulting quote feeds fieldValue, which computes single
 * cells, and quoteRow, which joins those cells with the five levels of the order book, the limits
 * and the totals. minuteSet walks priceAt minute by minute instead, and mineSet makes two fixed
 * notices dated today. Since prices, volumes and book derive from the security and the minute, the
 * same request gives matching numbers in a list row and on a detail page.
 */
#include "firmsim/charts/DemoQuotes.h"

#include "firmsim/charts/DemoBook.h"

#include <cmath>
#include <ctime>

namespace firmsim::demo {

namespace {

// A book price (thousandths) packed at the security's decimals.
std::int64_t packPrice(std::int64_t thousandths, int decimals) {
    // The book counts in thousandths while packDecimal takes the price itself: 12340 becomes 12.34
    // before it is packed.
    return packDecimal(double(thousandths) / 1000.0, decimals);
}

// The order imbalance of the book in percent: bids less asks over both.
double imbalance(const Security& s, const Quote& q) {
    // The book is built for the quote's own minute, so the percentage agrees with the levels shown
    // beside it.
    const Book book = bookAt(s, q.minute, decimalsOf(s));
    double bids = 0, asks = 0;
    for (const auto& level : book.bids)
        bids += double(level.shares);
    for (const auto& level : book.asks)
        asks += double(level.shares);
    // The result runs from -100 (asks only) to 100 (bids only): bids of 3000 shares against asks
    // of 1000 give 2000 / 4000, or 50. An empty book gives 0 instead of a division by zero.
    return bids + asks > 0 ? (bids - asks) / (bids + asks) * 100 : 0;
}

} // namespace

// Prices are packed at the security's own decimals and percentages at two, while volume, amount
// and the ids stay plain integers. A name not handled here yields 0, so the caller still gets one
// cell per column. The percentages divide by the previous close, which must not be zero.
Cell fieldValue(const FieldDef& f, const Security& s, const Quote& q) {
    const int d = decimalsOf(s);
    // Sectors (market 99) carry "BK" before their code, as the firm's server sends them.
    if (f.name == "code") return (s.market == 99 ? "BK" : "") + s.code;
    if (f.name == "name") return s.name;
    if (f.name == "zjcj") return packDecimal(q.last, d);
    if (f.name == "zhd") return packDecimal(q.last - q.prev, d);
    // With a previous close of 10.00 and a last price of 10.25 this gives 2.50.
    if (f.name == "zdf") return packDecimal((q.last - q.prev) / q.prev * 100, 2);
    if (f.name == "cjsl") return q.volume;
    if (f.name == "cjje") return q.amount;
    if (f.name == "zrsp") return packDecimal(q.prev, d);
    if (f.name == "jrkp") return packDecimal(q.open, d);
    if (f.name == "zgcj") return packDecimal(q.high, d);
    if (f.name == "zdcj") return packDecimal(q.low, d);
    if (f.name == "hsl") return packDecimal(static_cast<double>(q.volume) / 1e7, 2);
    // Made up from the previous close so that it stays the same all day: a close of 10 gives 8 +
    // 31 = 39.00, and the remainder keeps the result below 48.
    if (f.name == "syl") return packDecimal(8 + std::fmod(s.prevClose * 3.1, 40), 2);
    if (f.name == "zhf") return packDecimal((q.high - q.low) / q.prev * 100, 2);
    if (f.name == "lb") return packDecimal(0.6 + std::fmod(s.phase, 1.2), 2);
    if (f.name == "m5zdf") return packDecimal((q.last - q.fiveMinutesAgo) / q.fiveMinutesAgo * 100, 2);
    if (f.name == "wb") return packDecimal(imbalance(s, q), 2);
    if (f.name == "bj1") return packPrice(bookAt(s, q.minute, d).bids[0].price, d);
    if (f.name == "sj1") return packPrice(bookAt(s, q.minute, d).asks[0].price, d);
    if (f.name == "exchid") return std::int64_t{s.market};
    if (f.name == "classid") return std::int64_t{s.classId};
    return std::int64_t{0};
}

RecordSet quoteRow(const Security& s, int minute, const std::string& info) {
    const Quote q = quoteAt(s, minute);
    const int d = decimalsOf(s);
    RecordSet set(info);
    std::vector<Cell> row;
    for (const auto& f : fieldDefs()) {
        // Skipping the definition before both calls keeps the columns and the cells in step. The
        // row is matched to its columns by position, so every column added below needs its cell
        // pushed in the same order.
        if (f.listOnly) continue;
        set.column(f.name, f.type, f.desc);
        row.push_back(fieldValue(f, s, q));
    }
    // The levels of the one book (volumes in shares; the page shows lots).
    const Book book = bookAt(s, minute, d);
    for (std::size_t i = 0; i < 5; ++i) {
        const std::string n = std::to_string(i + 1);
        set.column("sj" + n, FieldType::Packed, "卖" + n);
        row.push_back(packPrice(book.asks[i].price, d));
        set.column("sl" + n, FieldType::Int64);
        row.push_back(book.asks[i].shares);
        set.column("bj" + n, FieldType::Packed, "买" + n);
        row.push_back(packPrice(book.bids[i].price, d));
        set.column("bl" + n, FieldType::Int64);
        row.push_back(book.bids[i].shares);
    }
    // Indices and sectors have no limits: they show the previous close.
    const std::int64_t up = limitUpOf(s, d), down = limitDownOf(s, d);
    set.column("zt", FieldType::Packed, "涨停").column("dt", FieldType::Packed, "跌停");
    // A limit of 0 means that the security has none.
    row.push_back(up ? packPrice(up, d) : packDecimal(q.prev, d));
    row.push_back(down ? packPrice(down, d) : packDecimal(q.prev, d));
    set.column("cjjj", FieldType::Packed, "均价").column("wp", FieldType::Int64, "外盘");
    row.push_back(packDecimal(q.avg, d));
    row.push_back(q.outer);
    set.column("np", FieldType::Int64, "内盘").column("wb", FieldType::Packed, "委比");
    row.push_back(q.inner);
    row.push_back(packDecimal(imbalance(s, q), 2));
    set.column("lastupd", FieldType::Int32).column("precision", FieldType::Int32);
    // HHMM becomes HHMMSS with zero seconds: 1005 turns into 100500.
    row.push_back(std::int64_t{minuteTime(minute) * 100});
    row.push_back(std::int64_t{d});
    set.column("market", FieldType::Int32);
    row.push_back(std::int64_t{s.market});
    set.row(std::move(row));
    return set;
}

RecordSet minuteSet(const Security& s, int upTo, int fromTime) {
    const int d = decimalsOf(s);
    RecordSet set("hq.fs");
    set.column("hqtm", FieldType::Int32).column("zjcj", FieldType::Packed).column("cjsl", FieldType::Int64);
    set.column("cjjj", FieldType::Packed);
    double sum = 0;
    for (int m = 0; m <= upTo; ++m) {
        const double p = priceAt(s, m);
        // The sum runs from the first minute even when the early rows are skipped below, so the
        // average of a partial request equals that of the whole day. It is a plain mean of the
        // minute prices: 10.00, 10.20 and 10.40 give 10.20 at minute 2.
        sum += p;
        if (minuteTime(m) < fromTime) continue;
        set.row({std::int64_t{minuteTime(m)}, packDecimal(p, d), minuteVolume(s, m),
                 packDecimal(sum / (m + 1), d)});
    }
    return set;
}

RecordSet mineSet(const Security& s) {
    // Shifting by eight hours and reading the result as GMT gives the date in GMT+8 whatever time
    // zone the host is set to.
    std::time_t t = now() + 8 * 3600;
    std::tm tm{};
    gmtime_r(&t, &tm);
    char date[40]; // room for any int the format could take
    std::snprintf(date, sizeof date, "%04d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    RecordSet set("get xxld");
    set.column("title", FieldType::Unicode).column("id", FieldType::Int32).column("date", FieldType::Text);
    set.column("time", FieldType::Int32).column("secucode", FieldType::Text);
    // 10:00 and 13:30, as minutes since midnight.
    set.row(
        {s.name + "发布季度经营情况公告", std::int64_t{9001}, std::string(date), std::int64_t{600}, s.code});
    set.row({s.name + "股东大会决议公告", std::int64_t{9002}, std::string(date), std::int64_t{810}, s.code});
    return set;
}

} // namespace firmsim::demo
