#pragma once

// The trade pages shared by ordinary and credit logins, against the demo
// counter: 张明 unless a test picks 李华 through customerIndex().

#include "trade/support/TradeOnFirmsim.h"

namespace pagetest {

using tradetest::demoOptions;

class TradePagesOnFirmsim : public tradetest::TradeOnFirmsim {};

} // namespace pagetest
