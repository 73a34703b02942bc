/*
 * Sends an unpaged query that needs nothing but the session, with columns from the shared bond
 * recipe.
 */
#include "trade/stock/StockBondZYKMXView.h"

#include "trade/stock/StockBondRecipe.h"

StockBondZYKMXView::StockBondZYKMXView(const gfx::Rect& frame)
    : SMTradeQueryView(frame, "StockBondZYKMXRequest", stock::bondRecipe()) {
    setPlainFailureBrackets();
}

TradeRequestText StockBondZYKMXView::queryText(bool) {
    return TradeRequestText().functions(500, 208, true).session();
}
