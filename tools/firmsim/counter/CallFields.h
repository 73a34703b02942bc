#pragma once

#include <cstdint>
#include <string>

#include "firmsim/Handlers.h"

namespace firmsim::counter {

// A request pair's value, empty when the call lacks it.
inline std::string value(const Call& call, const char* name) {
    return call.envelope.value(name).value_or("");
}

// A text of at most twelve digits as a number; -1 for anything else.
inline std::int64_t wholeNumber(const std::string& text) {
    if (text.empty() || text.size() > 12 || text.find_first_not_of("0123456789") != std::string::npos) return -1;
    return std::stoll(text);
}

} // namespace firmsim::counter
