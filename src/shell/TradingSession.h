#pragma once

#include <optional>
#include <string>

// Trading-session tests on the server clock: the server time of the log-on
// answer plus the local time passed since it arrived, within one day. Both
// follow the quote service's refresh switch.

// Whether quotes should not be refreshed now: always with the refresh
// switch off; else outside the server's opening time "HH:mm-HH:mm" (both
// ends inside). An opening time without "-" defines no trading hours.
bool IsOutsideTradingSession();
// Whether the server clock is outside 09:00 to 09:35 (both ends inside);
// false with the refresh switch off.
bool IsOutsideOpeningAuction();

// The server clock in seconds of the day.
int ServerClockSeconds();
// The local time of day now, in seconds (the wall clock in the local zone).
int LocalSecondsOfDay();
// "H:m:s", "HH:mm" and the like read as seconds of the day (each field a
// whole number; missing fields count 0), reduced modulo one day; nothing for
// a text that is not of that form.
std::optional<int> SecondsOfDayFromText(const std::string& text);
