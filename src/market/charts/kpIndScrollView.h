#pragma once

#include "market/charts/kpIndData.h"
#include "market/charts/kpIndView.h"
#include "ui/ScrollView.h"

#include <array>
#include <cstdint>
#include <memory>

class kpLineGoodsInfo;

// Told by the pane when a swipe changed its indicator: the K-line chart
// renames its indicator button and asks for the new indicator's values.
class kpIndScrollViewOwner {
public:
    virtual ~kpIndScrollViewOwner() = default;
    virtual void updateIndex() {}
    virtual void requestNew() {}
};

// The indicator pane below the candles: a paging carousel of three pages
// (previous, current, next indicator) that always comes to rest on its
// middle page; a swipe steps through the ten indicators in a ring.
class kpIndScrollView : public ui::ScrollView, public ui::ScrollViewDelegate {
public:
    explicit kpIndScrollView(const gfx::Rect& frame = {});
    ~kpIndScrollView() override;

    kpIndScrollViewOwner* owner() const { return owner_; }
    void setOwner(kpIndScrollViewOwner* owner) { owner_ = owner; }

    // The indicator id (1 to 10) of the current page: what the K-line
    // request carries.
    std::int32_t getIndType() const { return currIndex + 1; }
    void setIndTypeIndex(std::int32_t index) { currIndex = index; }
    void setCurrIndex(std::int32_t index) { currIndex = index; }
    // Loads the indicator of a pane index (0 to 9) on page 0, 1 or 2.
    void loadPageWithId(std::int32_t index, std::int32_t page);
    kpIndView& page(std::size_t i) const { return *pages_[i]; }

    void setGoodsInfo(const kpLineGoodsInfo* info);
    void setkIndArray(const std::shared_ptr<const kpIndDictionary>& dictionary);
    void setLeftPos(std::int32_t left, std::int32_t first, std::int32_t end, std::int32_t width);
    void setCheckPos(std::int32_t bar);
    void drawCheck(gfx::Context& ctx, std::int32_t x, std::int32_t y, std::int32_t bar) const;
    // Redraws the middle page.
    void redrawPage();
    // Shows the middle page.
    void adjustOffset();

    void layoutSubviews() override;
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    std::int32_t prevIndex = 0, currIndex = 0, nextIndex = 0;

private:
    std::array<std::shared_ptr<kpIndView>, 3> pages_;
    kpIndScrollViewOwner* owner_ = nullptr; // not owned
};

// The pane index before and after another, in the ring of ten.
std::int32_t kpPreviousIndicator(std::int32_t index);
std::int32_t kpNextIndicator(std::int32_t index);
