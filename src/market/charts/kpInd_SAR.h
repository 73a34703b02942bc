#pragma once

#include "market/charts/kpInd.h"

// The parabolic stop and reverse: a circle per bar, red while it rises,
// green while it falls.
class kpInd_SAR : public kpInd {
public:
    kpInd_SAR() { initExp("SAR ", {"SAR="}, 10); }

    // Over its one line, at least 100 wide.
    void calcMM(std::int32_t first, std::int32_t end) override;
    void onDraw(gfx::Context& ctx, std::int32_t first, std::int32_t end) override;
    void drawCircle(gfx::Context& ctx, std::int32_t line, std::int32_t first, std::int32_t end);
};
