/*
 * Draws the value columns of one grid row, reading everything from a grid source it does not own.
 * The view keeps only the source and a row index, so it must be redrawn when the rows change and
 * the source must outlive its use here. For each column, drawRect asks shownValue for text and
 * colour, then draws the text against the column's right edge.
 */
#include "market/kpSimpleGridPriceView.h"

#include "shell/DrawingFunctions.h"
#include "shell/MyColor.h"

#include <cstdio>
#include <cstdlib>

namespace {

// A value as a number: numbers as they are, texts by their leading number.
std::optional<double> numberOf(const foundation::Value& v) {
    // A text such as "12.5%" gives 12.5; strtod leaves end at the start when no number leads the
    // text, which gives nothing rather than 0.
    if (auto d = v.asReal()) return d;
    if (auto s = v.asString()) {
        char* end = nullptr;
        const double d = std::strtod(s->c_str(), &end);
        if (end != s->c_str()) return d;
    }
    return std::nullopt;
}

std::string textOf(const foundation::Value& v) {
    if (auto s = v.asString()) return *s;
    // Whole numbers skip "%g", which keeps six significant digits and would turn 1234567 into
    // 1.23457e+06.
    if (auto i = v.asInteger(); i && v.isInteger()) return std::to_string(*i);
    if (auto d = v.asReal()) {
        char buffer[48];
        std::snprintf(buffer, sizeof buffer, "%g", *d);
        return buffer;
    }
    return {};
}

gfx::Color bySign(double v) {
    return v > 0 ? MyColor::rgbRise() : v < 0 ? MyColor::rgbFall() : MyColor::rgbMemo();
}

} // namespace

kpSimpleGridPriceView::kpSimpleGridPriceView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(std::nullopt);
    setOpaque(false);
}

void kpSimpleGridPriceView::setGrid(const kpSimpleGridSource* grid) {
    grid_ = grid;
    setNeedsDisplay();
}

void kpSimpleGridPriceView::setIndex(std::size_t index) {
    index_ = index;
    setNeedsDisplay();
}

kpSimpleGridPriceView::Shown kpSimpleGridPriceView::shownValue(const std::string& key, const foundation::Value& row) {
    const foundation::Value& v = row[key];
    char buffer[64];
    if (key == "jlzb") {
        std::snprintf(buffer, sizeof buffer, "%.2f%%", numberOf(v).value_or(0));
        return {buffer, MyColor::rgbMemo()};
    }
    if (key == "total") {
        // 123456 becomes 12.3456 and shows as "12.3".
        std::snprintf(buffer, sizeof buffer, "%.1f", numberOf(v).value_or(0) / 10000);
        return {buffer, MyColor::rgbMemo()};
    }
    if (key == "zdf") return {textOf(v) + "%", bySign(numberOf(v).value_or(0))};
    if (key == "zjs" || key == "kpj" || key == "zgj" || key == "zdj") {
        // Without a close in the same row there is nothing to compare, and the price keeps the
        // neutral colour.
        const auto close = numberOf(row["spj"]);
        const double price = numberOf(v).value_or(0);
        gfx::Color color = MyColor::rgbMemo();
        if (close && price > *close) color = MyColor::rgbRise();
        if (close && price < *close) color = MyColor::rgbFall();
        return {textOf(v), color};
    }
    return {textOf(v), MyColor::rgbMemo()};
}

void kpSimpleGridPriceView::drawRect(gfx::Context& context, const gfx::Rect&) {
    if (!grid_ || index_ >= grid_->jsonArray().size()) return;
    GraphicsContextScope scope(context);
    const foundation::Value& row = grid_->jsonArray()[index_];
    const auto& keys = grid_->keyArray();
    const auto& widths = grid_->fieldsWidths();
    const std::int32_t shift = grid_->market() == 4 ? 10 : 0;
    std::int32_t end = 0;
    for (std::int32_t i = 0; i < grid_->fieldsCount(); ++i) {
        if (std::size_t(i) >= keys.size() || std::size_t(i) >= widths.size()) break;
        // The gap comes before each column's right edge: widths 50 and 60 with a gap of 16 end at
        // 66 and 142.
        end += widths[std::size_t(i)] + grid_->xSpace();
        const Shown shown = shownValue(keys[std::size_t(i)], row);
        DrawTextAt(shown.text, end - shift, 10, kAnchorRight, shown.color, 3);
    }
}
