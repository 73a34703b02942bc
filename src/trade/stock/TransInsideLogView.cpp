/*
 * Gives the date query base a grid of the reply's fields and a request text built from the dates
 * chosen at that moment; the paging flag is ignored, so a follow-up would repeat the request.
 */
#include "trade/stock/TransInsideLogView.h"

namespace {

TradeGridRecipe logRecipe() {
    TradeGridRecipe recipe; // every field of the reply, in its order
    recipe.leftAligned = 0;
    return recipe;
}

} // namespace

TransInsideLogView::TransInsideLogView(const gfx::Rect& frame)
    : TradeDateQueryView(frame, kLogKey, logRecipe()) {
    setSingleLockedValue();
}

TradeRequestText TransInsideLogView::queryText(bool) {
    return TradeRequestText()
        .functions(500, 118)
        .session()
        .pair("fundid", "")
        .pair("moneytype", "")
        .pair("strdate", startDate())
        .pair("enddate", endDate());
}
