#pragma once

#include "trade/stock/StockDateQueryView.h"

// The credit contracts closed in a date range (已平仓合约), the last 7 days
// at first; at most 1000 a query.
class SMQueryHadPCView : public StockDateQueryView {
public:
    explicit SMQueryHadPCView(const gfx::Rect& frame);
    TradeRequestText queryText(bool more) override;
};
