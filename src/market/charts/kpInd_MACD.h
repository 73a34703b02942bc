#pragma once

#include "market/charts/kpInd.h"

// MACD: the DIF and DEA lines and the MACD bars as sticks about zero.
class kpInd_MACD : public kpInd {
public:
    kpInd_MACD() { initExp("MACD ", {"DIF=", "DEA=", "MACD="}, 2); }
    void onDraw(gfx::Context& ctx, std::int32_t first, std::int32_t end) override;
};
