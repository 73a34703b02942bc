#pragma once

#include "trade/products/dlqContractActionList.h"

// "提前购回": repurchases a contract early (500/152, action "0").
class dlqInadvacePurchase : public dlqContractActionList {
public:
    explicit dlqInadvacePurchase(const gfx::Rect& frame);
};
