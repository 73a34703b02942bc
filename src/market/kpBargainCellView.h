#pragma once

#include <cstdint>
#include <memory>

#include "quote/ZELStock.h"
#include "ui/View.h"

// One deal tick: time, price, volume (a big order in the highlight colour),
// B or S for a stock (not for an index) and the number of trades.
class kpBargainCellView : public ui::View {
public:
    static constexpr std::int32_t kFontType = 1; // every text of the row
    explicit kpBargainCellView(const gfx::Rect& frame = {});

    const std::shared_ptr<ZELStock>& dataInfo() const { return dataInfo_; }
    void setDataInfo(std::shared_ptr<ZELStock> row);
    bool isZS() const { return isZS_; }
    void setIsZS(bool index) { isZS_ = index; }
    std::int64_t lClose() const { return lClose_; }
    void setLClose(std::int64_t close) { lClose_ = close; }
    std::int32_t nLastMin() const { return nLastMin_; }
    void setNLastMin(std::int32_t minute) { nLastMin_ = minute; }

    // The colour of a big order's volume.
    static gfx::Color bigOrderColor() { return gfx::Color::rgb255(218, 112, 214); }
    // The volume text shown for a tick and its colour (the threshold in shares).
    struct Volume {
        std::string text;
        gfx::Color color;
    };
    static Volume volumeOf(const std::shared_ptr<const ZELStock>& row, std::int64_t threshold);

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;

private:
    std::shared_ptr<ZELStock> dataInfo_;
    bool isZS_ = false;
    std::int64_t lClose_ = 0;
    std::int32_t nLastMin_ = 0;
};
