#pragma once

#include "trade/framework/SMTradeQueryView.h"

// The counter's today's deals summed per stock (500/227); the sub-menu sends the query.
class StockMatchTotalView : public SMTradeQueryView {
public:
    explicit StockMatchTotalView(const gfx::Rect& frame);
    TradeRequestText queryText(bool more) override;
};
