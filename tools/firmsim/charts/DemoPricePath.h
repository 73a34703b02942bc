#pragma once

#include "firmsim/DemoData.h"

#include <cstdint>
#include <ctime>
#include <optional>
#include <string_view>
#include <vector>

namespace firmsim::demo {

// One made-up price path per security, from which every quote of the demo
// market is taken: the list rows, the quote header, the intraday minutes and
// the bars of every K-line period. Today is the path of priceAt; each
// earlier day has a path of its own that opens near the previous close and
// closes where the next day starts from, so the days chain into a history.

// The demo clock: the wall clock, a clock that runs on from a chosen
// moment (`firmsim --clock`), or a fixed time (tests, screenshots), which
// wins over the other two.
std::time_t now();
void setFixedTime(std::optional<std::time_t> time);
// From now on the clock stands at the moment and runs on with the wall
// clock; nothing puts it back on the wall clock.
void runClockFrom(std::optional<std::time_t> moment);
// Today in GMT+8 (the day of `wallNow` there) at a time of day written
// "HH:MM" or "HH:MM:SS" (GMT+8); nothing for any other text.
std::optional<std::time_t> todayAtGmt8(std::string_view timeOfDay, std::time_t wallNow);

// Today's price at a session minute (0 to 240): what priceAt answers.
double todayPrice(const Security& s, int minute);

// Today's numbers of a security up to a session minute.
struct Quote {
    double last, open, high, low, prev, avg;
    std::int64_t volume, amount;
    double fiveMinutesAgo; // the price five minutes before (the open before 09:35)
    int minute;            // of the session, as asked
    std::int64_t outer, inner; // 外盘 and 内盘: the volume of the buying and of the selling minutes
};
Quote quoteAt(const Security& s, int minute);

// Volume traded in one minute of today's session. The minute is one deal
// tick: its volume, at the minute's price, on the side minuteSide tells.
std::int64_t minuteVolume(const Security& s, int minute);
// The side that traded a minute: 1 buyers took the offers (the price rose),
// 2 sellers hit the bids (it fell); at an unchanged price the sides take
// turns.
int minuteSide(const Security& s, int minute);

// One K-line bar.
struct Bar {
    int date = 0; // yyyymmdd
    int time = 0; // HHMM, minute periods only
    double open = 0, high = 0, low = 0, close = 0, prev = 0;
    std::int64_t volume = 0, amount = 0;
};

// The periods of the K-line request ("type"): the high byte is the unit (1
// five minutes, 2 day, 3 week, 4 month), the low byte the multiple.
enum class Period { Min5, Min15, Min30, Min60, Day, Week, Month };
// The period of a request's code; days for an unknown code.
Period periodOfCode(int code);

// The last `count` bars of the period, oldest first, the newest one being
// today's (up to the session minute now).
std::vector<Bar> barsOf(const Security& s, Period period, int count);

// Decimals of the security's prices (3 for funds, else 2).
int decimalsOf(const Security& s);

} // namespace firmsim::demo
