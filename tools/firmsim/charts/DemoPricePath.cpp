#include "firmsim/charts/DemoPricePath.h"

#include <algorithm>
#include <functional>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>

namespace firmsim::demo {

int decimalsOf(const Security& s) {
    return s.classId == kFundClassId ? 3 : 2;
}

namespace {

std::atomic<std::int64_t> fixedTime{-1};
// Seconds the running clock stands ahead of the wall clock.
std::atomic<std::int64_t> clockOffset{0};

constexpr int kMinutes = 240; // session minutes; a day has 241 points (0 is the open)

double roundTo(double value, int decimals) {
    const double f = decimals == 3 ? 1000.0 : 100.0;
    return std::round(value * f) / f;
}

// The date of the weekday `back` trading days before today (0: today, or the
// last weekday when today is a weekend day), as yyyymmdd.
int tradingDate(int back) {
    std::time_t t = now() + 8 * 3600;
    std::tm tm{};
    for (;;) {
        gmtime_r(&t, &tm);
        if (tm.tm_wday != 0 && tm.tm_wday != 6) {
            if (back == 0) break;
            --back;
        }
        t -= 86400;
    }
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

// A number in [0, 1) that looks random but is fixed by its arguments.
double noise(double a, double b) {
    const double x = std::sin(a * 12.9898 + b * 78.233) * 43758.5453;
    return x - std::floor(x);
}

// The same, varying smoothly with x (between whole x the values blend).
double smoothNoise(double x, double b) {
    const double i = std::floor(x), f = x - i;
    const double w = f * f * (3 - 2 * f);
    return noise(i, b) * (1 - w) + noise(i + 1, b) * w;
}

double seed(const Security& s, int k, double scale, double offset) {
    return std::sin(k * scale + offset + s.phase * 1.7);
}

// A trading day k days back (0 is today): its previous close and its path
// as a function of the session minute. Its close is where day k - 1 starts.
struct PastDay {
    int k = 0;
    double prev = 0;
    double close = 0;
    double gap = 0, trend = 0, a = 0, b = 0, phase = 0;
    int j = 1;
    double volumeFactor = 1;

    // The shape about the previous close at minute m: an opening gap that
    // fades, the day's move spread over the session, two swings and a
    // ripple of ticks.
    double shape(int m) const {
        const double t = double(m) / kMinutes;
        const double swings = a * std::sin(M_PI * t * j) + b * std::sin(M_PI * t * 5);
        const double ticks = 0.005 * (smoothNoise(m / 6.0, k + phase) - 0.5) + 0.0008 * (noise(m, k + phase) - 0.5);
        return gap * (1 - t) + trend * t + swings + (m == 0 || m == kMinutes ? 0 : ticks);
    }
    double price(int m, int decimals) const {
        if (k > 0 && m >= kMinutes) return close;
        return roundTo(prev * (1 + shape(m)), decimals);
    }
};

PastDay dayShape(const Security& s, int k) {
    PastDay d{};
    d.k = k;
    d.phase = s.phase * 3.1;
    // Close-to-close change: slow swings, faster ones, a random part and a
    // slight rise.
    d.trend = 0.010 * seed(s, k, 0.21, 0) + 0.006 * seed(s, k, 0.53, 1.3) + 0.005 * seed(s, k, 1.37, 2.1) +
              0.024 * (noise(k, s.phase) - 0.5) + 0.0004;
    d.gap = 0.01 * (noise(k + 0.5, s.phase) - 0.5);
    const double a = seed(s, k, 0.57, 2.8), b = seed(s, k, 1.13, 0.9);
    d.a = (a < 0 ? -1 : 1) * (0.006 + 0.008 * std::fabs(a));
    d.b = (b < 0 ? -1 : 1) * (0.003 + 0.004 * std::fabs(b));
    d.j = 1 + (k % 3);
    d.volumeFactor = 0.6 + 0.8 * noise(k + 0.25, s.phase) + 0.3 * std::fabs(d.trend) / 0.02;
    return d;
}

// The day k back, given its close.
PastDay pastDay(const Security& s, int k, double close) {
    PastDay d = dayShape(s, k);
    d.close = close;
    d.prev = roundTo(close / (1 + d.trend), decimalsOf(s));
    return d;
}

// Volume of minute m of a day: heavy at the open, again towards the close,
// with some scatter.
std::int64_t volumeAt(const Security& s, const PastDay& d, int m) {
    const double shape = 0.55 + 1.5 * std::exp(-m / 18.0) + 0.7 * std::exp(-(kMinutes - m) / 25.0);
    const double scatter = 0.45 + 1.1 * noise(m + 0.37, d.k + s.phase);
    return std::int64_t(double(s.baseVolume) / kMinutes * shape * scatter * d.volumeFactor) / 100 * 100 + 100;
}

std::int64_t pastMinuteVolume(const Security& s, const PastDay& d, int, int m) {
    return volumeAt(s, d, m);
}

// The days back from today, cached per security (they do not change within
// a day).
struct History {
    int today = 0;
    std::vector<PastDay> days; // days[k - 1] is k days back
};

std::mutex historyMutex;
std::map<std::pair<std::string, int>, History> histories;

const PastDay& pastDayAt(const Security& s, int k) {
    std::lock_guard<std::mutex> lock(historyMutex);
    History& h = histories[{s.code, s.market}];
    const int today = tradingDate(0);
    if (h.today != today) {
        h.today = today;
        h.days.clear();
    }
    while (int(h.days.size()) < k) {
        const double close = h.days.empty() ? s.prevClose : h.days.back().prev;
        h.days.push_back(pastDay(s, int(h.days.size()) + 1, close));
    }
    return h.days[std::size_t(k - 1)];
}

// Minute bars of one day: minutes grouped by n, up to minute `upTo`.
void appendMinuteBars(std::vector<Bar>& out, int date, int n, int upTo, double prev,
                      const std::function<double(int)>& price, const std::function<std::int64_t(int)>& volume) {
    double previous = prev;
    for (int end = n; end - n < upTo && end <= kMinutes; end += n) {
        Bar b;
        b.date = date;
        b.time = minuteTime(end);
        const int from = end == n ? 0 : end - n + 1;
        const int to = std::min(end, upTo);
        b.open = price(from);
        b.high = b.low = b.open;
        double sum = 0;
        int count = 0;
        for (int m = from; m <= to; ++m) {
            const double p = price(m);
            b.high = std::max(b.high, p);
            b.low = std::min(b.low, p);
            b.volume += volume(m);
            sum += p;
            ++count;
        }
        b.close = price(to);
        b.prev = previous;
        b.amount = std::int64_t(double(b.volume) * (sum / count));
        previous = b.close;
        out.push_back(b);
    }
}

Bar dayBar(const Security& s, int k) {
    Bar b;
    b.date = tradingDate(k);
    if (k == 0) {
        const Quote q = quoteAt(s, sessionMinute());
        b.open = q.open;
        b.high = q.high;
        b.low = q.low;
        b.close = q.last;
        b.prev = q.prev;
        b.volume = q.volume;
        b.amount = q.amount;
        return b;
    }
    const PastDay& d = pastDayAt(s, k);
    const int decimals = decimalsOf(s);
    b.open = b.high = b.low = d.price(0, decimals);
    double sum = 0;
    for (int m = 0; m <= kMinutes; ++m) {
        const double p = d.price(m, decimals);
        b.high = std::max(b.high, p);
        b.low = std::min(b.low, p);
        b.volume += pastMinuteVolume(s, d, k, m);
        sum += p;
    }
    b.close = d.close;
    b.prev = d.prev;
    b.amount = std::int64_t(double(b.volume) * (sum / (kMinutes + 1)));
    return b;
}

// Merges day bars into one bar per group (week or month).
std::vector<Bar> groupDays(const std::vector<Bar>& days, const std::function<int(int)>& groupOf) {
    std::vector<Bar> out;
    int group = -1;
    for (const Bar& d : days) {
        const int g = groupOf(d.date);
        if (out.empty() || g != group) {
            out.push_back(d);
            group = g;
            continue;
        }
        Bar& b = out.back();
        b.date = d.date;
        b.high = std::max(b.high, d.high);
        b.low = std::min(b.low, d.low);
        b.close = d.close;
        b.volume += d.volume;
        b.amount += d.amount;
    }
    return out;
}

// Days since 1970 of a yyyymmdd date.
int dayNumber(int date) {
    std::tm tm{};
    tm.tm_year = date / 10000 - 1900;
    tm.tm_mon = date / 100 % 100 - 1;
    tm.tm_mday = date % 100;
    return int(timegm(&tm) / 86400);
}

} // namespace

std::time_t now() {
    const std::int64_t fixed = fixedTime.load();
    return fixed >= 0 ? std::time_t(fixed) : std::time(nullptr) + std::time_t(clockOffset.load());
}

void setFixedTime(std::optional<std::time_t> time) {
    fixedTime.store(time ? std::int64_t(*time) : -1);
}

void runClockFrom(std::optional<std::time_t> moment) {
    clockOffset.store(moment ? std::int64_t(*moment) - std::int64_t(std::time(nullptr)) : 0);
}

std::optional<std::time_t> todayAtGmt8(std::string_view timeOfDay, std::time_t wallNow) {
    // Two digits, ":", two digits, and optionally ":" and two more.
    auto twoDigits = [&](std::size_t at) -> std::optional<int> {
        if (at + 2 > timeOfDay.size()) return std::nullopt;
        const char a = timeOfDay[at], b = timeOfDay[at + 1];
        if (a < '0' || a > '9' || b < '0' || b > '9') return std::nullopt;
        return (a - '0') * 10 + (b - '0');
    };
    if (timeOfDay.size() != 5 && timeOfDay.size() != 8) return std::nullopt;
    if (timeOfDay[2] != ':' || (timeOfDay.size() == 8 && timeOfDay[5] != ':')) return std::nullopt;
    const auto hours = twoDigits(0), minutes = twoDigits(3);
    const auto seconds = timeOfDay.size() == 8 ? twoDigits(6) : std::optional<int>(0);
    if (!hours || !minutes || !seconds || *hours > 23 || *minutes > 59 || *seconds > 59) return std::nullopt;
    constexpr std::time_t kGmt8 = 8 * 3600;
    const std::time_t dayStart = (wallNow + kGmt8) / 86400 * 86400 - kGmt8;
    return dayStart + *hours * 3600 + *minutes * 60 + *seconds;
}

double todayPrice(const Security& s, int minute) {
    PastDay d = dayShape(s, 0);
    d.prev = s.prevClose;
    return d.price(std::clamp(minute, 0, kMinutes), decimalsOf(s));
}

std::int64_t minuteVolume(const Security& s, int minute) {
    PastDay d = dayShape(s, 0);
    return volumeAt(s, d, minute);
}

namespace {

// The side of minute m from its price and the price of the minute before.
int sideOf(double now, double before, int m) {
    if (now != before) return now > before ? 1 : 2;
    return m % 2 == 0 ? 1 : 2; // at an unchanged price either side may trade
}

} // namespace

int minuteSide(const Security& s, int minute) {
    return sideOf(priceAt(s, minute), priceAt(s, std::max(0, minute - 1)), minute);
}

Quote quoteAt(const Security& s, int minute) {
    Quote q{};
    q.prev = s.prevClose;
    q.open = priceAt(s, 0);
    q.high = q.low = q.open;
    double sum = 0, before = q.open;
    for (int m = 0; m <= minute; ++m) {
        const double p = priceAt(s, m);
        q.high = std::max(q.high, p);
        q.low = std::min(q.low, p);
        sum += p;
        const std::int64_t volume = minuteVolume(s, m);
        q.volume += volume;
        (sideOf(p, before, m) == 1 ? q.outer : q.inner) += volume;
        before = p;
    }
    q.last = priceAt(s, minute);
    q.fiveMinutesAgo = priceAt(s, std::max(0, minute - 5));
    q.minute = minute;
    q.avg = sum / (minute + 1);
    q.amount = static_cast<std::int64_t>(static_cast<double>(q.volume) * q.avg);
    return q;
}

Period periodOfCode(int code) {
    switch (code) {
    case 0x101:
        return Period::Min5;
    case 0x103:
        return Period::Min15;
    case 0x106:
        return Period::Min30;
    case 0x10c:
        return Period::Min60;
    case 0x301:
        return Period::Week;
    case 0x401:
        return Period::Month;
    default:
        return Period::Day;
    }
}

std::vector<Bar> barsOf(const Security& s, Period period, int count) {
    std::vector<Bar> bars;
    if (count <= 0) return bars;
    const int decimals = decimalsOf(s);
    if (period == Period::Min5 || period == Period::Min15 || period == Period::Min30 || period == Period::Min60) {
        const int n = period == Period::Min5 ? 5 : period == Period::Min15 ? 15 : period == Period::Min30 ? 30 : 60;
        // Today's bars, then whole earlier days in front, until there are enough.
        std::vector<Bar> today;
        appendMinuteBars(
            today, tradingDate(0), n, std::max(sessionMinute(), 1), s.prevClose,
            [&](int m) { return priceAt(s, m); }, [&](int m) { return minuteVolume(s, m); });
        bars = today;
        for (int k = 1; int(bars.size()) < count; ++k) {
            const PastDay& d = pastDayAt(s, k);
            std::vector<Bar> day;
            appendMinuteBars(
                day, tradingDate(k), n, kMinutes, d.prev, [&](int m) { return d.price(m, decimals); },
                [&](int m) { return pastMinuteVolume(s, d, k, m); });
            bars.insert(bars.begin(), day.begin(), day.end());
        }
    } else {
        // Enough days for the groups: a month has at most 23 trading days.
        const int perGroup = period == Period::Day ? 1 : period == Period::Week ? 5 : 23;
        const int days = count * perGroup + perGroup;
        std::vector<Bar> daily;
        daily.reserve(std::size_t(days));
        for (int k = days - 1; k >= 0; --k)
            daily.push_back(dayBar(s, k));
        if (period == Period::Day)
            bars = std::move(daily);
        else if (period == Period::Week)
            // Weeks run Monday to Friday: 1970-01-05 was a Monday.
            bars = groupDays(daily, [](int date) { return (dayNumber(date) - 4) / 7; });
        else
            bars = groupDays(daily, [](int date) { return date / 100; });
    }
    if (int(bars.size()) > count) bars.erase(bars.begin(), bars.end() - count);
    return bars;
}

} // namespace firmsim::demo
