#pragma once

#include "trade/products/dlqContractActionList.h"

// "取消预约": cancels an early-repurchase booking (500/1520, action "D").
class dlqCancelAppoint : public dlqContractActionList {
public:
    explicit dlqCancelAppoint(const gfx::Rect& frame);
};
