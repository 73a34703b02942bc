#pragma once

#include "trade/framework/SMTradeQueryView.h"

// "未到期查询" of 澄利通: every running contract (500/151, no qrytype).
class dlqUnexpiredQuery : public SMTradeQueryView {
public:
    explicit dlqUnexpiredQuery(const gfx::Rect& frame);
    static TradeGridRecipe recipe();
    TradeRequestText queryText(bool more) override;
};
