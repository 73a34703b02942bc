/*
 * Gives the date query base its grid recipe and its request text, which is built from the dates
 * chosen at that moment and ignores the paging flag.
 */
#include "trade/stock/StockZJLSView.h"

StockZJLSView::StockZJLSView(const gfx::Rect& frame)
    : StockDateQueryView(frame, "QueryRequestCapitalFlow", recipe()) {
    setSingleLockedValue();
}

TradeGridRecipe StockZJLSView::recipe() {
    TradeGridRecipe recipe;
    recipe.leftAligned = 1;
    return recipe;
}

TradeRequestText StockZJLSView::queryText(bool) {
    return TradeRequestText().functions(500, 54).session().pair("strdate", startDate()).pair("enddate", endDate())
        .pair("count", 1000).pair("poststr", "");
}
