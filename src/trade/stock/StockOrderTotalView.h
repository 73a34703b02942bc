#pragma once

#include "trade/framework/SMTradeQueryView.h"

// The counter's today's orders summed per stock (500/228); the sub-menu sends the query.
class StockOrderTotalView : public SMTradeQueryView {
public:
    explicit StockOrderTotalView(const gfx::Rect& frame);
    TradeRequestText queryText(bool more) override;
};
