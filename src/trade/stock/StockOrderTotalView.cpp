/*
 * Differs from the deals summary only in its function number; the key and recipe are shared.
 */
#include "trade/stock/StockOrderTotalView.h"

#include "trade/stock/StockSummaryRecipe.h"

StockOrderTotalView::StockOrderTotalView(const gfx::Rect& frame)
    : SMTradeQueryView(frame, stock::kSummaryKey, stock::summaryRecipe(true)) {}

TradeRequestText StockOrderTotalView::queryText(bool) {
    return TradeRequestText().functions(500, 228).session();
}
