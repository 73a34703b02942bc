#pragma once

#include <optional>
#include <string>
#include <vector>

#include "trade/framework/SMTradeQueryView.h"
#include "trade/stock/NewSharesList.h"

// What a new-share list may tell a page that uses it (the subscription form
// takes both).
class NewSharesTableViewDelegate {
public:
    virtual ~NewSharesTableViewDelegate() = default;
    virtual void selectIndex(int index) {}
    virtual void setNewShares(const TradeRecords& shares, const std::optional<std::string>& notice) {}
};

// "新股列表": the new shares open for subscription, name over code locked,
// every other field of the list a column under its description. Shows the
// subscription notice once per trade login (when no other page did).
class NewSharesTableView : public SMTradeQueryView {
public:
    explicit NewSharesTableView(const gfx::Rect& frame);

    TradeRequestText queryText(bool more) override;
    void replyArrived(const ZELTCRS::List& sets) override;
    void rowSelected(int row) override;

    // Not owned; the sub-menu connects none.
    NewSharesTableViewDelegate* delegate() const { return delegate_; }
    void setDelegate(NewSharesTableViewDelegate* delegate) { delegate_ = delegate; }

    static TradeGridRecipe recipe();

private:
    NewSharesTableViewDelegate* delegate_ = nullptr;
};
