#pragma once

#include "trade/stock/StockDateQueryView.h"

// The capital-flow statement of a date range (500/54): every field of the
// reply as a column, the first one locked; no paging. The sub-menu sends
// the first query.
class StockZJLSView : public StockDateQueryView {
public:
    explicit StockZJLSView(const gfx::Rect& frame);
    static TradeGridRecipe recipe();
    TradeRequestText queryText(bool more) override;
};
