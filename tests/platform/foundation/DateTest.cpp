/*
 * Checks conversion between instants, calendar fields and text, and the replaceable clock behind
 * Date::now(). An instant is a count of seconds since 1970 in GMT, and a time zone matters only
 * when it is turned into fields or text or read back from them. Most checks use one leap-day
 * instant and expect results worked out by hand for GMT or GMT+8. The clock source is
 * process-wide, so the test that changes it has to restore the system clock.
 */
#include "foundation/Date.h"
#include "foundation/RunLoop.h"

#include <gtest/gtest.h>

using foundation::Date;
using foundation::DateFormatter;
using foundation::TimeZone;
using foundation::WallClock;

namespace {
// 2024-02-29 13:05:09.250 GMT+8 (a Thursday) = 05:05:09.250 GMT.
const Date kLeapDay(1709183109.25);
} // namespace

TEST(Date, ReferenceDateIs2001) {
    // 978307200 is 2001-01-01 00:00:00 GMT in seconds since 1970, so 978307260 lies 60 seconds
    // after the reference date.
    EXPECT_DOUBLE_EQ(Date::fromReferenceDate(0).timeIntervalSince1970(), 978307200.0);
    EXPECT_DOUBLE_EQ(Date(978307260).sinceReferenceDate(), 60.0);
}

