#pragma once

#include "trade/framework/SMTradeQueryView.h"

// the bond pledge store in detail (500/208), the whole list at once; the sub-menu sends the query.
class StockBondZYKMXView : public SMTradeQueryView {
public:
    explicit StockBondZYKMXView(const gfx::Rect& frame);
    TradeRequestText queryText(bool more) override;
};
