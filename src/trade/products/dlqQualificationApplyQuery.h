#pragma once

#include "trade/framework/SMTradeQueryView.h"

// "资质申请查询" of 澄利通: the qualification applications (500/171), every
// field a column, no locked column.
class dlqQualificationApplyQuery : public SMTradeQueryView {
public:
    explicit dlqQualificationApplyQuery(const gfx::Rect& frame);
    static TradeGridRecipe recipe();
    TradeRequestText queryText(bool more) override;
};
