#pragma once

#include "trade/stock/StockDateQueryView.h"

// The repos not yet expired within a date range (500/203), the last seven
// days at first; the sub-menu sends the first query.
class StockBondWDQHGView : public StockDateQueryView {
public:
    explicit StockBondWDQHGView(const gfx::Rect& frame);
    TradeRequestText queryText(bool more) override;
};
