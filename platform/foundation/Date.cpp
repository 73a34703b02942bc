/*
 * Supplies the current time, converts between moments and calendar fields, and writes and reads
 * dates by pattern. Formatting goes from a moment through dateComponents to fields and then walks
 * the pattern's tokens; reading walks the same tokens, collects fields and ends in
 * dateFromComponents. Both directions share the tokenizer and the day-count arithmetic, so a
 * change to either affects writing and reading alike. The only mutable state shared between calls
 * is the clock's mode and base, kept under one mutex.
 */
#include "foundation/Date.h"

#include "foundation/RunLoop.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>
#include <vector>

namespace foundation {

namespace {

// ---- The clock ---------------------------------------------------------

enum class ClockMode { System, Fixed, RunLoop };

// Mode and base belong together: both are set and read under the mutex, so that a reader never
// pairs a new mode with an old base.
struct ClockState {
    std::mutex mutex;
    ClockMode mode = ClockMode::System;
    double base = 0;
};

ClockState& clockState() {
    static ClockState state;
    return state;
}

// ---- Calendar arithmetic (proleptic Gregorian, days since 1970-01-01) ----

std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    // Rounds towards minus infinity, where plain division rounds towards zero. One second before
    // 1970 must fall on day -1: -1 / 86400 is 0, and the correction makes it -1.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last, where it shifts no other month.
    y -= m <= 2;
    const std::int64_t era = floorDiv(y, 400);
    const std::int64_t yoe = y - era * 400;
    // (153 * k + 2) / 5 is the number of days before the k-th month after March: k = 1 (April)
    // gives 31. For 1970-01-01, k is 10 and the day of the year is 306.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 146097 is the number of days in 400 years, and 719468 the distance from 0000-03-01 to
    // 1970-01-01. For 1970-01-01 this is 4 * 146097 + 135080 - 719468 = 0.
    return era * 146097 + doe - 719468;
}

void civilFromDays(std::int64_t z, std::int64_t& y, int& m, int& d) {
    z += 719468;
    const std::int64_t era = floorDiv(z, 146097);
    const std::int64_t doe = z - era * 146097;
    // The quotients take out the leap days before dividing by 365. Day 0 has doe 135080, so
    // (135080 - 92 + 3 - 0) / 365 = 369, which is March-based year 1969; the last step of the
    // function turns it into 1970 for January.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = yoe + era * 400;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y += m <= 2;
}

bool isLeap(std::int64_t y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int daysInMonth(std::int64_t y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // The month must be 1 to 12, since it indexes the table directly.
    return m == 2 && isLeap(y) ? 29 : days[m - 1];
}

const char* const kMonthNames[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kWeekdayNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                     "Thursday", "Friday", "Saturday"};

// Dates far outside any calendar we show are clamped so that arithmetic
// stays in range.
constexpr double kMaxSeconds = 1e13;

double clampSeconds(double s) {
    // NaN and the infinities become 0, that is 1970-01-01, because converting them to an integer
    // later would be undefined.
    if (!std::isfinite(s)) return 0;
    return s > kMaxSeconds ? kMaxSeconds : (s < -kMaxSeconds ? -kMaxSeconds : s);
}

// ---- Patterns ----------------------------------------------------------

struct Token {
    char letter = 0; // 0: literal text
    int count = 0;
    std::string literal;
};

std::vector<Token> tokenize(const std::string& pattern) {
    std::vector<Token> tokens;
    // Joins neighbouring literals, so that "d 'at' h" has the single literal " at " between its
    // two fields.
    auto addLiteral = [&](const std::string& text) {
        if (!tokens.empty() && tokens.back().letter == 0)
            tokens.back().literal += text;
        else
            tokens.push_back(Token{0, 0, text});
    };
    for (std::size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'') {
            // Two quotes in a row stand for one quote character here, and also inside quoted text
            // further down.
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                addLiteral("'");
                i += 2;
                continue;
            }
            std::string text;
            ++i;
            // A quoted part without a closing quote runs to the end of the pattern.
            while (i < pattern.size()) {
                if (pattern[i] == '\'') {
                    if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                        text += '\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += pattern[i++];
            }
            addLiteral(text);
            continue;
        }
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
            // A run of the same letter is one field: "yyyyMMdd" gives y with count 4, M with 2 and
            // d with 2.
            std::size_t j = i;
            while (j < pattern.size() && pattern[j] == c)
                ++j;
            // "Y" (the ISO week's year) is read as the calendar year: patterns
            // such as "YYYY-MM-dd" mean the calendar year, and the week's year
            // would put dates of the last days of December in the next year.
            tokens.push_back(Token{c == 'Y' ? 'y' : c, static_cast<int>(j - i), {}});
            i = j;
            continue;
        }
        addLiteral(std::string(1, c));
        ++i;
    }
    return tokens;
}

