#pragma once

#include "trade/fund/econtract/WholeSetQueryView.h"

// "电子签名约定书查询": the customer's signed agreements (500/219), every
// field a right-aligned column.
class EContractPromiseQueryView : public WholeSetQueryView {
public:
    explicit EContractPromiseQueryView(const gfx::Rect& frame);
    TradeRequestText queryText() override;
};
