#pragma once

#include "trade/framework/SMTradeQueryView.h"

// "基金撤单": the fund orders the counter can still withdraw (500/55); a
// tapped order, once confirmed, is cancelled with one try (500/37) and the
// list asked again when the result is closed.
class FundCancelTableView : public SMTradeQueryView {
public:
    static constexpr int kConfirmTag = 101;
    static constexpr int kResultTag = 102;

    explicit FundCancelTableView(const gfx::Rect& frame);
    static TradeGridRecipe recipe();
    TradeRequestText queryText(bool more) override;
    void rowSelected(int row) override;
    void alertView(ui::AlertView& alert, int buttonIndex) override;

    int m_nIndex() const { return index_; }

private:
    void cancel();

    int index_ = -1;
};
