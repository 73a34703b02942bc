/*
 * Looks up an indicator's values by key in a shared dictionary, works out their range over a
 * window of bars and draws them as lines, volume bars, sticks and a title row. Values and their
 * presence flags are read through two virtual getters, so a subclass that overrides those changes
 * range, drawing and title alike. Bars count through the whole list, while slots count from the
 * first visible bar; the delegate turns slots and values into points. Dictionary and delegate have
 * to be set before drawing, and draw does nothing while the key has no list.
 */
#include "market/charts/kpInd.h"

#include "gfx/Context.h"
#include "market/charts/kpChartStroke.h"
#include "market/charts/kpFieldVal.h"
#include "market/charts/kpIndicators.h"
#include "shell/DrawingFunctions.h"
#include "shell/MyColor.h"

#include <algorithm>

// An indType_ outside the table gives an empty key instead of a read past the table's end.
std::string_view kpInd::key() const {
    if (indType_ < 0 || indType_ >= std::int32_t(kpIndicatorTable.size())) return {};
    return kpIndicatorTable[std::size_t(indType_)].key;
}

// The number of labels is also the number of lines that calcMM, onDraw and titleTexts go through.
// A bar holds four lines, so a fifth label would only read zeros.
void kpInd::initExp(std::string name, std::vector<std::string> labels, std::int32_t id) {
    name_ = std::move(name);
    expNames_ = std::move(labels);
    indType_ = id;
    max_ = min_ = 0;
}

// The result points into the dictionary, so it is valid only while that dictionary lives and keeps
// the list.
const kpIndList* kpInd::listFor(std::string_view k) const {
    if (!kIndArray_) return nullptr;
    auto it = kIndArray_->find(k);
    return it == kIndArray_->end() ? nullptr : &it->second;
}

const kpIndList* kpInd::list() const {
    return listFor(key());
}

// A result of 0 may be a real value or a missing one; getExpFirst tells the two apart.
std::int64_t kpInd::getExpValue(std::int32_t bar, std::int32_t line) const {
    const kpIndList* values = list();
    if (!values || bar < 0 || std::size_t(bar) >= values->size() || line < 0 || line > 3) return 0;
    return (*values)[std::size_t(bar)].plInd[std::size_t(line)];
}

std::int32_t kpInd::getExpFirst(std::int32_t bar, std::int32_t line) const {
    const kpIndList* values = list();
    if (!values || bar < 0 || std::size_t(bar) >= values->size() || line < 0 || line > 3) return 0;
    return (*values)[std::size_t(bar)].nIsTechCorrect[std::size_t(line)];
}

std::int32_t kpInd::pos2X(std::int32_t slot) const {
    return delegate_ ? delegate_->value2X(slot) : 0;
}

std::int32_t kpInd::value2Y(std::int64_t value) const {
    return delegate_ ? delegate_->value2Y(value) : 0;
}

// ---- Range

void kpInd::calcMMLine(std::int32_t line, std::int32_t first, std::int32_t end) {
    // The range only widens from line to line, so a new window has to start with hasRange_
    // cleared, as calcMM does.
    for (std::int32_t b = std::max(first, 0); b < end; ++b) {
        if (getExpFirst(b, line) == 0) continue;
        const std::int64_t v = getExpValue(b, line);
        if (!hasRange_) {
            // The first value of this computation sets the range (also when
            // the first line has none in view): no range of an earlier
            // window lingers.
            min_ = max_ = v;
            hasRange_ = true;
            calcMMed_ = true;
        } else {
            min_ = std::min(min_, v);
            max_ = std::max(max_, v);
        }
    }
    calcMMed_ = false;
}

void kpInd::calcMM(std::int32_t first, std::int32_t end) {
    calcMMed_ = false;
    hasRange_ = false;
    min_ = max_ = 0;
    for (std::int32_t i = 0; i < std::int32_t(expNames_.size()); ++i)
        calcMMLine(i, first, end);
    // Keeps max_ at least 10 above min_, so the range is never flat: values from 5 to 8 give 5 to
    // 15, and no value at all gives 0 to 10.
    if (max_ - min_ < 10) max_ = min_ + 10;
}