// Tells dateFromString whether the next field would also take digits. M counts as numeric only up
// to two letters, as longer runs are month names; literals have letter 0 and fall to the default.
bool isNumericField(const Token& t) {
    switch (t.letter) {
    case 'y':
    case 'd':
    case 'H':
    case 'h':
    case 'm':
    case 's':
    case 'S':
        return true;
    case 'M':
        return t.count <= 2;
    default:
        return false;
    }
}

std::string padded(std::int64_t value, int width) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%0*lld", width, static_cast<long long>(value));
    return buffer;
}

std::string offsetText(int offset, bool colon) {
    const char sign = offset < 0 ? '-' : '+';
    // The sign is taken off first so that the two-digit fields print properly: -12600 gives
    // "-0330", or "-03:30" with the colon.
    const int a = offset < 0 ? -offset : offset;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, colon ? "%c%02d:%02d" : "%c%02d%02d", sign, a / 3600, (a / 60) % 60);
    return buffer;
}

bool startsWithCaseInsensitive(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t k = 0; k < prefix.size(); ++k) {
        char a = text[k], b = prefix[k];
        if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
        if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
        if (a != b) return false;
    }
    return true;
}

// Matches one of the names (full, then three-letter) at text[pos].
int matchName(std::string_view text, std::size_t& pos, const char* const* names, int count) {
    // Full names are tried before short ones; otherwise "March" would match as "Mar" and leave
    // "ch" unread. pos moves only on a match.
    for (int k = 0; k < count; ++k) {
        const std::string_view full(names[k]);
        if (startsWithCaseInsensitive(text.substr(pos), full)) {
            pos += full.size();
            return k;
        }
    }
    for (int k = 0; k < count; ++k) {
        const std::string_view shortName = std::string_view(names[k]).substr(0, 3);
        if (startsWithCaseInsensitive(text.substr(pos), shortName)) {
            pos += 3;
            return k;
        }
    }
    return -1;
}

} // namespace

// ---- Date and WallClock --------------------------------------------------

Date Date::now() {
    return WallClock::now();
}

Date WallClock::now() {
    auto& state = clockState();
    std::lock_guard<std::mutex> lock(state.mutex);
    switch (state.mode) {
    case ClockMode::Fixed:
        return Date(state.base);
    case ClockMode::RunLoop:
        // base is the difference stored by useRunLoop, not a date in itself. If 1000 was asked for
        // when the loop stood at 5, base is 995, and at loop time 8 the result is 1003.
        return Date(state.base + RunLoop::main().now());
    case ClockMode::System:
        break;
    }
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    return Date(std::chrono::duration<double>(since).count());
}

void WallClock::setFixed(double secondsSince1970) {
    auto& state = clockState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.mode = ClockMode::Fixed;
    state.base = secondsSince1970;
}

void WallClock::useRunLoop(double baseSecondsSince1970) {
    auto& state = clockState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.mode = ClockMode::RunLoop;
    // Date = base at the moment of this call, then moves with the loop.
    state.base = baseSecondsSince1970 - RunLoop::main().now();
}

void WallClock::useSystem() {
    auto& state = clockState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.mode = ClockMode::System;
    state.base = 0;
}

// ---- TimeZone --------------------------------------------------------------

TimeZone TimeZone::local() {
    TimeZone zone(0);
    zone.local_ = true;
    return zone;
}

