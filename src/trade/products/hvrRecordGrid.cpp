/*
 * Turns a record set into grid rows and hands the same rows object to the grid and to the caller,
 * so that both index the same records.
 */
#include "trade/products/hvrRecordGrid.h"

#include "trade/framework/KTRichTableView.h"

std::shared_ptr<const TradeGridRows> hvrFillGrid(KTRichTableView& grid, std::shared_ptr<ZELTCRS> set,
                                                 const std::vector<std::string>& hidden) {
    TradeGridRecipe recipe;
    recipe.leading = {TradeGridColumn::field("产品名称", "prodname"), TradeGridColumn::field("产品代码", "prodcode")};
    recipe.hidden = hidden;
    auto rows = std::make_shared<TradeGridRows>(std::move(set), recipe);
    grid.setTextAlignments(rows->alignments());
    grid.fillWithRows(rows->titles(), rows);
    grid.reloadTableView();
    return rows;
}
