#pragma once

#include "trade/stock/StockDateQueryView.h"

// Delivery notes (type 0; 3 those of the credit account), allotment numbers
// (1) and lottery results (2) of a date range, the last 7 days at first;
// 40 rows a page, the pull-up adds the next page.
class SMStockJiaogeView : public StockDateQueryView {
public:
    static constexpr int kPageCount = 40;

    SMStockJiaogeView(const gfx::Rect& frame, int type);
    int pageSize() override { return kPageCount; }
    TradeRequestText queryText(bool more) override;
    // The function pair of the page's type.
    TradeRequestText getRequestUrl() const;
    int type() const { return type_; }

private:
    int type_ = 0;
};
