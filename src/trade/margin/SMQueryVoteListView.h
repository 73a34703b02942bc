#pragma once

#include "trade/framework/SMTradeQueryView.h"
#include "trade/margin/NameCodeRecipe.h"

// The customer's votes (投票查询), asked when the sub-menu shows the page.
class SMQueryVoteListView : public SMTradeQueryView {
public:
    explicit SMQueryVoteListView(const gfx::Rect& frame)
        : SMTradeQueryView(frame, "VoteRequestVoteList", margin::nameCodeRecipe({"stkname", "stkcode"})) {}
    TradeRequestText queryText(bool) override { return TradeRequestText().functions(500, 214, true).session(); }
};
