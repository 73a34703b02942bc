/*
 * Maps prices, volumes and bar indexes to view coordinates, draws the grid and its scale labels,
 * and runs the cross-hair that follows a finger. The first and last entries of axePrice and
 * auxVolume bound the two areas vertically; left, right and pages divide them horizontally. A
 * touch starting in the price area sets checkPos, an index into the data with -1 for none, and
 * shows the overlay; later moves repaint just the areas that changed. Touches starting elsewhere
 * go up the view chain so that a surrounding pager can use them.
 */
#include "market/charts/kpPicView.h"

#include "gfx/Context.h"
#include "market/charts/kpFieldVal.h"
#include "quote/ZELManager.h"
#include "shell/DrawingFunctions.h"
#include "shell/MyColor.h"
#include "shell/ShellFunctions.h"
#include "ui/Event.h"
#include "ui/ScrollView.h"
#include "ui/Touch.h"

#include <algorithm>

// Splits a clock time written as a decimal number: 930 gives 30 + 9 * 60 = 570.
std::int32_t HHMMToMinutes(std::int32_t hhmm) {
    return hhmm % 100 + (hhmm / 100) * 60;
}

kpPicView::kpPicView(const gfx::Rect& frame) : ui::View(frame) {
    right = std::int32_t(frame.width() - 2);
}

// Unregisters first, so the manager keeps no pointer to a destroyed view.
kpPicView::~kpPicView() {
    ZELManager::sharedZELManager().removeObserver(this);
}

// ---- Mappings

std::int32_t kpPicView::price2Y(std::int32_t p) const {
    // Linear interpolation between the highest level at topP and the lowest at bottomP. With
    // levels 1100 to 1000, topP 20 and bottomP 120, a price of 1075 gives (25 * 120 + 75 * 20) /
    // 100 = 45. The 64-bit span keeps the products from overflowing.
    const std::int64_t span = std::int64_t(axePrice[0]) - axePrice[4];
    if (span == 0) return bottomP;
    const std::int64_t y =
        ((std::int64_t(axePrice[0]) - p) * bottomP + (std::int64_t(p) - axePrice[4]) * topP) / span;
    // Prices beyond the levels stick to the edge; the clamp needs topP <= bottomP.
    return std::int32_t(std::clamp<std::int64_t>(y, topP, bottomP));
}

std::int32_t kpPicView::volumn2Y(std::int64_t v) const {
    const std::int64_t span = auxVolume[0] - auxVolume[2];
    // Equal levels, as after cleanStockInfo, would divide by zero; everything then lies on the
    // base line.
    if (span == 0) return bottomV;
    // The products are formed in 128 bits: a volume times a coordinate may
    // pass the 64-bit range for the largest volumes.
    const __int128 y = (__int128(auxVolume[0] - v) * bottomV + __int128(v - auxVolume[2]) * topV) / span;
    return std::int32_t(std::clamp<__int128>(y, topV, bottomV));
}

std::int32_t kpPicView::x2Pos(std::int32_t x) const {
    if (right <= left) return pages / 2;
    // The slot is relative to the window, so callers add first to get a data index. With left 40,
    // right 340 and 240 pages, x 190 gives 150 * 240 / 300 = 120. Nothing is clamped: x equal to
    // right gives pages, one past the last slot, so callers check the range.
    return std::int32_t(std::int64_t(x - left) * pages / (right - left));
}

std::int32_t kpPicView::dataArrayIndex2Pos(std::int32_t i) const {
    if (right <= left) return pages / 2;
    if (pages == 0) return left;
    return std::int32_t(left + std::int64_t(right - left) * i / pages);
}

// ---- Stock and header

void kpPicView::setStock(std::shared_ptr<stockSelf> stock) {
    stock_ = std::move(stock);
}

void kpPicView::setGoodsInfo(std::shared_ptr<kpLineGoodsInfo> info) {
    goodsInfo_ = std::move(info);
}

bool kpPicView::isPortrait() const {
    // An installed portraitSource_ takes precedence over the shell's own answer.
    return portraitSource_ ? portraitSource_() : IsPortrait();
}

bool kpPicView::cleanStockInfo() {
    ZELManager::sharedZELManager().removeObserver(this);
    auxVolume = {0, 0, 0};
    goodsInfo_.reset();
    stock_.reset();
    return true;
}

// ---- Overlay

void kpPicView::installCheckView() {
    checkView_ = ui::View::create<kpPicCheckView>(gfx::Rect{});
    checkView_->setDrawCheckDeledage(this);
    addSubview(checkView_);
}

