#pragma once

#include "firmsim/RecordSet.h"
#include "firmsim/charts/DemoPricePath.h"

#include <string>
#include <vector>

namespace firmsim {

class Server;

namespace demo {

// The answer to the intraday request (31000/1): the quote row, the minutes
// from `fromTime` (HHMM, 0 for the whole day), the bid and ask levels and
// the information-mine markers.
std::vector<RecordSet> intradaySets(const Security& s, int fromTime);

// The answer to the K-line request (31000/22): the header row
// ("hq.kxbase"), the latest quote ("hq.zx"), `count` bars of the period
// ("hq.kx"), the moving averages ("USEMA") and the indicator sets named.
std::vector<RecordSet> klineSets(const Security& s, Period period, int count,
                                 const std::vector<std::string>& indicatorSets);
// The indicator sets a "techname" pair asks for: "USEMA|3|5|10|30" followed
// by ":NAME|..." pieces.
std::vector<std::string> indicatorSetsOf(const std::string& techname);
// The ten pane indicators' set names, in the pane's order.
const std::vector<std::string>& paneIndicatorSets();

} // namespace demo

// 31000/1 and 31000/22 of the demo market.
void installChartHandlers(Server& server);

} // namespace firmsim
