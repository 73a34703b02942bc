#pragma once

#include "market/charts/kpSimpleMinutes.h"
#include "ui/View.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class ZELStock;

// The mini intraday chart inside a graph-style row of the quote list: a
// framed black box with a dark red grid and the day's price line in white,
// scaled symmetrically around the previous close.
class kpSimplePicCurView : public ui::View {
public:
    explicit kpSimplePicCurView(const gfx::Rect& frame = {});

    // The stock the chart belongs to (for its request).
    const std::optional<std::string>& goodsId() const { return goodsId_; }
    void setGoodsId(std::optional<std::string> code) { goodsId_ = std::move(code); }
    std::int32_t market() const { return market_; }
    void setMarket(std::int32_t market) { market_ = market; }

    // Takes a quote row's mini intraday points and its previous close, high
    // and low. No row, or a row without points, clears the chart; a row
    // with an empty point list changes nothing.
    void setKlnMinsResult(const ZELStock* row);
    void updateResult() { setNeedsDisplay(); }
    const std::optional<kpSimpleMinutes>& minArray() const { return minArray_; }

    void setFrame(const gfx::Rect& frame) override;
    void calcTB();
    void calcLineCount();
    void calcMM();
    std::int32_t price2Y(std::int32_t price) const;
    std::int32_t pos2X(std::int32_t slot) const;
    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

    std::array<std::int32_t, 5> axePrice{};
    std::int32_t left = 0, right = 0, topP = 0, bottomP = 0;
    std::int32_t pages = 0;
    std::int64_t close = 0, high = 0, low = 0;

private:
    std::optional<std::string> goodsId_;
    std::int32_t market_ = 0;
    std::optional<kpSimpleMinutes> minArray_;
    // The highest average of minArray_, and the lowest above 0 (0: none).
    std::int32_t averageHigh_ = 0;
    std::int32_t averageLow_ = 0;
};

// The frame and grid of the mini charts: a black box outlined in dark red
// with lines at the quarters.
void kpDrawMiniChartGrid(gfx::Context& ctx, const gfx::Rect& bounds, std::int32_t left, std::int32_t right,
                         std::int32_t topP, std::int32_t bottomP);
