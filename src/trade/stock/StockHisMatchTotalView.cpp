/*
 * Sums deals over a date range. The dates are reread after the bar's start is moved, replacing the
 * copy the base constructor took.
 */
#include "trade/stock/StockHisMatchTotalView.h"

#include "trade/stock/StockSummaryRecipe.h"

StockHisMatchTotalView::StockHisMatchTotalView(const gfx::Rect& frame)
    : StockDateQueryView(frame, stock::kSummaryKey, stock::summaryRecipe(false)) {
    dateBar().setStartDateByIsToday(false);
    readDates();
}

TradeRequestText StockHisMatchTotalView::queryText(bool) {
    return TradeRequestText().functions(500, 229).pair("strdate", startDate()).pair("enddate", endDate()).session();
}
