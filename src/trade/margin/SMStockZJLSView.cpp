/*
 * Sets up the inherited statement page: the date bar's start is chosen before its dates are read,
 * then the columns.
 */
#include "trade/margin/SMStockZJLSView.h"

#include "trade/margin/NameCodeRecipe.h"

SMStockZJLSView::SMStockZJLSView(const gfx::Rect& frame) : StockZJLSView(frame) {
    dateBar().setStartDateByIsToday(false);
    readDates();
    setRecipe(margin::nameCodeRecipe({"stkname", "stkcode"}));
    setSingleLockedValue(false);
}
