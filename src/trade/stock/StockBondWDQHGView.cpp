/*
 * Queries repos by date range. The constructor moves the bar's start off today, then rereads the
 * dates, because the base constructor had already copied the earlier range.
 */
#include "trade/stock/StockBondWDQHGView.h"

#include "trade/stock/StockBondRecipe.h"

StockBondWDQHGView::StockBondWDQHGView(const gfx::Rect& frame)
    : StockDateQueryView(frame, "StockBondWDQHGRequest", stock::bondRecipe(), 30) {
    dateBar().setStartDateByIsToday(false);
    readDates();
    setPlainFailureBrackets();
}

TradeRequestText StockBondWDQHGView::queryText(bool) {
    return TradeRequestText().functions(500, 203, true).session().pair("begindate", startDate())
        .pair("enddate", endDate());
}
