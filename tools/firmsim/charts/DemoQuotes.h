#pragma once

#include "firmsim/DemoData.h"
#include "firmsim/RecordSet.h"
#include "firmsim/charts/DemoPricePath.h"

#include <string>

namespace firmsim::demo {

// The record sets of today's quotes, all taken from the price path: a list
// row's fields, the detail pages' quote row, the minute set and the
// information-mine markers.

// One field of a quote row (by its definition's name).
Cell fieldValue(const FieldDef& f, const Security& s, const Quote& q);
// The quote row the detail pages read: every field, the five bid and ask
// levels, limits, average price, outer and inner volume, imbalance, update
// time and precision.
RecordSet quoteRow(const Security& s, int minute, const std::string& info);
// Today's minutes (hqtm, zjcj, cjsl, cjjj) from the first minute whose time
// is at or after `fromTime` (HHMM; 0 for the whole day) up to `upTo`.
RecordSet minuteSet(const Security& s, int upTo, int fromTime = 0);
// Today's information-mine markers ("get xxld"): their minute of the day as
// minutes since midnight.
RecordSet mineSet(const Security& s);

} // namespace firmsim::demo
