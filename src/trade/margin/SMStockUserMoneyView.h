#pragma once

#include "trade/framework/SMTradeQueryView.h"

// The funds of the fund account (资金查询): every field of the counter's
// reply as a column, the first one locked; asked when the page is built.
class SMStockUserMoneyView : public SMTradeQueryView {
public:
    explicit SMStockUserMoneyView(const gfx::Rect& frame)
        : SMTradeQueryView(frame, "TradeRequestZJQuery", recipe()) {
        setSingleLockedValue();
        prepareSomething();
    }
    static TradeGridRecipe recipe() {
        TradeGridRecipe r;
        r.leftAligned = 1;
        return r;
    }
    TradeRequestText queryText(bool) override { return TradeRequestText().functions(500, 2, true).session(); }
};
