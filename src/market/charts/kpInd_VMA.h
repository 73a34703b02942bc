#pragma once

#include "market/charts/kpInd.h"

// Volume: the bars' volumes as bars (rising hollow, falling filled) and two
// volume averages; its values are volumes written in lots.
class kpInd_VMA : public kpInd {
public:
    kpInd_VMA() { initExp("成交量 ", {"VOL=", "MA5=", "MA10="}, 1); }

    // The bars stand on zero.
    void calcMM(std::int32_t first, std::int32_t end) override {
        kpInd::calcMM(first, end);
        min_ = 0;
    }
    void onDraw(gfx::Context& ctx, std::int32_t first, std::int32_t end) override;
};
