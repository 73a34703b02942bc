#pragma once

#include "firmsim/DemoData.h"

#include <string>

namespace firmsim::stockpages {

// The demo security of a wire code ("600000.2"), or null.
const demo::Security* byWireCode(const std::string& text);
// The leading decimal number of a request value, held to the int range.
int toInt(const std::string& text, int fallback = 0);

// The shares of the tick of a session minute: mostly a few lots, every
// eleventh minute a big order of 60,000 shares or more.
std::int64_t tickVolume(int minute);

} // namespace firmsim::stockpages

#include "firmsim/Handlers.h"

namespace firmsim::stockpages {

// The company data text of a section (504/20).
Reply companyData(const Call& call);

} // namespace firmsim::stockpages