TEST(Date, FormatsThePatternsTheApplicationUses) {
    const TimeZone gmt8 = TimeZone::gmtPlus8();
    struct Case {
        const char* pattern;
        const char* want;
    };
    // Text in single quotes is copied literally and a doubled quote stands for one apostrophe.
    // Spaces at the end of a pattern are kept, and a single M, d or h prints without a leading
    // zero.
    const Case cases[] = {
        {"yyyyMMdd", "20240229"},
        {"yyyyMMdd  ", "20240229  "},
        {"yyyy-MM-dd", "2024-02-29"},
        {"HH:mm", "13:05"},
        {"yyyy-MM-dd HH:mm:ss", "2024-02-29 13:05:09"},
        {"MM'月'dd'日' HH:mm", "02月29日 13:05"},
        {"yy/M/d h:mm a", "24/2/29 1:05 PM"},
        {"HH:mm:ss.SSS", "13:05:09.250"},
        {"EEE, dd MMM yyyy", "Thu, 29 Feb 2024"},
        {"EEEE MMMM", "Thursday February"},
        {"'It''s' HH'h'", "It's 13h"},
        {"Z|ZZZZZ", "+0800|+08:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DateFormatter(c.pattern, gmt8).stringFromDate(kLeapDay), c.want) << c.pattern;
    EXPECT_EQ(DateFormatter("yyyyMMdd HH:mm", TimeZone::gmt()).stringFromDate(kLeapDay), "20240229 05:05");
    // One second before 1970 belongs to the previous day, so the day count has to round down;
    // rounding towards zero would give 19700101.
    EXPECT_EQ(DateFormatter("yyyyMMdd", TimeZone::gmt()).stringFromDate(Date(-1)), "19691231");
}

TEST(Date, ParsesStrictlyInTheFormattersZone) {
    const TimeZone gmt8 = TimeZone::gmtPlus8();
    // Midnight in GMT+8 is 16:00 GMT on the day before. The value is the leap-day instant less
    // 13:05:09, or 1709183109 - 47109.
    EXPECT_EQ(DateFormatter("yyyyMMdd", gmt8).dateFromString("20240229"), Date(1709136000));
    EXPECT_EQ(DateFormatter("yyyy-MM-dd HH:mm:ss", gmt8).dateFromString("2024-02-29 13:05:09"),
              Date(1709183109));
    // Fields not in the pattern come from 1970-01-01 00:00:00.
    EXPECT_EQ(DateFormatter("MM'月'dd'日' HH:mm", gmt8).dateFromString("03月05日 09:30"),
              DateFormatter("yyyy-MM-dd HH:mm", gmt8).dateFromString("1970-03-05 09:30"));
    EXPECT_EQ(DateFormatter("HH:mm", TimeZone::gmt()).dateFromString("09:30"), Date(9 * 3600 + 30 * 60));
    // 12 AM is hour 0, so the result is 15 minutes after midnight and not 12 hours more.
    EXPECT_EQ(DateFormatter("h:mm a", TimeZone::gmt()).dateFromString("12:15 AM"), Date(15 * 60));
    // A zone in the text wins over the formatter's own: 05:05:09 +0000 is the same instant as
    // 13:05:09 in GMT+8.
    EXPECT_EQ(DateFormatter("yyyy-MM-dd HH:mm:ss Z", gmt8).dateFromString("2024-02-29 05:05:09 +0000"),
              Date(1709183109));

    // Covers a 29 February outside a leap year, month 13, too few digits, a digit left over,
    // separators the pattern lacks, letters and empty text.
    for (const char* bad : {"20230229", "20241301", "202402", "202402290", "2024-02-29", "abcdefgh", ""})
        EXPECT_EQ(DateFormatter("yyyyMMdd", gmt8).dateFromString(bad), std::nullopt) << bad;
    EXPECT_EQ(DateFormatter("HH:mm", gmt8).dateFromString("24:00"), std::nullopt);
    // Values are checked for range, but a field ended by a separator may have a single digit.
    EXPECT_EQ(DateFormatter("HH:mm", gmt8).dateFromString("9:5"),
              DateFormatter("HH:mm", gmt8).dateFromString("09:05"));
}

TEST(Date, WeekYearPatternMeansTheCalendarYear) {
    // 2024-12-30 belongs to week 1 of 2025; the text must still say 2024.
    const DateFormatter f("YYYY-MM-dd HH:mm:ss", TimeZone::gmt());
    const Date lateDecember(1735516800); // 2024-12-30 00:00:00 GMT
    EXPECT_EQ(f.stringFromDate(lateDecember), "2024-12-30 00:00:00");
    EXPECT_EQ(f.dateFromString("2024-12-30 00:00:00"), lateDecember);
}

TEST(Date, ComponentsAndBack) {
    const auto c = foundation::dateComponents(kLeapDay, TimeZone::gmtPlus8());
    EXPECT_EQ(c.year, 2024);
    EXPECT_EQ(c.month, 2);
    EXPECT_EQ(c.day, 29);
    EXPECT_EQ(c.hour, 13);
    // Weekdays count from Sunday as 1.
    EXPECT_EQ(c.weekday, 5); // Thursday
    EXPECT_EQ(c.millisecond, 250);
    // Exact equality holds because a quarter of a second has an exact binary form, so the 250
    // milliseconds survive the round trip.
    EXPECT_EQ(foundation::dateFromComponents(c, TimeZone::gmtPlus8()), kLeapDay);
    // Month 13 of 2023 rolls over into January 2024 instead of being refused.
    foundation::DateComponents overflow{2023, 13, 1};
    EXPECT_EQ(foundation::dateFromComponents(overflow, TimeZone::gmt()), Date(1704067200)); // 2024-01-01
    // 1969 has 365 days, so going back 366 from 1970-01-01 lands on the last day of 1968.
    const auto early = foundation::dateComponents(Date(-86400 * 366.0), TimeZone::gmt());
    EXPECT_EQ(early.year, 1968);
    EXPECT_EQ(early.month, 12);
    EXPECT_EQ(early.day, 31);
}

TEST(Date, WallClockCanBeFixedOrFollowTheVirtualLoop) {
    WallClock::setFixed(1000);
    EXPECT_EQ(Date::now(), Date(1000));
    // The clock starts at 5000 and then moves with the loop's time, so advancing by 90 gives 5090
    // without any real waiting.
    WallClock::useRunLoop(5000);
    EXPECT_DOUBLE_EQ(Date::now().timeIntervalSince1970(), 5000);
    foundation::RunLoop::main().advance(90);
    EXPECT_NEAR(Date::now().timeIntervalSince1970(), 5090, 1e-6);
    WallClock::useSystem();
    // A plain lower bound is enough: neither 1000 nor 5090 could pass it, so the system clock must
    // be back.
    EXPECT_GT(Date::now().timeIntervalSince1970(), 1.7e9);
}
