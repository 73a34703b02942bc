#pragma once

#include "trade/framework/TradeGridRecipe.h"

namespace stock {
// The bond lists: product name and code locked, every other field of the
// reply but the paging position a column, all white.
TradeGridRecipe bondRecipe();
} // namespace stock
