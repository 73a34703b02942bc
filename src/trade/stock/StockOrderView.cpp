/*
 * Lists orders of the day or of a date range, with the first query sent on construction. Both the
 * request and the columns depend on the history state, so queryWayChanged rebuilds the recipe.
 */
#include "trade/stock/StockOrderView.h"

StockOrderView::StockOrderView(const gfx::Rect& frame)
    : StockDateQueryView(frame, "QueryRequestWTQuery", recipe(false)) {
    prepareSomething();
}

TradeGridRecipe StockOrderView::recipe(bool history) {
    TradeGridRecipe recipe;
    recipe.leading = {TradeGridColumn::field("证券名称", "stkname"), TradeGridColumn::field("证券代码", "stkcode")};
    recipe.hidden = {"poststr", "bsflag", "stkname", "stkcode"};
    // Only a range needs the order's date, so the two-line time column is added here and its two
    // fields are hidden as separate columns.
    if (history) {
        recipe.leading.push_back(TradeGridColumn::twoLines("委托时间", "orderdate", "opertime"));
        recipe.hidden.insert(recipe.hidden.end(), {"orderdate", "opertime"});
    }
    recipe.colorField = "~bsflag";
    recipe.colorOf = TradeGridRecipe::buySellColor;
    return recipe;
}

TradeRequestText StockOrderView::queryText(bool more) {
    TradeRequestText text;
    if (isHistory())
        text.functions(500, 125).pair("strdate", startDate()).pair("enddate", endDate());
    else
        text.functions(500, 8);
    // The day's orders come in one request of up to 9999; a range goes by 20, as in pageSize(),
    // each further page starting from the last poststr.
    return text.session().pair("position", "poststr").pair("count", isHistory() ? 20 : 9999).pair("qryflag", 1)
        .pair("poststr", more ? lastPoststr() : "");
}
