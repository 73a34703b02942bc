/*
 * Sends a session-only query and shows the reply by the shared summary recipe, without paging.
 */
#include "trade/stock/StockMatchTotalView.h"

#include "trade/stock/StockSummaryRecipe.h"

StockMatchTotalView::StockMatchTotalView(const gfx::Rect& frame)
    : SMTradeQueryView(frame, stock::kSummaryKey, stock::summaryRecipe(true)) {}

TradeRequestText StockMatchTotalView::queryText(bool) {
    return TradeRequestText().functions(500, 227).session();
}
