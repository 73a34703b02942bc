#pragma once

#include "trade/fund/econtract/WholeSetQueryView.h"

// "风险测评查询": the customer's risk assessment results (500/162), every
// field a column, the first one locked.
class RiskTestQueryView : public WholeSetQueryView {
public:
    explicit RiskTestQueryView(const gfx::Rect& frame);
    TradeRequestText queryText() override;
};
