#pragma once

#include "trade/framework/SMTradeQueryView.h"

// "质押物查询" of 澄利通: the pledged collateral (500/158), fifty to a page
// by "posstr"; the first two shown fields share the locked column.
class dlqCollateralQuery : public SMTradeQueryView {
public:
    static constexpr int kPageCount = 50;
    explicit dlqCollateralQuery(const gfx::Rect& frame);
    static TradeGridRecipe recipe();
    int pageSize() override { return kPageCount; }
    TradeRequestText queryText(bool more) override;
};
