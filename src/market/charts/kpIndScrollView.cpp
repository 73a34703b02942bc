/*
 * Keeps three indicator pages in a paging scroll view and makes them act as an endless ring. When
 * a swipe comes to rest, the pages are reloaded around the new current indicator and the offset
 * jumps back to the middle page, which by then shows what was swiped to. Pane indices start at 0,
 * while the ids given to the pages are one higher. Values, scale and bar window go to all three
 * pages, but the check position and redrawPage concern the middle one alone.
 */
#include "market/charts/kpIndScrollView.h"

#include "market/charts/kpIndicators.h"
#include "market/charts/kpLineGoodsInfo.h"
#include "shell/GlobalConfig.h"

#include <cmath>

// Wraps at the start: with ten panes, index 0 gives 9.
std::int32_t kpPreviousIndicator(std::int32_t index) {
    return index <= 0 ? kpIndicatorPaneCount - 1 : index - 1;
}

std::int32_t kpNextIndicator(std::int32_t index) {
    return index >= kpIndicatorPaneCount - 1 ? 0 : index + 1;
}

kpIndScrollView::kpIndScrollView(const gfx::Rect& frame) : ui::ScrollView(frame) {
    setDelegate(this);
    setPagingEnabled(true);
    setMultipleTouchEnabled(false);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    setBounces(false);
    setBackgroundColor(std::nullopt);
    setOpaque(false);
    currIndex = std::int32_t(Settings().defaultIndicator);
    // The index comes from the settings and may not fit the ring; it then falls back to the first
    // pane.
    if (currIndex < 0 || currIndex >= kpIndicatorPaneCount) currIndex = 0;
    // The pages have to exist before loadPageWithId, which uses them unchecked. Their frames stay
    // empty until layoutSubviews.
    for (auto& page : pages_) {
        page = ui::View::create<kpIndView>(gfx::Rect{});
        addSubview(page);
    }
    prevIndex = kpPreviousIndicator(currIndex);
    nextIndex = kpNextIndicator(currIndex);
    loadPageWithId(prevIndex, 0);
    loadPageWithId(currIndex, 1);
    loadPageWithId(nextIndex, 2);
}

kpIndScrollView::~kpIndScrollView() {
    // The delegate is this object, whose delegate part is destroyed before the scroll view base,
    // so the base must not keep the pointer.
    setDelegate(nullptr);
}

// Changes only what the page shows; currIndex and its neighbours are left to the caller.
void kpIndScrollView::loadPageWithId(std::int32_t index, std::int32_t page) {
    if (page < 0 || page > 2) return;
    pages_[std::size_t(page)]->setIndType(index + 1);
}

void kpIndScrollView::setGoodsInfo(const kpLineGoodsInfo* info) {
    for (auto& page : pages_)
        page->setgoodsInfo(0, info ? info->magnification() : 0, info ? info->precision() : 0);
}

void kpIndScrollView::setkIndArray(const std::shared_ptr<const kpIndDictionary>& dictionary) {
    for (auto& page : pages_)
        page->setKlineArray(dictionary);
    // Brings a view that is left of the middle page, such as one still at offset 0, to the middle.
    // The width is floored as in adjustOffset, so an offset set there does not count as left of
    // it.
    if (contentOffset().x < std::floor(bounds().width())) adjustOffset();
}

void kpIndScrollView::setLeftPos(std::int32_t left, std::int32_t first, std::int32_t end, std::int32_t width) {
    for (auto& page : pages_) {
        // A page whose window is unchanged is not redrawn.
        if (page->left == left && page->first == first && page->pages == end && page->perDayWidth == width)
            continue;
        page->left = left;
        page->first = first;
        page->pages = end;
        page->perDayWidth = width;
        page->setNeedsDisplay();
    }
}

void kpIndScrollView::setCheckPos(std::int32_t bar) {
    pages_[1]->checkPos = bar;
}

void kpIndScrollView::drawCheck(gfx::Context& ctx, std::int32_t x, std::int32_t y, std::int32_t bar) const {
    pages_[1]->drawCheck(ctx, x, y, bar);
}

void kpIndScrollView::redrawPage() {
    pages_[1]->setNeedsDisplay();
}

void kpIndScrollView::layoutSubviews() {
    const double w = bounds().width(), h = bounds().height();
    for (std::size_t i = 0; i < pages_.size(); ++i)
        pages_[i]->setFrame({w * double(i), 0, w, h});
}

void kpIndScrollView::adjustOffset() {
    const double w = std::floor(bounds().width());
    setContentOffset({w, contentOffset().y});
}

void kpIndScrollView::scrollViewDidEndDecelerating(ui::ScrollView&) {
    const double w = bounds().width();
    const double x = contentOffset().x;
    // Example with ten panes: swiping forward from index 9 puts 9 on page 0, 0 on page 1 and 1 on
    // page 2.
    if (x > w) {
        loadPageWithId(currIndex, 0);
        currIndex = kpNextIndicator(currIndex);
        loadPageWithId(currIndex, 1);
        nextIndex = kpNextIndicator(currIndex);
        loadPageWithId(nextIndex, 2);
        prevIndex = kpPreviousIndicator(currIndex);
    } else if (x < w) {
        loadPageWithId(currIndex, 2);
        currIndex = kpPreviousIndicator(currIndex);
        loadPageWithId(currIndex, 1);
        prevIndex = kpPreviousIndicator(currIndex);
        loadPageWithId(prevIndex, 0);
        nextIndex = kpNextIndicator(currIndex);
    }
    // Has to follow the reload: the middle page now shows the same indicator as the page swiped
    // to, so the jump keeps the picture.
    setContentOffset({w, 0});
    // Told last, so that an owner asking getIndType gets the new indicator.
    if (owner_) {
        owner_->updateIndex();
        owner_->requestNew();
    }
}
