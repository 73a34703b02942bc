#pragma once

#include "trade/products/dlqContractActionList.h"

// "终止续做": stops a contract's roll-over (500/152, action "1").
class dlqTerminationDo : public dlqContractActionList {
public:
    explicit dlqTerminationDo(const gfx::Rect& frame);
};
