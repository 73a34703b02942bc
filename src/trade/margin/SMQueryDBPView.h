#pragma once

#include "trade/framework/SMTradeQueryView.h"
#include "trade/margin/NameCodeRecipe.h"

// The securities the firm takes as collateral (担保品证券) with their
// conversion rates, asked once when the sub-menu shows the page.
class SMQueryDBPView : public SMTradeQueryView {
public:
    explicit SMQueryDBPView(const gfx::Rect& frame)
        : SMTradeQueryView(frame, "QueryRequestDBP", margin::nameCodeRecipe({"stkname", "stkcode"})) {}
    TradeRequestText queryText(bool) override {
        return TradeRequestText().functions(500, 78, true).session().pair("creditid", 0).pair("rzrq", 1)
            .pair("count", 9999);
    }
};
