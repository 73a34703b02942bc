/*
 * Checks the trading-hours functions by fixing the device clock and filling in the shared log-on
 * state they read. The server's time is worked out from the device's time plus the gap between
 * servtime and logonTime, and that result is compared with the opening hours. The fixture starts
 * with a gap of zero, so local times can be read as server times unless a test changes the pair.
 */
#include "shell/TradingSession.h"
#include "foundation/Date.h"
#include "quote/ZELLogonState.h"

#include <gtest/gtest.h>

namespace {

// Sets the device's local time of day (the wall clock in the local zone).
void setLocalTime(int h, int m, int s) {
    foundation::DateComponents c;
    c.year = 2026;
    c.month = 6;
    c.day = 15;
    c.hour = h;
    c.minute = m;
    c.second = s;
    // Built in the local zone, so the code under test reads back the same h:m:s wherever the tests
    // run.
    auto date = foundation::dateFromComponents(c, foundation::TimeZone::local());
    foundation::WallClock::setFixed(date.timeIntervalSince1970());
}

class TradingSessionTest : public ::testing::Test {
protected:
    ZELLogonState& state = ZELLogonState::shared();
    void SetUp() override {
        state.reset();
        state.refresh = "1";
        state.opentime = "09:30-15:00";
        // The log-on answer came at local 10:00:00 with the same server time.
        state.logonTime = "10:0:0";
        state.servtime = "10:00:00";
    }
    void TearDown() override {
        state.reset();
        // The fixed clock is process-wide and would otherwise stay frozen for later tests.
        foundation::WallClock::useSystem();
    }
};

TEST_F(TradingSessionTest, EdgesOfTheOpeningTimeAreInside) {
    struct Case {
        int h, m, s;
        bool outside;
    } cases[] = {
        {9, 29, 59, true}, {9, 30, 0, false}, {12, 0, 0, false},
        {15, 0, 0, false}, {15, 0, 1, true},  {23, 0, 0, true},
    };
    for (const auto& c : cases) {
        setLocalTime(c.h, c.m, c.s);
        EXPECT_EQ(IsOutsideTradingSession(), c.outside) << c.h << ":" << c.m << ":" << c.s;
    }
}

// Off gives opposite answers: outside the session, yet not outside the auction. Text that is not a
// number counts as off, as does a missing value.
TEST_F(TradingSessionTest, RefreshSwitchOffMeansAlwaysOutsideAndNeverInAuctionTest) {
    setLocalTime(10, 0, 0);
    for (const char* off : {"0", " 0", "abc"}) {
        state.refresh = off;
        EXPECT_TRUE(IsOutsideTradingSession()) << off;
        EXPECT_FALSE(IsOutsideOpeningAuction()) << off;
    }
    state.refresh.reset();
    EXPECT_TRUE(IsOutsideTradingSession());
    EXPECT_FALSE(IsOutsideOpeningAuction());
}

TEST_F(TradingSessionTest, MalformedOpeningTimesDefineNoTradingHours) {
    // Noon lies within the fixture's usual hours, so only the changed opening text can make the
    // result outside.
    setLocalTime(12, 0, 0);
    for (const char* text : {"15:00-09:30", "09:30 15:00", "", "-", "ab-cd", "09:30-"}) {
        state.opentime = text;
        EXPECT_TRUE(IsOutsideTradingSession()) << '"' << text << '"';
    }
    state.opentime.reset();
    EXPECT_TRUE(IsOutsideTradingSession());
}

TEST_F(TradingSessionTest, ServerClockAheadShiftsTheEdges) {
    // The server clock runs 40 minutes ahead of the device.
    state.logonTime = "8:50:0";
    state.servtime = "09:30:00";
    // With the 40 minutes added, 8:49:59 becomes 09:29:59, one second early, and 14:20:00 below
    // becomes 15:00:00, the last second inside.
    setLocalTime(8, 49, 59);
    EXPECT_TRUE(IsOutsideTradingSession());
    setLocalTime(8, 50, 0);
    EXPECT_FALSE(IsOutsideTradingSession());
    setLocalTime(14, 20, 0);
    EXPECT_FALSE(IsOutsideTradingSession());
    setLocalTime(14, 20, 1);
    EXPECT_TRUE(IsOutsideTradingSession());
}

TEST_F(TradingSessionTest, ServerClockWrapsAroundMidnight) {
    state.logonTime = "23:59:0";
    state.servtime = "23:59:00";
    setLocalTime(0, 1, 0);
    // The gap is zero and the log-on was before midnight, so the clock must restart at 60 rather
    // than run on to 86460.
    EXPECT_EQ(ServerClockSeconds(), 60);
}

TEST_F(TradingSessionTest, OpeningAuctionWindow) {
    struct Case {
        int h, m, s;
        bool outside;
    } cases[] = {{8, 59, 59, true}, {9, 0, 0, false}, {9, 35, 0, false}, {9, 35, 1, true}, {14, 0, 0, true}};
    // Both ends count as inside, and 14:00 is outside the auction although it is within trading
    // hours.
    for (const auto& c : cases) {
        setLocalTime(c.h, c.m, c.s);
        EXPECT_EQ(IsOutsideOpeningAuction(), c.outside) << c.h << ":" << c.m << ":" << c.s;
    }
}

TEST(SecondsOfDayFromText, ReadsClockTexts) {
    EXPECT_EQ(SecondsOfDayFromText("09:30"), 9 * 3600 + 30 * 60);
    EXPECT_EQ(SecondsOfDayFromText("9:5:7"), 9 * 3600 + 5 * 60 + 7);
    // The end of the day folds to 0, keeping results below 86400.
    EXPECT_EQ(SecondsOfDayFromText("24:00"), 0);
    EXPECT_EQ(SecondsOfDayFromText("x"), std::nullopt);
    EXPECT_EQ(SecondsOfDayFromText("1:2:3:4"), std::nullopt);
    EXPECT_EQ(SecondsOfDayFromText(""), std::nullopt);
}

} // namespace
