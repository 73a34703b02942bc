#pragma once

#include "firmsim/DemoData.h"
#include "firmsim/RecordSet.h"

// The five bid and ask levels of a demo security around its price now
// (bj1..bj5/bl1..bl5, sj1..sj5/sl1..sl5), as the order forms' panel reads
// them; volumes in lots, made up from the security's base volume.
namespace firmsim::counter {

// The quote set of a stock-information reply: the levels, then the code and
// exchange the panel asks its own quote with.
RecordSet levelsSet(const demo::Security& security);
// The level columns appended to a set, with their values appended to row.
void addLevels(RecordSet& set, std::vector<Cell>& row, const demo::Security& security);

} // namespace firmsim::counter
