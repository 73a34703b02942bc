/*
 * Lists deals, querying at once with the day's layout. The history state picks the function, date
 * field and page size together, and queryWayChanged swaps the recipe when it changes.
 */
#include "trade/stock/StockCJView.h"

StockCJView::StockCJView(const gfx::Rect& frame) : StockDateQueryView(frame, "QueryRequestCJQuery", recipe(false)) {
    prepareSomething();
}

TradeGridRecipe StockCJView::recipe(bool history) {
    // The date field's name differs by mode; using one variable keeps the time column and the
    // hidden list in step.
    const char* date = history ? "bizdate" : "trddate";
    TradeGridRecipe recipe;
    recipe.leading = {TradeGridColumn::field("证券名称", "stkname"), TradeGridColumn::field("证券代码", "stkcode"),
                      TradeGridColumn::twoLines("成交时间", date, "matchtime")};
    recipe.hidden = {"poststr", "stkname", "stkcode", date, "matchtime"};
    recipe.colorField = "~bsflag";
    recipe.colorOf = TradeGridRecipe::buyElseSellColor;
    return recipe;
}

TradeRequestText StockCJView::queryText(bool more) {
    TradeRequestText text;
    if (isHistory())
        text.functions(500, 10).pair("strdate", startDate()).pair("enddate", endDate());
    else
        text.functions(500, 9);
    // The history count of 20 must match pageSize(); a further page continues from the last
    // poststr.
    return text.session().pair("position", "poststr").pair("count", isHistory() ? 20 : 9999).pair("qryflag", 1)
        .pair("poststr", more ? lastPoststr() : "");
}