// ---- Drawing

void kpInd::draw(gfx::Context& ctx, std::int32_t first, std::int32_t end) {
    if (list()) onDraw(ctx, first, end);
}

void kpInd::onDraw(gfx::Context& ctx, std::int32_t first, std::int32_t end) {
    for (std::int32_t i = 0; i < std::int32_t(expNames_.size()); ++i)
        drawLine(ctx, i, first, end, MyColor::rgbInd(i).value_or(MyColor::rgbText()));
}

void kpInd::drawLine(gfx::Context& ctx, std::int32_t line, std::int32_t first, std::int32_t end,
                     gfx::Color color) {
    if (first >= end) return;
    ctx.setLineWidth(1);
    kpChartStroke stroke(ctx, true);
    // The slot advances with the bar even where a value is missing, so later points keep their
    // place: with first 40, bar 43 is slot 3.
    for (std::int32_t b = first, slot = 0; b < end; ++b, ++slot) {
        if (getExpFirst(b, line) == 0) {
            // Leaves a gap here; otherwise a straight line would join the values on both sides of
            // the missing one.
            stroke.breakLine();
            continue;
        }
        stroke.lineTo(pos2X(slot), value2Y(getExpValue(b, line)));
    }
    stroke.stroke(color);
}

void kpInd::drawVolumn(gfx::Context& ctx, std::int32_t line, std::int32_t first, std::int32_t end) {
    const kpIndList* values = list();
    // The delegate is used directly below, unlike in pos2X and value2Y, which fall back to 0
    // without one.
    if (!values || !delegate_) return;
    const std::int32_t w = delegate_->getWidthPerDay();
    const std::int32_t half = w / 2 - 1;
    const std::int32_t y0 = value2Y(0);
    ctx.setLineWidth(1);
    ctx.setShouldAntialias(false);
    // Rising bars are hollow, falling bars filled; each kind is one path.
    ctx.beginPath();
    for (int pass = 0; pass < 2; ++pass) {
        const bool rising = pass == 0;
        // Starting the slot at b - first keeps bars aligned when first is negative: with first -2,
        // bar 0 lands in slot 2.
        for (std::int32_t b = std::max(first, 0), slot = b - first; b < end; ++b, ++slot) {
            if (std::size_t(b) >= values->size()) break;
            if (getExpFirst(b, line) == 0 || (*values)[std::size_t(b)].isRise != rising) continue;
            const std::int32_t x = pos2X(slot), y = value2Y(getExpValue(b, line));
            // A volume that maps onto the base line would give a rectangle without height, so it
            // becomes a flat dash as wide as a bar.
            if (y == y0) {
                ctx.moveTo(x - half, y0);
                ctx.addLineTo(x + half, y0);
            } else {
                // The bar is centred on x and narrower than its slot: a width of 8 gives half 3,
                // so 6 points of bar and 2 left as a gap.
                ctx.addRect({double(x - half), double(y), double(2 * half), double(y0 - y)});
            }
        }
        if (rising) {
            ctx.setStrokeColor(MyColor::rgbRise());
            ctx.strokePath();
        } else {
            ctx.setFillColor(MyColor::rgbPicFall());
            ctx.setStrokeColor(MyColor::rgbPicFall());
            ctx.drawPath(gfx::PathDrawingMode::FillStroke);
        }
    }
}

