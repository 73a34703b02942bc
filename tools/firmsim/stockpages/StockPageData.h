#pragma once

#include "firmsim/DemoData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace firmsim::stockpages {

// The demo security of a wire code ("600000.2"), or null.
const demo::Security* byWireCode(const std::string& text);
// The leading decimal number of a request value, held to the int range.
int toInt(const std::string& text, int fallback = 0);

} // namespace firmsim::stockpages

#include "firmsim/Handlers.h"
#include "firmsim/Server.h"

namespace firmsim::stockpages {

// The company data text of a section (504/20).
Reply companyData(const Call& call);

} // namespace firmsim::stockpages

namespace firmsim::stockpages {

// The pinyin initials of a demo name ("华辰科技" -> "HCKJ"), "" when unknown.
std::string pinyinInitials(const std::string& name);
// The demo securities a search pattern finds, at most `count`.
std::vector<const demo::Security*> searchSecurities(const std::string& pattern, int type, std::size_t count);
// The stock search (31000/10).
Reply search(const Call& call);

// The diagnosis scores of a stock (504/82) and a section's picture (504/83).
Reply diagnosisScores(const Call& call);
Reply diagnosisDetail(const Call& call);
// The JSON pages of the two-table quote grid (futures, fund net values).
void installSimpleGridPages(Server& server);

// A small bar chart as a PNG, the bars from the seed.
std::vector<std::uint8_t> diagnosisChartPng(std::uint32_t seed, int width, int height);

} // namespace firmsim::stockpages
