/*
 * Builds the grid recipe for stock summaries; name and code are hidden as ordinary columns because
 * they already lead.
 */
#include "trade/stock/StockSummaryRecipe.h"

TradeGridRecipe stock::summaryRecipe(bool sideColours) {
    TradeGridRecipe recipe;
    recipe.leading = {TradeGridColumn::field("证券名称", "stkname"), TradeGridColumn::field("证券代码", "stkcode")};
    recipe.hidden = {"stkname", "stkcode"};
    if (sideColours) {
        recipe.colorField = "~bsflag";
        recipe.colorOf = TradeGridRecipe::buySellColor;
    }
    return recipe;
}
