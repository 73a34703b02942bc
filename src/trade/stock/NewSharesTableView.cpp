/*
 * Shows the new-share list as a query grid: the request text and the parsing both come from
 * NewSharesList, and each reply's entries and notice go on to the delegate when one is set.
 */
#include "trade/stock/NewSharesTableView.h"

NewSharesTableView::NewSharesTableView(const gfx::Rect& frame)
    : SMTradeQueryView(frame, NewSharesList::kKey, recipe()) {
    setBackgroundColor(gfx::Color::clear());
    setPlainFailureBrackets();
    setRowsSelectable(true);
}

TradeGridRecipe NewSharesTableView::recipe() {
    TradeGridRecipe recipe;
    recipe.leading = {TradeGridColumn::field("证券名称", "ZQMC"), TradeGridColumn::field("证券代码", "ZQDM")};
    // Both fields already stand in the leading column; hiding them keeps them from appearing
    // twice.
    recipe.hidden = {"ZQMC", "ZQDM"};
    return recipe;
}

TradeRequestText NewSharesTableView::queryText(bool) {
    return NewSharesList::requestText();
}

void NewSharesTableView::replyArrived(const ZELTCRS::List& sets) {
    NewSharesList list = NewSharesList::read(sets);
    NewSharesList::showNoticeOnce(*this, list.notice);
    if (delegate_) delegate_->setNewShares(list.entries, list.notice);
}

void NewSharesTableView::rowSelected(int row) {
    if (delegate_) delegate_->selectIndex(row);
}
