#pragma once

#include <cstdint>
#include <vector>

#include "market/charts/kpDay.h"
#include "market/charts/kpIndData.h"

class ZELTCRS;

// How the K-line chart reads the record sets of its answer: the bars, and
// the values of an indicator per bar. Prices are scaled by the stock's
// magnification; each reader starts at the set's first record, and reads
// nothing of a set whose records hold no cell (ZELTCRS::recordsWithCells).

// The bars of a "hq.kx" set, oldest first (none for a set without rows).
std::vector<kpDay> kpReadKlineBars(ZELTCRS& set, std::int32_t magnification);
// The up to four lines of an indicator set, its first four columns in
// order; a value the server marks as missing is flagged so.
kpIndList kpReadIndicatorValues(ZELTCRS& set, std::int32_t magnification);
// The volume pane: line 0 is each bar's own volume (and direction), lines
// 1 to 3 the set's "AVOLMA0" to "AVOLMA2" averages, unscaled.
kpIndList kpReadVolumeAverages(ZELTCRS& set, const std::vector<kpDay>& bars);
