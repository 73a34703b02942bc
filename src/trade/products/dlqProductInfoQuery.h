#pragma once

#include "trade/framework/SMTradeQueryView.h"

// "产品信息查询" of 澄利通: the products on offer (500/150). An error set
// leaves the list empty without a word.
class dlqProductInfoQuery : public SMTradeQueryView {
public:
    explicit dlqProductInfoQuery(const gfx::Rect& frame);
    static TradeGridRecipe recipe();
    TradeRequestText queryText(bool more) override;
    TradeRequester::Options requestOptions() override;
};
