#pragma once

#include "trade/stock/StockCCView.h"

// The positions of the credit account: the stock positions page whose row
// actions open the margin menu's collateral buy and sell, return in kind
// and sell to repay with the row's stock, or reset its cost.
class SMStockCCView : public StockCCView {
public:
    using StockCCView::StockCCView;

protected:
    std::vector<std::string> actionTitles() const override {
        return {"普通买入", "普通卖出", "现券还券", "卖券还款", "调整成本价", "取消"};
    }
    void actionChosen(int button) override;
};