// Set checkPos before showing: the areas remembered here are computed from it, and redrawCheck
// later uses them to erase the old cross-hair.
void kpPicView::showCheckView(bool shown) {
    if (!checkView_) return;
    checkView_->setHidden(!shown);
    checkDrawn_.clear();
    if (!shown) return;
    checkView_->setNeedsDisplay();
    checkDrawn_ = checkAreas(checkPos);
}

void kpPicView::redrawCheck() {
    if (!checkView_) return;
    std::vector<gfx::Rect> areas = checkAreas(checkPos);
    // Without both the old and the new areas a partial repaint could leave traces behind, so the
    // whole overlay is redrawn.
    if (areas.empty() || checkDrawn_.empty()) {
        checkView_->setNeedsDisplay();
    } else {
        // The old areas are invalidated to erase the previous cross-hair, the new ones to draw the
        // current one.
        for (const auto& r : checkDrawn_)
            checkView_->setNeedsDisplayInRect(r);
        for (const auto& r : areas)
            checkView_->setNeedsDisplayInRect(r);
    }
    checkDrawn_ = std::move(areas);
}

// ---- Drawing

void kpPicView::drawPriceLabels(std::int32_t middle) {
    // Dereferences goodsInfo_ unchecked, so the caller must make sure there is a header.
    kpFieldVal cell;
    cell.setFont(1);
    cell.setFieldsId(kpFieldVal::kPrice);
    cell.setMagnification(goodsInfo_->magnification());
    cell.setPrecision(goodsInfo_->precision());
    cell.setClose(std::int32_t(getValue(checkPos, 3)));
    const std::int32_t x = left - 1;
    auto label = [&](std::int32_t level, std::int32_t y, std::int32_t anchor) {
        cell.setValue(axePrice[std::size_t(level)]);
        cell.drawAt(x, y, anchor);
    };
    label(0, topP, kAnchorRight);
    label(4, bottomP, kAnchorRight | kAnchorBottom);
    label(2, middle, kAnchorRight | kAnchorVCenter);
    // Same quarter heights as the grid lines in drawRect: topP 20 and bottomP 120 give 45 here and
    // 95 for level 3.
    label(1, (bottomP + 3 * topP) / 4, kAnchorRight | kAnchorVCenter);
    label(3, (topP + 3 * bottomP) / 4, kAnchorRight | kAnchorVCenter);
}

void kpPicView::drawRect(gfx::Context& ctx, const gfx::Rect&) {
    GraphicsContextScope scope(ctx);
    const gfx::Color border = MyColor::rgbBorder();
    const bool volumeArea = !isHis && topV < bottomV;
    ctx.setLineWidth(1);
    auto gridLine = [&](std::int32_t y) {
        if (isHis)
            DrawDashLine(ctx, left, y, right, y, border);
        else
            DrawLine(ctx, left, y, right, y, border);
    };

    if (isHis) {
        StrokeRect(ctx, 0, float(topP), float(right), float(bottomP - topP + 1), border);
    } else {
        StrokeRect(ctx, float(left), float(topP), float(right - left), float(bottomV - topP), border);
        DrawLine(ctx, left, bottomP, right, bottomP, border);
    }
    DrawLine(ctx, left, topP, left, bottomP + 1, border);
    if (volumeArea) {
        DrawLine(ctx, 0, topV - 1, right, topV - 1, border);
        DrawLine(ctx, left, topV, left, bottomV + 1, border);
    }

    const std::int32_t middle = (bottomP + topP) / 2;
    ctx.setLineWidth(2);
    gridLine(middle);
    if (!isHis) {
        const bool hk = goodsInfo_ && goodsInfo_->IsHK();
        // With an HK header the divider follows data index 150 instead of the midpoint: for left
        // 40, right 340 and 330 pages it lands at 40 + 300 * 150 / 330 = 176, not 190.
        const std::int32_t x = hk ? dataArrayIndex2Pos(150) : (left + right) / 2;
        DrawLine(ctx, x, topP, x, bottomV, border);
        ctx.setLineWidth(1);
        for (std::int32_t q : {(right + 3 * left) / 4, (left + 3 * right) / 4})
            DrawLine(ctx, q, topP, q, bottomV, border);
    }
    ctx.setLineWidth(1);
    gridLine((bottomP + 3 * topP) / 4);
    gridLine((topP + 3 * bottomP) / 4);
    // Without a header, or without levels (no data yet), there is no scale
    // to write.
    if (goodsInfo_ && axePrice[0] != axePrice[4]) drawPriceLabels(middle);

    if (volumeArea) {
        const std::int32_t mid = (bottomV + topV) / 2;
        DrawDashLine(ctx, left, mid, right, mid, border);
        if (goodsInfo_) {
            kpFieldVal cell;
            cell.setFont(1);
            cell.setFieldsId(kpFieldVal::kVolume);
            const std::int32_t x = left - 1;
            cell.setValue(auxVolume[0]);
            cell.drawAt(x, topV, kAnchorRight);
            cell.setValue(auxVolume[2]);
            cell.drawAt(x, bottomV, kAnchorRight | kAnchorBottom);
            cell.setValue(auxVolume[1]);
            cell.drawAt(x, mid, kAnchorRight | kAnchorVCenter);
        }
    }
}

