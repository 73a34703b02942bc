/*
 * Shows one e-contract record set in a grid and returns the rows behind it. The recipe fixes the
 * leading and hidden columns, and titles, alignments and cells all come from the same rows object,
 * so they stay in step.
 */
#include "trade/fund/econtract/EContractGrid.h"

#include "kit/ZELTCRS.h"
#include "trade/framework/KTRichTableView.h"

std::shared_ptr<const TradeGridRows> fillEContractGrid(KTRichTableView& grid, std::shared_ptr<ZELTCRS> set,
                                                       const char* nameField, const char* codeField,
                                                       const std::set<std::string>& unlisted) {
    TradeGridRecipe recipe;
    recipe.leading = {TradeGridColumn::field("基金名称", nameField), TradeGridColumn::field("基金代码", codeField)};
    recipe.hidden.assign(unlisted.begin(), unlisted.end());
    auto rows = std::make_shared<TradeGridRows>(std::move(set), recipe);
    grid.setStockMerge();
    // The grid and the caller share these rows.
    grid.fillWithRows(rows->titles(), rows);
    grid.setTextAlignments(rows->alignments());
    grid.reloadTableView();
    return rows;
}
