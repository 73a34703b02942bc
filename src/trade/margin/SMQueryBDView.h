#pragma once

#include "trade/framework/SMTradeQueryView.h"
#include "trade/margin/NameCodeRecipe.h"

// The securities that may be bought on credit or sold short (标的证券),
// asked once when the sub-menu shows the page.
class SMQueryBDView : public SMTradeQueryView {
public:
    explicit SMQueryBDView(const gfx::Rect& frame)
        : SMTradeQueryView(frame, "QueryRequestBDWQuery", margin::nameCodeRecipe({"poststr", "stkname", "stkcode"})) {}
    TradeRequestText queryText(bool more) override {
        return TradeRequestText().functions(500, 77).pair("creditid", 0).pair("rzrq", 1).session()
            .pair("position", "poststr").pair("count", 9999).pair("qryflag", 1)
            .pair("poststr", more ? lastPoststr() : "");
    }
};