int TimeZone::secondsFromGmt(Date at) const {
    if (!local_) return offset_;
    // Rounds down before the conversion, as a plain cast would move moments before 1970 forward to
    // the next whole second.
    const std::time_t t = static_cast<std::time_t>(std::floor(clampSeconds(at.timeIntervalSince1970())));
    std::tm parts{};
    // A moment the platform cannot break down is treated as GMT.
    if (localtime_r(&t, &parts) == nullptr) return 0;
    return static_cast<int>(parts.tm_gmtoff);
}

// ---- Components --------------------------------------------------------------

DateComponents dateComponents(Date date, const TimeZone& zone) {
    const double seconds = clampSeconds(date.timeIntervalSince1970());
    // floor keeps the fraction from being negative: -0.25 splits into -1 and 0.75, which reads
    // 23:59:59.750 on 1969-12-31 in GMT.
    const double whole = std::floor(seconds);
    // Adding the offset first lets the rest of the function work as if the zone were GMT.
    const auto t = static_cast<std::int64_t>(whole) + zone.secondsFromGmt(date);
    const std::int64_t days = floorDiv(t, 86400);
    const std::int64_t rest = t - days * 86400;
    DateComponents c;
    std::int64_t year = 0;
    civilFromDays(days, year, c.month, c.day);
    c.year = static_cast<int>(year);
    c.hour = static_cast<int>(rest / 3600);
    c.minute = static_cast<int>((rest / 60) % 60);
    c.second = static_cast<int>(rest % 60);
    // The small addend makes up for binary rounding: 1.001 - 1 comes out slightly under 0.001 and
    // would otherwise floor to 0 ms. It can also lift a fraction just below one second to 1000,
    // hence the cap on the next line.
    c.millisecond = static_cast<int>(std::floor((seconds - whole) * 1000 + 1e-6));
    if (c.millisecond > 999) c.millisecond = 999;
    // 1970-01-01 was a Thursday (weekday 5).
    c.weekday = static_cast<int>(((days % 7) + 7 + 4) % 7) + 1;
    return c;
}

Date dateFromComponents(const DateComponents& c, const TimeZone& zone) {
    std::int64_t year = c.year;
    std::int64_t month0 = static_cast<std::int64_t>(c.month) - 1;
    // Whole years move out of the month before the day count, which needs a month from 1 to 12.
    // Month 13 gives month0 12, so one year more and January; month 0 gives December of the year
    // before.
    year += floorDiv(month0, 12);
    month0 -= floorDiv(month0, 12) * 12;
    // The day is added to the first of the month, so day 32 of January becomes 1 February and day
    // 0 the last day of the month before.
    const std::int64_t days = daysFromCivil(year, static_cast<int>(month0 + 1), 1) + (c.day - 1);
    const double local = static_cast<double>(days) * 86400.0 + c.hour * 3600.0 + c.minute * 60.0 + c.second +
                         c.millisecond / 1000.0;
    if (!zone.isLocal()) return Date(local - zone.secondsFromGmt());
    // The local offset depends on the moment itself: settle it in two steps.
    const double guess = local - zone.secondsFromGmt(Date(local));
    // The first offset is looked up as if the local reading were GMT, the second at the resulting
    // guess. Say a zone goes from -5 to -4 hours at 07:00 GMT and the fields read 04:00 that day:
    // the first lookup gives -5 and a guess of 09:00 GMT, the second gives -4 and the result 08:00
    // GMT.
    return Date(local - zone.secondsFromGmt(Date(guess)));
}

// ---- DateFormatter -----------------------------------------------------------

DateFormatter::DateFormatter(std::string pattern, TimeZone zone)
    : pattern_(std::move(pattern)), zone_(zone) {}