// ---- Cross-hair

bool kpPicView::inPriceArea(gfx::Point p) const {
    // The right and bottom edges are excluded, which keeps x2Pos below pages for a touch accepted
    // here.
    return p.x >= left && p.x < right && p.y >= topP && p.y < bottomP;
}

// Climbs to the nearest ancestor that pages; scroll views without paging are passed over, and null
// means there is none.
ui::ScrollView* kpPicView::pagerScrollView() const {
    for (ui::View* v = superview(); v; v = v->superview())
        if (auto* scroll = dynamic_cast<ui::ScrollView*>(v); scroll && scroll->isPagingEnabled()) return scroll;
    return nullptr;
}

void kpPicView::suspendPager(bool suspended) {
    if (suspended == pagerSuspended_) return;
    ui::ScrollView* pager = pagerScrollView();
    if (!pager) return;
    // The flag changes only once a pager was found, so it records a lock that was really applied
    // and repeated calls do nothing.
    pagerSuspended_ = suspended;
    pager->setScrollEnabled(!suspended);
}

void kpPicView::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    forwarding_ = false;
    if (touches.empty()) return;
    ui::Touch* touch = touches.front();
    const gfx::Point p = touch->locationInView(this);
    if (touch->tapCount() == 2) {
        checkPos = -1;
        showCheckView(false);
        onTwoTap(p);
        return;
    }
    if (touches.size() != 1) return;
    gestureStartPoint = p;
    if (!inPriceArea(p)) {
        showCheckView(false);
        // Not a cross-hair: the finger may be swiping the page.
        forwarding_ = true;
        ui::View::touchesBegan(touches, event);
        return;
    }
    // first shifts the window slot to a data index: slot 5 with first 20 is bar 25.
    const std::int32_t index = x2Pos(std::int32_t(p.x)) + first;
    if (index < 0 || index >= getDataSize() || index == checkPos) return;
    checkPos = index;
    // Locks the pager so that a sideways drag moves the cross-hair instead of turning the page.
    suspendPager(true);
    showCheckView(true);
}

void kpPicView::touchesMoved(const ui::TouchSet& touches, const ui::Event& event) {
    if (forwarding_) {
        ui::View::touchesMoved(touches, event);
        return;
    }
    if (checkPos == -1 || touches.size() != 1) return;
    const gfx::Point p = touches.front()->locationInView(this);
    const std::int32_t x = std::int32_t(p.x), y = std::int32_t(p.y);
    if (x < left || x > right) return;
    // In the gap between the price and volume areas the cross-hair stays on its last bar.
    if (y > bottomP && y < topV) return;
    const std::int32_t index = x2Pos(x) + first;
    if (index < 0 || index >= getDataSize() || index == checkPos) return;
    checkPos = index;
    redrawCheck();
}

void kpPicView::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    // A forwarded gesture is finished upstream too, then falls through to the common reset, which
    // also hides the overlay.
    if (forwarding_) {
        forwarding_ = false;
        ui::View::touchesEnded(touches, event);
    }
    gestureStartPoint = {0, 0};
    suspendPager(false);
    // With -1 touchesMoved ignores further moves until touchesBegan picks a bar again.
    checkPos = -1;
    showCheckView(false);
    if (checkObserver_) checkObserver_->checkValueReset();
}

void kpPicView::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
    if (forwarding_) {
        forwarding_ = false;
        ui::View::touchesCancelled(touches, event);
    }
    gestureStartPoint = {0, 0};
    // A cancelled touch must release the pager as well, or paging would stay disabled.
    suspendPager(false);
    checkPos = -1;
    showCheckView(false);
}
