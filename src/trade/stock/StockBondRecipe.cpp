/*
 * Builds the shared column layout; hiding the two locked fields keeps them from showing twice.
 */
#include "trade/stock/StockBondRecipe.h"

TradeGridRecipe stock::bondRecipe() {
    TradeGridRecipe recipe;
    recipe.leading = {TradeGridColumn::field("产品名称", "stkname"), TradeGridColumn::field("产品代码", "stkcode")};
    recipe.hidden = {"poststr", "stkname", "stkcode"};
    return recipe;
}