std::string DateFormatter::stringFromDate(Date date) const {
    const DateComponents c = dateComponents(date, zone_);
    std::string out;
    for (const Token& t : tokenize(pattern_)) {
        switch (t.letter) {
        case 0:
            out += t.literal;
            break;
        case 'y':
            // The double remainder keeps the two digits from being negative for years below 0.
            if (t.count == 2)
                out += padded(((c.year % 100) + 100) % 100, 2);
            else
                out += padded(c.year, t.count);
            break;
        case 'M':
            if (t.count >= 4)
                out += kMonthNames[c.month - 1];
            else if (t.count == 3)
                out += std::string(kMonthNames[c.month - 1]).substr(0, 3);
            else
                out += padded(c.month, t.count);
            break;
        case 'd':
            out += padded(c.day, t.count);
            break;
        case 'H':
            out += padded(c.hour, t.count);
            break;
        case 'h':
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            out += padded(c.hour % 12 == 0 ? 12 : c.hour % 12, t.count);
            break;
        case 'm':
            out += padded(c.minute, t.count);
            break;
        case 's':
            out += padded(c.second, t.count);
            break;
        // 45 ms is first padded to "045", since the leading zero counts: two letters give "04",
        // five give "04500".
        case 'S': {
            // Fraction of a second to `count` digits (truncated).
            std::string digits = padded(c.millisecond, 3);
            if (t.count < 3)
                digits.resize(static_cast<std::size_t>(t.count));
            else
                digits += std::string(static_cast<std::size_t>(t.count - 3), '0');
            out += digits;
            break;
        }
        case 'a':
            out += c.hour < 12 ? "AM" : "PM";
            break;
        case 'E':
            if (t.count >= 4)
                out += kWeekdayNames[c.weekday - 1];
            else
                out += std::string(kWeekdayNames[c.weekday - 1]).substr(0, 3);
            break;
        case 'Z':
        case 'x':
        case 'X':
            // The offset is the one at the formatted moment, so a local zone shows its
            // daylight-saving offset when it applies. Five letters or more add the colon.
            out += offsetText(zone_.secondsFromGmt(date), t.count >= 5);
            break;
        default:
            out += std::string(static_cast<std::size_t>(t.count), t.letter);
            break;
        }
    }
    return out;
}

