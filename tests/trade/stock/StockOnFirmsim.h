#pragma once

// The stock pages against the demo counter, with 张明 logged in.

#include "trade/support/TradeOnFirmsim.h"

namespace stocktest {

using tradetest::demoOptions;

class StockOnFirmsim : public tradetest::TradeOnFirmsim {};

} // namespace stocktest
