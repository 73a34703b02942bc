// The headline list's reading of server dates.
#include "news/KTUITitleNewsController.h"

#include "foundation/Date.h"

namespace {

// The text before its first ".", where a server date keeps its fraction.
std::string beforeFraction(const std::string& text) {
    return text.substr(0, text.find('.'));
}

} // namespace

bool KTUITitleNewsController::IsToday(const std::optional<std::string>& date) {
    if (!date) return false;
    // Server dates are GMT+8 wall-clock texts; "today" is the GMT+8 date now.
    const auto zone = foundation::TimeZone::gmtPlus8();
    const auto when = foundation::DateFormatter("yyyy-MM-dd HH:mm:ss", zone).dateFromString(beforeFraction(*date));
    if (!when) return false;
    const auto a = foundation::dateComponents(*when, zone);
    const auto b = foundation::dateComponents(foundation::Date::now(), zone);
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

std::string KTUITitleNewsController::GetTimePast(const std::optional<std::string>& date) {
    if (!date) return "未知时间";
    // The date is shown as the server wrote it: read and written in one zone.
    const auto zone = foundation::TimeZone::gmt();
    const std::string text = beforeFraction(*date);
    for (const char* pattern : {"yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm", "yyyy-MM-dd", "yyyy/MM/dd HH:mm:ss",
                                "yyyy/MM/dd HH:mm", "yyyy/MM/dd", "yyyyMMdd"})
        if (auto when = foundation::DateFormatter(pattern, zone).dateFromString(text))
            return foundation::DateFormatter("MM'月'dd'日' HH:mm", zone).stringFromDate(*when);
    return {};
}
