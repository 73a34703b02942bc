#pragma once

#include "market/charts/kpInd.h"
#include "market/charts/kpIndCalcDelegate.h"
#include "ui/View.h"

#include <cstdint>
#include <memory>

// One page of the indicator pane: the frame, the value axis with its
// labels, one indicator drawn over the visible bars and, while no
// cross-hair is placed, its title row of the newest visible bar.
class kpIndView : public ui::View, public kpIndCalcDelegate {
public:
    explicit kpIndView(const gfx::Rect& frame = {});

    // The indicator (1 to 10) this page draws; the new drawer keeps the
    // dictionary of the old one.
    void setIndType(std::int32_t id);
    kpInd* ind() const { return ind_.get(); }
    void setKlineArray(std::shared_ptr<const kpIndDictionary> dictionary);
    void setgoodsInfo(std::int32_t goodsId, std::int32_t magnification, std::int32_t precision);

    std::int32_t value2X(std::int32_t slot) const override;
    // The room between the extremes and the pane's lines.
    static constexpr std::int64_t kValuePadding = 4;
    std::int32_t value2Y(std::int64_t value) const override;
    std::int32_t getWidthPerDay() const override { return perDayWidth; }
    void drawCheck(gfx::Context& ctx, std::int32_t x, std::int32_t y, std::int32_t bar) const;
    bool needRefresh() const { return false; }

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

    std::int32_t left = 0;
    std::int32_t first = 0;
    std::int32_t pages = 0; // one past the last visible bar
    std::int32_t perDayWidth = 0;
    bool drawV1 = false; // the dashed middle line
    std::int32_t checkPos = -1;
    std::int32_t magnification = 0;
    std::int32_t precision = 0;

private:
    std::unique_ptr<kpInd> ind_;
};
