#pragma once

#include "firmsim/Handlers.h"
#include "firmsim/counter/CallFields.h"

#include <algorithm>
#include <cstdint>
#include <string>

// How the counter's lists read their request: a page of at most "count"
// rows after the row numbered "poststr", and a date range of "strdate" to
// "enddate" (yyyyMMdd texts).
namespace firmsim::counter {

struct ListPaging {
    std::int64_t after = 0;
    std::int64_t count = 0;
    std::int64_t position = 0;
    std::int64_t listed = 0;
    explicit ListPaging(const Call& call)
        : after(std::max<std::int64_t>(0, wholeNumber(value(call, "poststr")))),
          count(std::max<std::int64_t>(1, wholeNumber(value(call, "count")))) {}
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
        : from(value(call, fromName)), to(value(call, toName)) {}
    bool holds(const std::string& date) const { return date >= from && date <= to; }
};

} // namespace firmsim::counter
