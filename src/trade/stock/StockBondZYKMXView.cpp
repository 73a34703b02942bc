#include "trade/stock/StockBondZYKMXView.h"

#include "trade/stock/StockBondRecipe.h"

StockBondZYKMXView::StockBondZYKMXView(const gfx::Rect& frame) : SMTradeQueryView(frame, "StockBondZYKMXRequest", stock::bondRecipe()) {}

TradeRequestText StockBondZYKMXView::queryText(bool) {
    return TradeRequestText().functions(500, 208, true).session();
}
