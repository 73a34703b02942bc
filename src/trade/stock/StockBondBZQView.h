#pragma once

#include "trade/framework/SMTradeQueryView.h"

// the standard bonds (500/207), the whole list at once; the sub-menu sends the query.
class StockBondBZQView : public SMTradeQueryView {
public:
    explicit StockBondBZQView(const gfx::Rect& frame);
    TradeRequestText queryText(bool more) override;
};
