#pragma once

#include "market/charts/kpCheckPicViewObserver.h"
#include "market/charts/kpLineGoodsInfo.h"
#include "market/charts/kpPicCheckView.h"
#include "quote/ZELBaseRequest.h"
#include "quote/stockSelf.h"
#include "ui/View.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace ui {
class ScrollView;
}

// The common base of the intraday and K-line charts. It holds the chart's
// geometry (price area, volume area, the horizontal slot scale), the five
// price levels and three volume levels the axes show, the charted stock and
// its header values; it maps prices, volumes and slots to points, draws the
// frame, the grid and the axis labels, and turns touches into a cross-hair
// that the overlay (kpPicCheckView) draws and the observer follows.
//
// Prices are 32-bit integers in the stock's price unit (price x
// magnification); volumes are 64-bit counts; coordinates are whole points,
// y growing downwards.
class kpPicView : public ui::View, public ZELQuoteObserver, public kpPicCheckDrawer {
public:
    explicit kpPicView(const gfx::Rect& frame = {});
    ~kpPicView() override;

    // ---- Geometry and levels (the subclasses compute them)
    bool isHis = false; // K-line style: dashed grid, no volume area in the base
    std::array<std::int32_t, 5> axePrice{}; // top, 3/4, middle, 1/4, bottom of the price area
    std::array<std::int64_t, 3> auxVolume{}; // top (largest), middle, bottom of the volume area
    std::int32_t left = 1, right = 0;       // the plot's edges
    std::int32_t top = 0, bottom = 0;       // the whole chart
    std::int32_t topP = 0, bottomP = 0;     // the price area
    std::int32_t topV = 0, bottomV = 0;     // the volume area (the K-line's indicator pane)
    std::int32_t pages = 0;                 // slots across the plot
    std::int32_t checkPos = -1;             // data index under the cross-hair, -1 for none
    std::int32_t first = 0;                 // data index shown in slot 0
    gfx::Point gestureStartPoint;

    // ---- Mappings
    // Price to y, clamped to the price area (the top level at topP).
    std::int32_t price2Y(std::int32_t price) const;
    // Volume to y, clamped to the volume area.
    std::int32_t volumn2Y(std::int64_t volume) const;
    // x to a slot (pages / 2 when the plot has no width).
    virtual std::int32_t x2Pos(std::int32_t x) const;
    // x of a slot's left edge.
    std::int32_t dataArrayIndex2Pos(std::int32_t slot) const;
    static constexpr std::int32_t getAxeWidth() { return 60; }
    std::int64_t getMaxVolume() const { return auxVolume[0]; }

    // ---- What a chart without data says in place of its lines: that it
    // waits for its first answer, that its last answer failed (the page asks
    // again), or that its last answer had no data. Empty once it has data,
    // and without a stock. It is the chart's displayed text, which a
    // script's expect finds.
    static constexpr const char* kLoadingText = "正在下载数据...";
    static constexpr const char* kFailedText = "数据下载失败，正在重试...";
    static constexpr const char* kNoDataText = "暂无数据";
    virtual std::string statusText() const { return {}; }
    std::string displayedText() const override { return statusText(); }

    // ---- The charted stock, its header and the cross-hair observer
    const std::shared_ptr<stockSelf>& stock() const { return stock_; }
    virtual void setStock(std::shared_ptr<stockSelf> stock);
    const std::shared_ptr<kpLineGoodsInfo>& goodsInfo() const { return goodsInfo_; }
    virtual void setGoodsInfo(std::shared_ptr<kpLineGoodsInfo> info);
    kpCheckPicViewObserver* checkObserver() const { return checkObserver_; }
    void setCheckObserver(kpCheckPicViewObserver* observer) { checkObserver_ = observer; }
    kpPicCheckView* checkView() const { return checkView_.get(); }

    // Whether the interface is upright (the charts lay out and draw the
    // cursor differently in landscape). The tab bar's orientation unless a
    // source is set.
    bool isPortrait() const;
    void setPortraitSource(std::function<bool()> source) { portraitSource_ = std::move(source); }

    // ---- What the charts supply
    virtual void calcTB() {}
    virtual void calcMM() {}
    virtual std::int32_t getDataSize() const { return 0; }
    virtual std::int32_t pos2X(std::int32_t slot) const { return 0; }
    // The value of a field at a data index; field 3 (the previous close)
    // colours the price labels.
    virtual std::int64_t getValue(std::int32_t index, std::int16_t field) const { return 0; }
    virtual void onTwoTap(gfx::Point point) {}
    // Forgets the stock (the detail page switches stocks): withdraws the
    // chart's requests, clears the volume levels and the header. True.
    virtual bool cleanStockInfo();
    void drawCheck(gfx::Context& context) override {}

    void drawRect(gfx::Context& context, const gfx::Rect& rect) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

protected:
    // The overlay, made by the subclass.
    void installCheckView();
    void showCheckView(bool shown);
    // What the cross-hair at a data index paints on the overlay (its lines,
    // title rows, box); empty: the whole overlay. Moving the cross-hair
    // repaints only the old and the new areas.
    virtual std::vector<gfx::Rect> checkAreas(std::int32_t index) const { return {}; }
    // Repaints the cross-hair where it was and where it is now.
    void redrawCheck();
    // The chart's price area as a rectangle.
    bool inPriceArea(gfx::Point p) const;
    // The pager scroll view above the chart, whose paging stops while a
    // cross-hair is placed.
    ui::ScrollView* pagerScrollView() const;
    void suspendPager(bool suspended);

    std::shared_ptr<kpPicCheckView> checkView_;

private:
    std::shared_ptr<stockSelf> stock_;
    std::shared_ptr<kpLineGoodsInfo> goodsInfo_;
    kpCheckPicViewObserver* checkObserver_ = nullptr; // not owned
    std::function<bool()> portraitSource_;
    // Touches that began outside the price area travel on to the views
    // below (the detail page's pager).
    bool forwarding_ = false;
    bool pagerSuspended_ = false;
    std::vector<gfx::Rect> checkDrawn_; // the overlay's areas last painted

    void drawPriceLabels(std::int32_t middle);
};

// Minutes since midnight of an HHMM time.
std::int32_t HHMMToMinutes(std::int32_t hhmm);
