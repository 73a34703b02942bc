/*
 * Lists the market's pages by title and opens the one that is tapped. Rows are filled in
 * page-number order, so the row index that menuSelected receives is passed to makePage unchanged.
 */
#include "trade/stock/StockTransferHomeView.h"

#include <vector>

#include "trade/stock/StockTransferBaseView.h"

StockTransferHomeView::StockTransferHomeView(const gfx::Rect& frame) : SMTradeBaseView(frame) {
    setBackgroundColor(gfx::Color::black());
    std::vector<std::string> titles;
    for (int page = 0; page < StockTransferBaseView::kPageCount; ++page)
        titles.push_back(StockTransferBaseView::titleOf(page));
    tableView_ = ui::View::create<MenuListView>(bounds(), std::move(titles), gfx::Color::rgb255(46, 46, 46),
                                                gfx::Color::whiteColor(), ui::TextAlignment::Center);
    tableView_->setM_delegate(this);
    addSubview(tableView_);
}

void StockTransferHomeView::layoutSubviews() {
    SMTradeBaseView::layoutSubviews();
    tableView_->setFrame(bounds());
}

void StockTransferHomeView::menuSelected(int index) {
    if (index < 0 || index >= StockTransferBaseView::kPageCount) return;
    // The page becomes a child of this view, so its rectangle starts at 0, 0 and not at the menu's
    // own position.
    addSubview(StockTransferBaseView::makePage({0, 0, bounds().width(), bounds().height()}, index));
}
