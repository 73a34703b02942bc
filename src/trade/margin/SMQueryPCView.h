#pragma once

#include "trade/framework/SMTradeQueryView.h"
#include "trade/margin/NameCodeRecipe.h"

// The open credit contracts (未平仓合约), asked once when the sub-menu shows
// the page.
class SMQueryPCView : public SMTradeQueryView {
public:
    explicit SMQueryPCView(const gfx::Rect& frame)
        : SMTradeQueryView(frame, "QueryRequestWPCQuery",
                           margin::nameCodeRecipe({"market", "lifestatus", "stkname", "stkcode"})) {}
    TradeRequestText queryText(bool) override {
        return TradeRequestText().functions(500, 72).pair("creditid", 0).pair("moneytype", 0).pair("rzrq", 1)
            .session();
    }
};
