// The demo market's price path: the list row, the header, the minutes and
// the bars of every period agree; the indicators follow their textbook
// definitions.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "firmsim/DemoData.h"
#include "firmsim/Server.h"
#include "firmsim/charts/DemoCharts.h"
#include "firmsim/charts/DemoIndicators.h"
#include "firmsim/charts/DemoPricePath.h"

namespace {

using namespace firmsim::demo;

// Freezes the demo clock for every test of the fixture, so that expected minutes, dates and row
// counts can be written as constants. The fixed time outlives a test object, so TearDown has to
// clear it or it would leak into later tests in the same process.
class DemoChartsTest : public ::testing::Test {
protected:
    // Thursday 2026-12-10, 14:30 in GMT+8.
    void SetUp() override { setFixedTime(1796884200); }
    void TearDown() override { setFixedTime(std::nullopt); }
    // The demo list has to hold 600114 in market 2, because the result is dereferenced directly.
    const Security& stock() { return *find("600114", 2); }
};

TEST_F(DemoChartsTest, TodayIsTheSameInTheRowTheMinutesAndEveryPeriod) {
    const Security& s = stock();
    const int minute = sessionMinute();
    // The morning session from 9:30 to 11:30 gives 120 minutes, and 13:00 to 14:30 adds 90. Minute
    // 0 is 9:30 itself.
    ASSERT_EQ(minute, 210);
    const Quote q = quoteAt(s, minute);
    for (Period p : {Period::Min5, Period::Min15, Period::Min30, Period::Min60, Period::Day, Period::Week,
                     Period::Month}) {
        // Whatever the period, the last bar is the unfinished one that contains now, so its close
        // is the current price and its date is today.
        const auto bars = barsOf(s, p, 120);
        ASSERT_EQ(bars.size(), 120u) << int(p);
        EXPECT_DOUBLE_EQ(bars.back().close, q.last) << int(p);
        EXPECT_EQ(bars.back().date, 20261210) << int(p);
        for (std::size_t i = 1; i < bars.size(); ++i) {
            // The bars form a chain in which each one's previous close is the close of the bar
            // before it. The date and time check below packs both into one sortable number, such
            // as 202612101430, which needs 64 bits.
            EXPECT_DOUBLE_EQ(bars[i].prev, bars[i - 1].close) << int(p) << " " << i;
            EXPECT_LE(bars[i].low, std::min(bars[i].open, bars[i].close)) << int(p) << " " << i;
            EXPECT_GE(bars[i].high, std::max(bars[i].open, bars[i].close)) << int(p) << " " << i;
            EXPECT_LE(std::int64_t(bars[i - 1].date) * 10000 + bars[i - 1].time, std::int64_t(bars[i].date) * 10000 + bars[i].time);
        }
    }
    const auto days = barsOf(s, Period::Day, 2);
    EXPECT_DOUBLE_EQ(days[0].close, s.prevClose); // yesterday closed at the list's previous close
    EXPECT_DOUBLE_EQ(days[1].open, q.open);
    EXPECT_DOUBLE_EQ(days[1].high, q.high);
    EXPECT_DOUBLE_EQ(days[1].low, q.low);
    EXPECT_EQ(days[1].volume, q.volume);
    // Today's 5-minute bars end at 14:30 and add up to the day's volume.
    const auto fives = barsOf(s, Period::Min5, 42);
    EXPECT_EQ(fives.back().time, 1430);
    // 210 session minutes make exactly 42 five-minute bars, so the request spans today. The date
    // check keeps a bar of an earlier day out of the sum.
    std::int64_t volume = 0;
    for (const Bar& b : fives)
        if (b.date == 20261210) volume += b.volume;
    EXPECT_EQ(volume, q.volume);
    // Weeks end on Fridays, and this week's bar is today's.
    const auto weeks = barsOf(s, Period::Week, 3);
    EXPECT_EQ(weeks[1].date, 20261204);
}

TEST_F(DemoChartsTest, IndicatorsByTheirDefinitions) {
    const auto bars = barsOf(stock(), Period::Day, 200);
    Line close;
    for (const Bar& b : bars)
        close.push_back(b.close);
    const auto ma = maLines(bars);
    EXPECT_NEAR(ma[0][199], std::accumulate(close.end() - 5, close.end(), 0.0) / 5, 1e-9);
    EXPECT_TRUE(std::isnan(ma[2][28]));
    EXPECT_FALSE(std::isnan(ma[2][29]));

    const auto m = macd(bars);
    // The third line is the histogram, twice the gap between the first two.
    EXPECT_NEAR(m[2][150], 2 * (m[0][150] - m[1][150]), 1e-9);
    const auto k = kdj(bars);
    EXPECT_NEAR(k[2][150], 3 * k[0][150] - 2 * k[1][150], 1e-9);
    // Only K and D are taken from the KDJ lines, since J = 3K - 2D may leave the 0 to 100 range: K
    // = 90 and D = 60 give 150. NaN marks the bars before an indicator has enough history and is
    // skipped.
    for (const auto& lines : {rsi(bars), wr(bars), aroon(bars), std::vector<Line>{k[0], k[1]}})
        for (const Line& line : lines)
            for (double v : line)
                if (!std::isnan(v)) {
                    EXPECT_GE(v, -1e-9);
                    EXPECT_LE(v, 100 + 1e-9);
                }
    const auto b = boll(bars);
    EXPECT_NEAR(b[1][150] - b[0][150], b[0][150] - b[2][150], 1e-9);
    const auto s = sar(bars);
    for (std::size_t i = 1; i < bars.size(); ++i) // the stop lies outside the bar's range
        EXPECT_TRUE(s[0][i] <= bars[i].high + 1e-9 || s[0][i] >= bars[i].low - 1e-9);
}

TEST_F(DemoChartsTest, KlineAnswerCarriesTheAskedIndicatorsWithoutGaps) {
    // The request separates indicators with colons, and only the name before the first bar
    // character is kept; the numbers after it are dropped.
    const auto names = indicatorSetsOf("USEMA|3|5|10|30:USEKDJ|9|3|3:AVOLMA|0");
    EXPECT_EQ(names, (std::vector<std::string>{"USEMA", "USEKDJ", "AVOLMA"}));
    // Three fixed sets come first and the three asked indicators follow in the order of their
    // names. An average over 30 bars, for example, needs 29 bars before its first value, so the
    // indicators have to be computed on more history than the 120 rows returned.
    const auto sets = klineSets(stock(), Period::Day, 120, names);
    ASSERT_EQ(sets.size(), 6u);
    EXPECT_EQ(sets[0].info(), "hq.kxbase");
    EXPECT_EQ(sets[1].info(), "hq.zx");
    EXPECT_EQ(sets[2].info(), "hq.kx");
    EXPECT_EQ(sets[2].rows().size(), 120u);
    for (std::size_t i = 3; i < sets.size(); ++i) {
        EXPECT_EQ(sets[i].rows().size(), 120u) << sets[i].info();
        // Enough history in front: no missing value in the window.
        for (const auto& row : sets[i].rows())
            for (const auto& cell : row)
                EXPECT_NE(std::get<std::int64_t>(cell), 999999999) << sets[i].info();
    }
    EXPECT_EQ(sets[5].columns()[0].type, firmsim::FieldType::Int64); // volumes are whole numbers
    EXPECT_EQ(paneIndicatorSets().size(), 10u);
    // Fourteen is one more than three fixed sets plus ten names, so do not count on one set per
    // name.
    EXPECT_EQ(klineSets(stock(), Period::Day, 120, paneIndicatorSets()).size(), 14u);
}

TEST_F(DemoChartsTest, IntradayAnswerFromATime) {
    const auto whole = intradaySets(stock(), 0);
    ASSERT_EQ(whole.size(), 4u);
    // Minutes 0 to 210 with both ends included.
    EXPECT_EQ(whole[1].rows().size(), 211u);
    const auto since = intradaySets(stock(), 1400);
    // The start time is inclusive, and the first column holds the time as an HHMM number.
    EXPECT_EQ(std::get<std::int64_t>(since[1].rows().front()[0]), 1400);
    EXPECT_EQ(std::get<std::int64_t>(since[1].rows().back()[0]), 1430);
    EXPECT_EQ(whole[3].info(), "get xxld");
}

// The deal ticks, the intraday minutes and the quote's day total are one
// series: a tick is a minute's trading, at the minute's price and with its
// volume, and the ticks of the day add up to the quote's volume, the buying
// ones to its 外盘 and the selling ones to its 内盘.
TEST_F(DemoChartsTest, TicksAreTheMinutesOfTheDay) {
    firmsim::Options options;
    options.demo = true;
    firmsim::Server server(options);
    // Calls a handler directly with an already opened envelope, so the server is never started and
    // no sealing or network takes part. A missing handler is recorded as a failure and yields no
    // sets, which the size checks below turn into a stop.
    auto answer = [&](const std::string& sfunc, const std::string& pairs) {
        firmsim::Envelope envelope;
        envelope.opened = firmsim::parsePairs("tc_mfuncno=31000&tc_sfuncno=" + sfunc + "&" + pairs);
        const auto handler = server.handlers().find("31000", sfunc);
        EXPECT_TRUE(handler) << sfunc;
        return handler ? (*handler)(firmsim::Call{envelope, 1, server}).sets : std::vector<firmsim::RecordSet>{};
    };
    // Looks a column up by name, so the test does not depend on column order. The cell must hold a
    // 64-bit integer, or std::get throws.
    auto number = [](const firmsim::RecordSet& set, std::size_t row, const std::string& name) {
        for (std::size_t i = 0; i < set.columns().size(); ++i)
            if (set.columns()[i].name == name) return std::get<std::int64_t>(set.rows().at(row).at(i));
        ADD_FAILURE() << "no " << name;
        // The explicit type is needed because both returns of the lambda must deduce to the same
        // type.
        return std::int64_t{-1};
    };
    for (const char* code : {"600100.2", "600114.2", "002111.1"}) {
        SCOPED_TRACE(code);
        const auto day = answer("1", std::string("code=") + code + "&date=0");
        ASSERT_GE(day.size(), 2u);
        const firmsim::RecordSet& minutes = day[1];
        ASSERT_EQ(minutes.rows().size(), 211u);
        std::vector<firmsim::RecordSet> pages;
        // Two pages of at most 200 cover the day's 211 ticks: 200 from offset 0 and the other 11
        // from offset 200.
        for (const char* offset : {"0", "200"}) {
            const auto ticks = answer("39", std::string("code=") + code + "&direct=1&count=200&offset=" + offset);
            ASSERT_EQ(ticks.size(), 3u);
            pages.push_back(ticks[1]);
        }
        std::int64_t total = 0, sides[3] = {0, 0, 0};
        // Starts one past the newest minute and is lowered before each use, so the first tick
        // meets row 210. The check for zero in the loop keeps the unsigned index from wrapping
        // around.
        std::size_t minute = minutes.rows().size();
        for (const auto& page : pages)
            for (std::size_t i = 0; i < page.rows().size(); ++i) {
                ASSERT_GT(minute, 0u) << "more ticks than minutes";
                --minute; // the ticks run from the newest back
                EXPECT_EQ(number(page, i, "fbtm"), number(minutes, minute, "hqtm"));
                EXPECT_EQ(number(page, i, "zjcj"), number(minutes, minute, "zjcj")) << number(page, i, "fbtm");
                EXPECT_EQ(number(page, i, "cjsl"), number(minutes, minute, "cjsl")) << number(page, i, "fbtm");
                total += number(page, i, "cjsl");
                const std::int64_t side = number(page, i, "direct");
                // The side is used as an array index next, so anything but 1 (buying) or 2
                // (selling) has to stop the test here.
                ASSERT_TRUE(side == 1 || side == 2);
                sides[side] += number(page, i, "cjsl");
            }
        // Reaching zero proves that the two pages together neither skipped nor repeated a minute.
        EXPECT_EQ(minute, 0u) << "a tick for every minute";
        EXPECT_EQ(total, number(day[0], 0, "cjsl")) << "the day's volume";
        EXPECT_EQ(sides[1], number(day[0], 0, "wp"));
        EXPECT_EQ(sides[2], number(day[0], 0, "np"));
    }
}

} // namespace
