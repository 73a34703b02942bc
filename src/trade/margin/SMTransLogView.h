#pragma once

#include "trade/framework/SMTradeQueryView.h"

// The bank-securities transfer log: every field of the counter's reply as a
// right-aligned column, asked once each time the page is built.
class SMTransLogView : public SMTradeQueryView {
public:
    explicit SMTransLogView(const gfx::Rect& frame) : SMTradeQueryView(frame, "TransRequestTransLog", recipe()) {}
    static TradeGridRecipe recipe() {
        TradeGridRecipe r;
        r.leftAligned = 0;
        return r;
    }
    TradeRequestText queryText(bool) override {
        return TradeRequestText().functions(500, 22, true).session().pair("fundid", "").pair("moneytype", "");
    }
};
