#pragma once

#include "trade/framework/TradeGridRecipe.h"

namespace stock {
// The counter's sums per stock: name and code locked, every other field a
// column; the side's cell coloured on today's pages, all white on the
// history page.
TradeGridRecipe summaryRecipe(bool sideColours);
// The request key the summaries send under.
inline constexpr const char* kSummaryKey = "QueryRequestCJQuery";
} // namespace stock