// Goes over the bars twice because each stroke has one colour: values from 0 up are collected
// first, then the negative ones. Both kinds start at the y of value 0, so they point to opposite
// sides of it.
void kpInd::drawStick(gfx::Context& ctx, std::int32_t line, std::int32_t first, std::int32_t end) {
    const std::int32_t y0 = value2Y(0);
    ctx.setLineWidth(1);
    kpChartStroke up(ctx, false);
    for (std::int32_t b = first, slot = 0; b < end; ++b, ++slot) {
        if (getExpFirst(b, line) == 0 || getExpValue(b, line) < 0) continue;
        const std::int32_t x = pos2X(slot);
        up.segment(x, y0, x, value2Y(getExpValue(b, line)));
    }
    up.stroke(MyColor::rgbRise());
    kpChartStroke down(ctx, false);
    for (std::int32_t b = first, slot = 0; b < end; ++b, ++slot) {
        if (getExpFirst(b, line) == 0 || getExpValue(b, line) >= 0) continue;
        const std::int32_t x = pos2X(slot);
        down.segment(x, y0, x, value2Y(getExpValue(b, line)));
    }
    down.stroke(MyColor::rgbFall());
}

// The first text is the name, so the text of line i sits at index i + 1; drawTitleTexts relies on
// this order for its colours.
std::vector<std::string> kpInd::titleTexts(std::int32_t bar) const {
    std::vector<std::string> texts = {name_};
    kpFieldVal cell;
    cell.setMagnification(magnification_);
    cell.setPrecision(precision_);
    cell.setFieldsId(std::int16_t(field_));
    for (std::int32_t i = 0; i < std::int32_t(expNames_.size()); ++i) {
        // A missing value is written as 0, whatever the list holds for it.
        cell.setValue(getExpFirst(bar, i) >= 1 ? getExpValue(bar, i) : 0);
        texts.push_back(expNames_[std::size_t(i)] + cell.getString() + " ");
    }
    return texts;
}

std::int32_t kpInd::titleFont(std::int32_t bar, std::int32_t room) const {
    std::int32_t width = 0;
    for (const std::string& text : titleTexts(bar))
        width += std::int32_t(SizeOfText(text, 1).width);
    // A row exactly as wide as the room still fits. Font 0 is the fallback and is not measured, so
    // the row may be wider than the room even then.
    return width <= room ? 1 : 0;
}

void kpInd::drawCheck(gfx::Context&, std::int32_t x, std::int32_t y, std::int32_t bar, std::int32_t font) const {
    const std::vector<std::string> texts = titleTexts(bar);
    std::vector<std::int32_t> widths;
    widths.reserve(texts.size());
    for (const std::string& text : texts)
        widths.push_back(std::int32_t(SizeOfText(text, font).width));
    drawTitleTexts(texts, widths, x, y, font);
}

void kpInd::drawCheckFitting(gfx::Context&, std::int32_t x, std::int32_t y, std::int32_t bar,
                             std::int32_t room) const {
    const std::vector<std::string> texts = titleTexts(bar);
    std::vector<std::int32_t> widths;
    widths.reserve(texts.size());
    std::int32_t width = 0;
    for (const std::string& text : texts) {
        widths.push_back(std::int32_t(SizeOfText(text, 1).width));
        width += widths.back();
    }
    // The widths have to match the font that is drawn, or the texts would overlap or drift apart.
    if (width > room) {
        for (std::size_t i = 0; i < texts.size(); ++i)
            widths[i] = std::int32_t(SizeOfText(texts[i], 0).width);
    }
    // The sum still holds the font 1 width, so this test repeats the choice made above: 230 points
    // in a room of 200 give font 0, even if the new widths add up to 190.
    drawTitleTexts(texts, widths, x, y, width <= room ? 1 : 0);
}

// Needs one width per text, measured in the same font, since each width places the text after it.
void kpInd::drawTitleTexts(const std::vector<std::string>& texts, const std::vector<std::int32_t>& widths,
                           std::int32_t x, std::int32_t y, std::int32_t font) const {
    std::int32_t at = x;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const gfx::Color color =
            i == 0 ? MyColor::rgbHighLight() : MyColor::rgbInd(std::int32_t(i - 1)).value_or(MyColor::rgbText());
        DrawTextAt(texts[i], at, y, kAnchorBottom, color, font);
        at += widths[i];
    }
}
