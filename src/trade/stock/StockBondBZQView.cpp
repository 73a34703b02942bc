/*
 * Sends an unpaged query that carries only the session, and lays the reply out by the shared bond
 * recipe.
 */
#include "trade/stock/StockBondBZQView.h"

#include "trade/stock/StockBondRecipe.h"

StockBondBZQView::StockBondBZQView(const gfx::Rect& frame)
    : SMTradeQueryView(frame, "StockBondBZQRequest", stock::bondRecipe()) {
    setPlainFailureBrackets();
}

TradeRequestText StockBondBZQView::queryText(bool) {
    return TradeRequestText().functions(500, 207, true).session();
}
