#include "market/charts/kpIndView.h"

#include "gfx/Context.h"

#include "market/charts/kpFieldVal.h"
#include "market/charts/kpInd_AROON.h"
#include "market/charts/kpInd_BOLL.h"
#include "market/charts/kpInd_CCI.h"
#include "market/charts/kpInd_DMA.h"
#include "market/charts/kpInd_KDJ.h"
#include "market/charts/kpInd_MACD.h"
#include "market/charts/kpInd_RSI.h"
#include "market/charts/kpInd_SAR.h"
#include "market/charts/kpInd_VMA.h"
#include "market/charts/kpInd_WR.h"
#include "shell/DrawingFunctions.h"
#include "shell/MyColor.h"

#include <algorithm>
#include <cmath>

namespace {

// The bottom of the title row of the current values.
constexpr std::int32_t kTitleRowBottom = 16;

std::unique_ptr<kpInd> makeDrawer(std::int32_t id) {
    switch (id) {
    case 1:
        return std::make_unique<kpInd_VMA>();
    case 2:
        return std::make_unique<kpInd_MACD>();
    case 3:
        return std::make_unique<kpInd_KDJ>();
    case 4:
        return std::make_unique<kpInd_RSI>();
    case 5:
        return std::make_unique<kpInd_WR>();
    case 6:
        return std::make_unique<kpInd_BOLL>();
    case 7:
        return std::make_unique<kpInd_DMA>();
    case 8:
        return std::make_unique<kpInd_AROON>();
    case 9:
        return std::make_unique<kpInd_CCI>();
    case 10:
        return std::make_unique<kpInd_SAR>();
    default:
        return nullptr;
    }
}

std::int32_t bottomLabelLift() {
    const auto font = FontForType(1);
    if (!font) return 0;
    return std::max(0, std::int32_t(std::ceil(font->ascender() - font->ideographHeight()))) + 1;
}

bool middleLine(std::int32_t id) {
    return id == 1 || id == 3 || id == 4 || id == 5 || id == 7;
}

} // namespace

kpIndView::kpIndView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(std::nullopt);
    setOpaque(false);
    setKeepsDrawing(true);
}

void kpIndView::setIndType(std::int32_t id) {
    if (ind_ && ind_->indType() == id) return;
    auto drawer = makeDrawer(id);
    if (!drawer) return;
    drawer->setField(id == 1 ? kpFieldVal::kLots : kpFieldVal::kPrice);
    drawer->setIndCalcDelegate(this);
    drawer->setMagnification(magnification);
    drawer->setPrecision(precision);
    if (ind_) {
        drawer->setKIndArray(ind_->kIndArray());
        drawer->setGoodsId(ind_->goodsId());
    }
    drawV1 = middleLine(id);
    ind_ = std::move(drawer);
    setNeedsDisplay();
}

void kpIndView::setKlineArray(std::shared_ptr<const kpIndDictionary> dictionary) {
    if (ind_) ind_->setKIndArray(std::move(dictionary));
    setNeedsDisplay();
}

void kpIndView::setgoodsInfo(std::int32_t goodsId, std::int32_t m, std::int32_t p) {
    magnification = m;
    precision = p;
    if (ind_) {
        ind_->setGoodsId(goodsId);
        ind_->setMagnification(m);
        ind_->setPrecision(p);
    }
    setNeedsDisplay();
}

std::int32_t kpIndView::value2X(std::int32_t slot) const {
    return left + slot * perDayWidth + perDayWidth / 2;
}

std::int32_t kpIndView::value2Y(std::int64_t v) const {
    if (!ind_) return 0;
    // The extremes keep kValuePadding clear of the title line and of the
    // frame, so that lines and dots at them are drawn whole.
    const std::int64_t a = std::int64_t(bounds().height()) - 1;
    const std::int64_t top = 15 + kValuePadding, bottom = std::max(top, a - kValuePadding);
    const std::int64_t span = ind_->max() - ind_->min();
    if (span == 0) return std::int32_t(bottom);
    const __int128 y = (__int128(top) * (v - ind_->min()) + __int128(bottom) * (ind_->max() - v)) / span;
    if (y < top) return std::int32_t(top);
    if (y > bottom) return std::int32_t(bottom);
    return std::int32_t(y);
}

void kpIndView::drawCheck(gfx::Context& ctx, std::int32_t x, std::int32_t y, std::int32_t bar) const {
    if (ind_) ind_->drawCheckFitting(ctx, x, y, bar, std::int32_t(bounds().width()) - x);
}

void kpIndView::drawRect(gfx::Context& ctx, const gfx::Rect&) {
    if (!ind_) return;
    GraphicsContextScope scope(ctx);
    const std::int32_t w = std::int32_t(bounds().width()), h = std::int32_t(bounds().height());
    ind_->calcMM(first, pages);
    const gfx::Color border = MyColor::rgbBorder();
    ctx.setLineWidth(1);
    StrokeRectBetween(ctx, 0, 0, w - 1, h - 1, border);
    DrawLine(ctx, left, 14, left, h, border);
    DrawLine(ctx, 0, 14, w, 14, border);

    kpFieldVal cell;
    cell.setFont(1);
    cell.setFieldsId(std::int16_t(ind_->field()));
    cell.setMagnification(magnification);
    cell.setPrecision(precision);
    // No scale to write without values (no "0" levels over an empty pane).
    // (Without values the range is the minimum span over 0, not a scale.)
    const bool labels = (magnification > 0 || ind_->field() == kpFieldVal::kLots) && ind_->hasRange() &&
                        ind_->max() > ind_->min();
    if (labels) {
        // The top level's label hangs below the title row (whose text, in
        // the labels' font, reaches down to its bottom at 16) rather than
        // from the title band's line, where the two would run into each other.
        cell.setValue(ind_->max());
        cell.drawAt(left, kTitleRowBottom + 2, kAnchorRight);
        // The bottom level's label stands on the frame's bottom line: its
        // digits end at the baseline, which lies lower in the text's line
        // than the ideograph height that bottom anchoring allows for, and
        // the page cuts off whatever reaches past its edge.
        cell.setValue(ind_->min());
        cell.drawAt(left, h - bottomLabelLift(), kAnchorRight | kAnchorBottom);
    }
    if (drawV1) {
        const std::int32_t y = std::int32_t((h - 14) * 0.5 + 14);
        DrawDashLine(ctx, left, y, w, y, border);
        if (labels) {
            cell.setValue((ind_->max() + ind_->min()) / 2);
            cell.drawAt(left, y, kAnchorRight | kAnchorVCenter);
        }
    }
    ctx.saveGState();
    ctx.clipToRect({double(left), 15, double(w - left), double(h - 15)});
    ind_->draw(ctx, first, pages);
    ctx.restoreGState();
    if (checkPos < 0 && pages > first) drawCheck(ctx, 2, kTitleRowBottom, pages - 1);
}
