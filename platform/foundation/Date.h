#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

// Seconds between 1970-01-01 and 2001-01-01 (the reference date), GMT.
inline constexpr double kTimeIntervalSince1970OfReferenceDate = 978307200.0;

// A point in time: seconds since 1970-01-01 00:00:00 GMT.
class Date {
public:
    constexpr Date() = default;
    constexpr explicit Date(double secondsSince1970) : seconds_(secondsSince1970) {}

    // The current time by the WallClock.
    static Date now();
    static Date fromReferenceDate(double secondsSince2001) {
        return Date(secondsSince2001 + kTimeIntervalSince1970OfReferenceDate);
    }

    double timeIntervalSince1970() const { return seconds_; }
    double sinceReferenceDate() const { return seconds_ - kTimeIntervalSince1970OfReferenceDate; }
    double timeIntervalSince(Date other) const { return seconds_ - other.seconds_; }
    Date addingTimeInterval(double seconds) const { return Date(seconds_ + seconds); }

    friend bool operator==(Date a, Date b) { return a.seconds_ == b.seconds_; }
    friend bool operator!=(Date a, Date b) { return a.seconds_ != b.seconds_; }
    friend bool operator<(Date a, Date b) { return a.seconds_ < b.seconds_; }
    friend bool operator<=(Date a, Date b) { return a.seconds_ <= b.seconds_; }
    friend bool operator>(Date a, Date b) { return a.seconds_ > b.seconds_; }
    friend bool operator>=(Date a, Date b) { return a.seconds_ >= b.seconds_; }

private:
    double seconds_ = 0;
};

// Where "now" comes from: the system clock (default), a fixed time, or a base
// time plus the main run loop's clock (so that virtual-clock tests see time
// pass as they advance the loop).
class WallClock {
public:
    static Date now();
    static void setFixed(double secondsSince1970);
    static void useRunLoop(double baseSecondsSince1970);
    static void useSystem();
};

// A time zone: a fixed offset from GMT, or the process's local zone (whose
// offset may vary with daylight-saving time).
class TimeZone {
public:
    static TimeZone gmt() { return TimeZone(0); }
    static TimeZone gmtPlus8() { return TimeZone(8 * 3600); }
    static TimeZone local();
    static TimeZone fromSecondsOffset(int secondsFromGmt) { return TimeZone(secondsFromGmt); }

    bool isLocal() const { return local_; }
    // Offset from GMT at the given moment.
    int secondsFromGmt(Date at = Date::now()) const;

private:
    explicit TimeZone(int offset) : offset_(offset) {}
    int offset_ = 0;
    bool local_ = false;
};

// The calendar fields of a moment in a zone (Gregorian; weekday 1 = Sunday
// .. 7 = Saturday as the platform counts).
struct DateComponents {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int weekday = 5;
};

DateComponents dateComponents(Date date, const TimeZone& zone);
// The moment of the given fields in the zone (weekday ignored). Fields out of
// range carry over (month 13 is January of the next year).
Date dateFromComponents(const DateComponents& components, const TimeZone& zone);

// Writes and reads dates by an ICU-style pattern: y (yy: two digits, else the
// full year; Y is taken as y, see below; reading "yy" gives 20yy), M (M, MM: number; MMM, MMMM: English month
// name), d, H, h, m, s, S (fraction digits), a (AM/PM), E (EEE: "Sun", EEEE: "Sunday"), Z/ZZZZZ (offset), and
// literal text in single quotes ('' is a quote). Any other non-letter stands for itself. Reading is strict:
// the whole text must match and every field must be in range, else nothing. Fields missing from the pattern
// come from 1970-01-01 00:00:00 in the formatter's zone. "YYYY" (the week-based year elsewhere) means the
// calendar year here, so that "YYYY-MM-dd" never shifts a date at the turn of the year.
class DateFormatter {
public:
    explicit DateFormatter(std::string pattern, TimeZone zone = TimeZone::gmtPlus8());

    const std::string& pattern() const { return pattern_; }
    void setPattern(std::string pattern) { pattern_ = std::move(pattern); }
    const TimeZone& timeZone() const { return zone_; }
    void setTimeZone(TimeZone zone) { zone_ = zone; }

    std::string stringFromDate(Date date) const;
    std::optional<Date> dateFromString(std::string_view text) const;

private:
    std::string pattern_;
    TimeZone zone_;
};

} // namespace foundation
