#pragma once

#include "market/charts/kpPicView.h"

#include <cstdint>

// A small K-line box on the chart base: the mini charts' frame and grid
// over a fixed scale. No screen shows it.
class kpSimplePicHisView : public kpPicView {
public:
    explicit kpSimplePicHisView(const gfx::Rect& frame = {});

    std::int32_t widthPerDay = 4;
    std::int32_t days = 0;
    std::int32_t goodsId = 0;

    void setFrame(const gfx::Rect& frame) override;
    void layoutSubviews() override;
    void calcTB() override;
    void calcMM() override;
    void updateResult() {}
    std::int32_t pos2X(std::int32_t day) const override;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
};
