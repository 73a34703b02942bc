/*
 * Holds the process-wide log-on state and estimates the server's present time from it. A log-on
 * answer's columns are copied in first, then its date and time texts are parsed into one moment.
 * If they parse, that moment is stored with two readings of a clock that runs on during sleep. The
 * two time getters add the clock's progress since those readings, so they give nothing until a
 * moment has been stored.
 */
#include "quote/ZELLogonState.h"

#include "foundation/RunLoop.h"
#include "foundation/Text.h"

#include <algorithm>
#include <array>
#include <charconv>

ZELLogonState& ZELLogonState::shared() {
    static ZELLogonState state;
    return state;
}

void ZELLogonState::applyLogonAnswer(const std::function<std::string(const char*)>& column, Clock now,
                                     double askedAt) {
    session = column("session");
    soft_version = column("newsoft_version");
    upgrade_info = column("upgrade_info");
    servurl = column("servurl");
    upgrade_url = column("url");
    config_id = column("cont_id");
    config_version = column("cont_version");
    MSP = column("MSP");
    PROVID = column("PROVID");
    reginfo = column("reginfo");
    popmsg = column("popmsg");
    refresh = column("refresh");
    phoneNum = column("phoneNum");
    servdate = column("servdate");
    servtime = column("servtime");
    opentime = column("opentime");
    lockTime = column("locktime");
    lockDesc = column("lockdesc");
    // Parts are not zero-padded: 9, 5 and 3 give "9:5:3".
    logonTime =
        std::to_string(now.hour) + ":" + std::to_string(now.minute) + ":" + std::to_string(now.second);
    if (const auto at = serverMoment(*servdate, *servtime)) serverTimeTold(*at, askedAt);
}

void ZELLogonState::serverTimeTold(foundation::Date at, double askedAt) {
    const double read = foundation::RunLoop::main().nowCountingSleep();
    // The min keeps asked from exceeding read, so the latest estimate never falls before the
    // earliest. With asked 100 and read 103, at clock 110 serverNow adds 7 seconds and
    // serverLatestNow adds 10.
    serverClock = ServerClock{at, read, std::min(askedAt, read)};
    // Needs serverClock set first, as serverLatestNow reads it; later answers leave this value
    // alone.
    if (!latestWhenFirstHeard) latestWhenFirstHeard = serverLatestNow();
}

std::optional<foundation::Date> ZELLogonState::serverNow() const {
    if (!serverClock) return std::nullopt;
    return serverClock->at.addingTimeInterval(foundation::RunLoop::main().nowCountingSleep() -
                                              serverClock->read);
}

std::optional<foundation::Date> ZELLogonState::serverLatestNow() const {
    if (!serverClock) return std::nullopt;
    return serverClock->at.addingTimeInterval(foundation::RunLoop::main().nowCountingSleep() -
                                              serverClock->asked);
}

namespace {

// A whole number of one or two digits, at most max.
std::optional<int> fieldOf(std::string_view text, int max) {
    // Admits one or two digits and no sign, so the conversion below can neither fail nor overflow.
    if (text.empty() || text.size() > 2 || text.find_first_not_of("0123456789") != std::string_view::npos)
        return std::nullopt;
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    if (value > max) return std::nullopt;
    return value;
}

// Seconds of the day of a time "H:m[:s]" (one or two digits each) or
// "HHmm[ss]".
std::optional<int> secondsOfDay(std::string_view text) {
    std::array<std::string_view, 3> parts{};
    std::size_t count = 0;
    if (text.find(':') == std::string_view::npos) {
        if (text.size() != 4 && text.size() != 6) return std::nullopt;
        for (std::size_t at = 0; at < text.size(); at += 2)
            parts[count++] = text.substr(at, 2);
    } else {
        while (true) {
            const std::size_t colon = text.find(':');
            // Tested before storing, so a fourth part is refused instead of written past the
            // array.
            if (count == parts.size()) return std::nullopt;
            // At the last part colon is npos, and substr takes all that remains.
            parts[count++] = text.substr(0, colon);
            if (colon == std::string_view::npos) break;
            text.remove_prefix(colon + 1);
        }
        if (count < 2) return std::nullopt;
    }
    const auto hour = fieldOf(parts[0], 23);
    const auto minute = fieldOf(parts[1], 59);
    const auto second = count == 3 ? fieldOf(parts[2], 59) : std::optional<int>(0);
    if (!hour || !minute || !second) return std::nullopt;
    // "9:30" and "0930" both give 9 * 3600 + 30 * 60 + 0 = 34200.
    return *hour * 3600 + *minute * 60 + *second;
}

} // namespace

std::optional<foundation::Date> ZELLogonState::serverMoment(std::string_view servdate,
                                                            std::string_view servtime) {
    static const foundation::DateFormatter digits("yyyyMMdd", foundation::TimeZone::gmtPlus8());
    static const foundation::DateFormatter dashed("yyyy-MM-dd", foundation::TimeZone::gmtPlus8());
    const std::string date = foundation::text::trim(servdate);
    // Length alone picks the format; any other length, empty included, gives no day.
    const auto day = date.size() == 8    ? digits.dateFromString(date)
                     : date.size() == 10 ? dashed.dateFromString(date)
                                         : std::nullopt;
    const auto seconds = secondsOfDay(foundation::text::trim(servtime));
    if (!day || !seconds) return std::nullopt;
    // The day parses as midnight GMT+8, so adding the seconds gives the moment whatever the
    // phone's time zone.
    return day->addingTimeInterval(*seconds);
}
