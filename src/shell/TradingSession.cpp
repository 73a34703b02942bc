/*
 * Decides from the quote service's texts whether the present moment lies in a trading window.
 * Texts are parsed to seconds of the day, the server clock is derived from two of them and the
 * local time, and both tests compare that clock with their window. With refresh off they answer in
 * opposite ways: outside the session, but not outside the auction.
 */
#include "shell/TradingSession.h"

#include "foundation/Date.h"
#include "quote/ZELManager.h"

#include <charconv>

namespace {

constexpr int kDay = 86400;

int modDay(long long seconds) {
    // A C++ remainder keeps the dividend's sign, so -60 needs a day added to become 86340.
    long long r = seconds % kDay;
    return static_cast<int>(r < 0 ? r + kDay : r);
}

bool refreshOn() {
    const auto& refresh = ZELManager::sharedZELManager().refresh();
    if (!refresh) return false;
    int value = 0;
    const char* begin = refresh->data();
    const char* end = begin + refresh->size();
    while (begin != end && *begin == ' ')
        ++begin;
    // A text that does not start with a number leaves value at 0, which reads as switched off.
    std::from_chars(begin, end, value);
    return value != 0;
}

} // namespace

std::optional<int> SecondsOfDayFromText(const std::string& text) {
    long long fields[3] = {0, 0, 0};
    std::size_t index = 0;
    std::size_t pos = 0;
    while (true) {
        // A third colon would ask for a fourth field, so such a text is refused.
        if (index >= 3) return std::nullopt;
        std::size_t colon = text.find(':', pos);
        std::string part = text.substr(pos, colon == std::string::npos ? std::string::npos : colon - pos);
        std::size_t b = part.find_first_not_of(' ');
        std::size_t e = part.find_last_not_of(' ');
        if (b == std::string::npos) return std::nullopt;
        part = part.substr(b, e - b + 1);
        long long v = 0;
        auto [p, ec] = std::from_chars(part.data(), part.data() + part.size(), v);
        // The cap is no clock limit: "25:00" passes and wraps to 3600, one o'clock.
        if (ec != std::errc{} || p != part.data() + part.size() || v < 0 || v > 1000000) return std::nullopt;
        fields[index++] = v;
        if (colon == std::string::npos) break;
        pos = colon + 1;
    }
    return modDay(fields[0] * 3600 + fields[1] * 60 + fields[2]);
}

int LocalSecondsOfDay() {
    auto c = foundation::dateComponents(foundation::WallClock::now(), foundation::TimeZone::local());
    return c.hour * 3600 + c.minute * 60 + c.second;
}

int ServerClockSeconds() {
    auto& manager = ZELManager::sharedZELManager();
    int logon = manager.logonTime() ? SecondsOfDayFromText(*manager.logonTime()).value_or(0) : 0;
    int server = manager.servtime() ? SecondsOfDayFromText(*manager.servtime()).value_or(0) : 0;
    // With a log-on at 09:00:00 local and 09:00:05 on the server, 10:00:00 local gives 36000 -
    // 32400 + 32405 = 36005, which is 10:00:05.
    return modDay(static_cast<long long>(LocalSecondsOfDay()) - logon + server);
}

bool IsOutsideTradingSession() {
    if (!refreshOn()) return true;
    const auto& opentime = ZELManager::sharedZELManager().opentime();
    if (!opentime) return true;
    std::size_t dash = opentime->find('-');
    if (dash == std::string::npos) return true;
    auto start = SecondsOfDayFromText(opentime->substr(0, dash));
    auto end = SecondsOfDayFromText(opentime->substr(dash + 1));
    if (!start || !end) return true;
    int now = ServerClockSeconds();
    return now < *start || now > *end;
}

bool IsOutsideOpeningAuction() {
    if (!refreshOn()) return false;
    int now = ServerClockSeconds();
    return now < 9 * 3600 || now > 9 * 3600 + 35 * 60;
}
