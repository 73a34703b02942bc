/*
 * Builds a recipe with two leading columns and the caller's list of hidden fields.
 */
#include "trade/margin/NameCodeRecipe.h"

namespace margin {

TradeGridRecipe nameCodeRecipe(std::vector<std::string> hidden) {
    TradeGridRecipe recipe;
    recipe.leading = {TradeGridColumn::field("证券名称", "stkname"), TradeGridColumn::field("证券代码", "stkcode")};
    recipe.hidden = std::move(hidden);
    // Counts the leading columns above, so the two must change together.
    recipe.leftAligned = 2;
    return recipe;
}

} // namespace margin
