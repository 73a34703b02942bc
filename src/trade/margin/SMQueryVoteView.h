#pragma once

#include "trade/framework/SMTradeQueryView.h"
#include "trade/margin/NameCodeRecipe.h"

// The proposals open for voting (议案查询), asked when the sub-menu shows
// the page.
class SMQueryVoteView : public SMTradeQueryView {
public:
    explicit SMQueryVoteView(const gfx::Rect& frame)
        : SMTradeQueryView(frame, "VoteRequestVoteList", margin::nameCodeRecipe({"stkname", "stkcode"})) {}
    TradeRequestText queryText(bool) override { return TradeRequestText().functions(500, 212, true).session(); }
};
