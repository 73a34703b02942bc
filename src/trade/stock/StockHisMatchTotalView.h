#pragma once

#include "trade/stock/StockDateQueryView.h"

// The deals of a date range summed per stock (500/229); the range starts
// as the seven days up to today. The sub-menu sends the first query.
class StockHisMatchTotalView : public StockDateQueryView {
public:
    explicit StockHisMatchTotalView(const gfx::Rect& frame);
    TradeRequestText queryText(bool more) override;
};