std::optional<Date> DateFormatter::dateFromString(std::string_view text) const {
    const std::vector<Token> tokens = tokenize(pattern_);
    DateComponents c;
    c.weekday = 0;
    // Hour, AM/PM and offset are kept aside until the whole pattern is read, because the marker
    // may stand before or after the hour.
    std::optional<int> hour12;
    std::optional<bool> pm;
    std::optional<int> offset;
    // pos moves only over text that has matched, so it never passes the end and text.substr(pos)
    // cannot throw.
    std::size_t pos = 0;

    // Takes up to maxDigits digits and reports whether there were at least minDigits. Digits stay
    // consumed on failure, so callers give up at once.
    auto readDigits = [&](int minDigits, int maxDigits, std::int64_t& value) {
        int n = 0;
        value = 0;
        while (n < maxDigits && pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            value = value * 10 + (text[pos] - '0');
            ++pos;
            ++n;
        }
        return n >= minDigits;
    };

    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const Token& t = tokens[k];
        if (t.letter == 0) {
            // substr shortens itself at the end of the text, so a text that stops early simply
            // compares unequal.
            if (text.substr(pos, t.literal.size()) != t.literal) return std::nullopt;
            pos += t.literal.size();
            continue;
        }
        // A numeric field right before another takes exactly its width
        // ("yyyyMMdd"); otherwise it takes what digits there are.
        const bool fixed = k + 1 < tokens.size() && isNumericField(tokens[k + 1]);
        std::int64_t v = 0;
        switch (t.letter) {
        case 'y': {
            // "yy" takes exactly two digits. Other counts take one to four digits, or, right
            // before another numeric field, exactly the count but no fewer than four: "yMMdd"
            // reads "20240131" as 2024, 01, 31.
            const int width = t.count == 2 ? 2 : (fixed ? std::max(t.count, 4) : 4);
            if (!readDigits(fixed || t.count == 2 ? width : 1, width, v)) return std::nullopt;
            c.year = static_cast<int>(t.count == 2 ? 2000 + v : v);
            break;
        }
        case 'M':
            if (t.count >= 3) {
                const int m = matchName(text, pos, kMonthNames, 12);
                if (m < 0) return std::nullopt;
                c.month = m + 1;
            } else {
                if (!readDigits(fixed ? 2 : 1, 2, v) || v < 1 || v > 12) return std::nullopt;
                c.month = static_cast<int>(v);
            }
            break;
        case 'd':
            if (!readDigits(fixed ? 2 : 1, 2, v) || v < 1 || v > 31) return std::nullopt;
            c.day = static_cast<int>(v);
            break;
        case 'H':
            if (!readDigits(fixed ? 2 : 1, 2, v) || v > 23) return std::nullopt;
            c.hour = static_cast<int>(v);
            break;
        case 'h':
            if (!readDigits(fixed ? 2 : 1, 2, v) || v < 1 || v > 12) return std::nullopt;
            hour12 = static_cast<int>(v);
            break;
        case 'm':
            if (!readDigits(fixed ? 2 : 1, 2, v) || v > 59) return std::nullopt;
            c.minute = static_cast<int>(v);
            break;
        case 's':
            if (!readDigits(fixed ? 2 : 1, 2, v) || v > 59) return std::nullopt;
            c.second = static_cast<int>(v);
            break;
        case 'S': {
            const std::size_t start = pos;
            if (!readDigits(fixed ? t.count : 1, fixed ? t.count : 9, v)) return std::nullopt;
            const auto digits = static_cast<int>(pos - start);
            // Scales by the digits actually read: "5" is 5 * 1000 / 10 = 500 ms, and "123456" is
            // cut to 123 ms.
            c.millisecond = static_cast<int>(v * 1000 / static_cast<std::int64_t>(std::pow(10, digits)));
            break;
        }
        case 'a':
            if (startsWithCaseInsensitive(text.substr(pos), "AM"))
                pm = false;
            else if (startsWithCaseInsensitive(text.substr(pos), "PM"))
                pm = true;
            else
                return std::nullopt;
            pos += 2;
            break;
        case 'E':
            // The name must be a weekday but is not compared with the date, so a wrong weekday is
            // still accepted.
            if (matchName(text, pos, kWeekdayNames, 7) < 0) return std::nullopt;
            break;
        case 'Z':
        case 'x':
        case 'X': {
            // A capital Z in the text means offset zero, whichever of the three pattern letters is
            // used.
            if (pos < text.size() && text[pos] == 'Z') {
                offset = 0;
                ++pos;
                break;
            }
            // The prefix is optional and does not suffice alone: "GMT+08:00" and "+0800" are read,
            // "GMT" without a sign is refused.
            if (startsWithCaseInsensitive(text.substr(pos), "GMT")) pos += 3;
            if (pos >= text.size() || (text[pos] != '+' && text[pos] != '-')) return std::nullopt;
            const int sign = text[pos] == '-' ? -1 : 1;
            ++pos;
            std::int64_t hh = 0, mm = 0;
            if (!readDigits(2, 2, hh) || hh > 23) return std::nullopt;
            if (pos < text.size() && text[pos] == ':') ++pos;
            if (!readDigits(2, 2, mm) || mm > 59) return std::nullopt;
            offset = sign * static_cast<int>(hh * 3600 + mm * 60);
            break;
        }
        default:
            // Letters we do not know must appear as they stand.
            if (text.substr(pos, static_cast<std::size_t>(t.count)) != std::string(t.count, t.letter))
                return std::nullopt;
            pos += static_cast<std::size_t>(t.count);
            break;
        }
    }
    // Text left over after the last token makes the whole reading fail.
    if (pos != text.size()) return std::nullopt;
    // 12 AM becomes 0 and 12 PM becomes 12, through the remainder. Without a marker the hour
    // counts as AM. A 12-hour field overrides an H field; with H alone, PM adds 12 only below 12,
    // so "15 PM" stays 15.
    if (hour12)
        c.hour = (*hour12 % 12) + (pm.value_or(false) ? 12 : 0);
    else if (pm && *pm && c.hour < 12)
        c.hour += 12;
    // Checked only now because year and month may follow the day in the pattern. Without it
    // dateFromComponents would carry 31 April over to 1 May. With no year in the pattern 1970
    // applies, so 29 February is refused.
    if (c.day > daysInMonth(c.year, c.month)) return std::nullopt;
    // An offset found in the text takes precedence over the formatter's own zone.
    return dateFromComponents(c, offset ? TimeZone::fromSecondsOffset(*offset) : zone_);
}

} // namespace foundation
