#pragma once

#include "firmsim/Handlers.h"

#include <algorithm>
#include <cstdint>
#include <string>

// How the counter's lists read their request: a page of at most "count"
// rows after the row numbered "poststr", and a date range of "strdate" to
// "enddate" (yyyyMMdd texts).
namespace firmsim::counter {

inline std::string requestValue(const Call& call, const char* name) {
    return call.envelope.value(name).value_or("");
}

inline std::int64_t wholeNumberOf(const std::string& text) {
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoll(text);
}

struct ListPaging {
    std::int64_t after = 0;
    std::int64_t count = 0;
    std::int64_t position = 0;
    std::int64_t listed = 0;
    explicit ListPaging(const Call& call)
        : after(std::max<std::int64_t>(0, wholeNumberOf(requestValue(call, "poststr")))),
          count(std::max<std::int64_t>(1, wholeNumberOf(requestValue(call, "count")))) {}
    // Counts the row; true when it belongs on this page.
    bool take() {
        ++position;
        if (position <= after || listed >= count) return false;
        ++listed;
        return true;
    }
};

struct DateRange {
    std::string from, to;
    DateRange(const Call& call, const char* fromName = "strdate", const char* toName = "enddate")
        : from(requestValue(call, fromName)), to(requestValue(call, toName)) {}
    bool holds(const std::string& date) const { return date >= from && date <= to; }
};

} // namespace firmsim::counter
