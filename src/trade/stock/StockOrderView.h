#pragma once

#include "trade/stock/StockDateQueryView.h"

// The orders: the day's (500/8) or of a date range (500/125, 20 a page).
class StockOrderView : public StockDateQueryView {
public:
    explicit StockOrderView(const gfx::Rect& frame);
    static TradeGridRecipe recipe(bool history);
    int pageSize() override { return isHistory() ? 20 : 0; }
    TradeRequestText queryText(bool more) override;

protected:
    void queryWayChanged() override { setRecipe(recipe(isHistory())); }
};
