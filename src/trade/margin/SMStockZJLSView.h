#pragma once

#include "trade/stock/StockZJLSView.h"

// The capital-flow statement of the credit account: the ordinary statement
// over the last 7 days at first, with name and code merged in the locked
// column.
class SMStockZJLSView : public StockZJLSView {
public:
    explicit SMStockZJLSView(const gfx::Rect& frame);
};
