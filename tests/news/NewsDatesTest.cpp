// Which headlines are today's (on the GMT+8 clock) and how their dates show.
#include <gtest/gtest.h>

#include "news/KTUITitleNewsController.h"

#include "foundation/Date.h"

namespace {

// Checks two static helpers of the news list against server date strings, with no server or
// screen. The day test depends on the current moment, so each of its cases pins the process-wide
// wall clock through a scoped guard, whose destructor returns it to system time; the formatting
// test needs no clock.
struct WallClockAt {
    explicit WallClockAt(double seconds) { foundation::WallClock::setFixed(seconds); }
    ~WallClockAt() { foundation::WallClock::useSystem(); }
};

TEST(NewsDatesTest, TodayIsTheGmt8DateNow) {
    const struct {
        const char* when;
        // Seconds since 1970: 1797040800 is 02:00 UTC, so 10:00 on the GMT+8 clock.
        double now;
        // Unset stands for a headline without a date, which must count as not today, like
        // unreadable text.
        std::optional<std::string> date;
        bool today;
    } cases[] = {
        {"morning", 1797040800, "2026-12-12 09:45:00.0", true},
        {"morning", 1797040800, "2026-12-12 00:00:00", true},
        {"morning", 1797040800, "2026-12-11 23:59:59.000", false},
        {"morning", 1797040800, "2026-12-13 00:00:00", false},
        {"morning", 1797040800, "not a date", false},
        {"morning", 1797040800, std::nullopt, false},
        // Twenty past midnight: the day began twenty minutes ago.
        {"after midnight", 1797006000, "2026-12-12 00:05:00", true},
        {"after midnight", 1797006000, "2026-12-11 21:05:00", false},
        {"after midnight", 1797006000, "2026-12-11 16:30:00", false},
        // Around New Year.
        {"new year's night", 1798734600, "2026-12-31 23:50:00", false},
        {"new year's night", 1798734600, "2027-01-01 00:15:00", true},
        {"new year's eve", 1798731000, "2026-12-31 08:00:00", true},
        {"new year's eve", 1798731000, "2027-01-01 08:00:00", false},
        {"new year's eve", 1798731000, "2025-12-31 08:00:00", false},
    };
    for (const auto& c : cases) {
        // Must outlive the call below, since IsToday takes no time argument.
        WallClockAt clock(c.now);
        EXPECT_EQ(KTUITitleNewsController::IsToday(c.date), c.today) << c.when << ": " << c.date.value_or("nil");
    }
}

TEST(NewsDatesTest, TimeShowsTheServersWallClock) {
    // The hour stays 09, with no zone shift; seconds and fraction are dropped.
    EXPECT_EQ(KTUITitleNewsController::GetTimePast(std::string("2026-12-12 09:45:07.0")), "12月12日 09:45");
    EXPECT_EQ(KTUITitleNewsController::GetTimePast(std::string("2026-01-03 23:59:00")), "01月03日 23:59");
    // A date without a time reads as midnight.
    EXPECT_EQ(KTUITitleNewsController::GetTimePast(std::string("2026-12-12")), "12月12日 00:00");
    EXPECT_EQ(KTUITitleNewsController::GetTimePast(std::nullopt), "未知时间");
    // Unreadable text gives an empty string, unlike the missing date above, which gets words.
    EXPECT_EQ(KTUITitleNewsController::GetTimePast(std::string("昨天")), "");
}

} // namespace
