#pragma once

#include "trade/stock/StockDateQueryView.h"

// The deals: the day's (500/9) or of a date range (500/10, 20 a page).
class StockCJView : public StockDateQueryView {
public:
    explicit StockCJView(const gfx::Rect& frame);
    static TradeGridRecipe recipe(bool history);
    int pageSize() override { return isHistory() ? 20 : 0; }
    TradeRequestText queryText(bool more) override;

protected:
    void queryWayChanged() override { setRecipe(recipe(isHistory())); }
};
