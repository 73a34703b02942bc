#pragma once

#include <memory>

#include "trade/framework/MenuListView.h"
#include "trade/framework/SMTradeBaseView.h"

// The share-transfer market's menu: its seven pages by title, in page-number
// order. A chosen page opens on top of the menu, which stays beneath it.
class StockTransferHomeView : public SMTradeBaseView {
public:
    explicit StockTransferHomeView(const gfx::Rect& frame);
    // The trade menu's entry passes a page number, which is not used.
    StockTransferHomeView(const gfx::Rect& frame, int bsView) : StockTransferHomeView(frame) {}

    MenuListView& tableView() const { return *tableView_; }
    // Opens page index (nothing for a negative index).
    void menuSelected(int index) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<MenuListView> tableView_;
};
