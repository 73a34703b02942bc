/*
 * Draws the values of one quote, either as a row of right-aligned columns or as a card with price,
 * change and an up or down arrow. drawRect chooses by the layout's fashionStyle, and both ways
 * read the shared row by field names. The sign of the change picks the pictures for badge, arrow
 * and card background. Without a row the list shows dashes, and the card shows at most its
 * background. drawZdfBar stands apart and works from a number alone.
 */
#include "market/kpGridPriceView.h"

#include <algorithm>
#include <cmath>

#include "foundation/Text.h"
#include "gfx/Context.h"
#include "gfx/Image.h"
#include "gfx/Text.h"
#include "shell/DrawingFunctions.h"
#include "shell/MyColor.h"
#include "shell/TextFilling.h"
#include "shell/kpField.h"

namespace {

// An empty value counts as missing, which lets callers try one field name after another.
std::optional<std::string> fieldText(const ZELStock* row, const char* name) {
    if (!row) return std::nullopt;
    const ZELField* f = row->fieldNamed(name);
    if (!f || f->value.view().empty()) return std::nullopt;
    return kpField::shownText(f->value);
}

// Stretching uses caps of half the picture's size, so corners keep their shape and the middle
// grows. A picture of 21 by 28 gets caps of 10 and 14. A picture that cannot be found draws
// nothing.
void drawImage(gfx::Context& context, const char* name, const gfx::Rect& rect, bool stretch) {
    auto image = gfx::Image::named(name);
    if (!image) return;
    if (stretch) {
        const gfx::Size s = image->size();
        image = image->stretchable(std::floor(s.width / 2), std::floor(s.height / 2));
    }
    image->drawInRect(context, rect);
}

} // namespace

kpGridPriceView::kpGridPriceView(const gfx::Rect& frame) : ui::View(frame) {
    setOpaque(true);
    setBackgroundColor(gfx::Color::clear());
}

const char* kpGridPriceView::fashionBackground(const std::optional<std::string>& zdf) {
    const double c = foundation::text::doubleValue(zdf.value_or(""));
    return c > 0 ? "grid_rise.png" : c < 0 ? "grid_fall.png" : "grid_equal.png";
}

// Returns an empty name for no change, and drawFashion then leaves the arrow out.
const char* kpGridPriceView::fashionArrow(const std::optional<std::string>& zdf) {
    const double c = foundation::text::doubleValue(zdf.value_or(""));
    return c > 0 ? "uparrow.png" : c < 0 ? "downarrow.png" : "";
}

const char* kpGridPriceView::zdfBadge(const std::optional<std::string>& zdf) {
    const double c = foundation::text::doubleValue(zdf.value_or(""));
    return c > 0 ? "1_redbk.png" : c < 0 ? "1_greenbk.png" : "1_graybk.png";
}

void kpGridPriceView::drawRect(gfx::Context& context, const gfx::Rect&) {
    if (grid_.fashionStyle)
        drawFashion(context);
    else
        drawList(context);
}

// The running right edge end must grow exactly as in kpGridController::layoutTitles, or the values
// would drift away from their titles.
void kpGridPriceView::drawList(gfx::Context& context) {
    GraphicsContextScope scope(context);
    const auto& widths = grid_.fieldsWidths;
    const std::int32_t space = grid_.xSpace;
    const bool wrapped = grid_.nameHeight != 0;
    const double h = bounds().height();
    std::int32_t end = 0;

    if (!basicPrice_ || !basicPrice_->fields) {
        const std::int32_t columns =
            std::min<std::int32_t>(grid_.placeholderColumns, kpGridColumnLayout::kMaxColumns);
        for (std::int32_t i = 0; i < columns; ++i) {
            end += widths[std::size_t(i)] + space;
            DrawTextAt(std::string("--"), end, 8, kAnchorRight, MyColor::rgbText(), 2);
        }
        return;
    }

    const ZELStock* row = basicPrice_.get();
    // Answers name the previous close and the change differently, so the first name that has a
    // value is taken. Both serve as reference values for the row's fields below.
    std::optional<std::string> close = fieldText(row, "zrsp");
    if (!close) close = fieldText(row, "PRECLOSE");
    if (!close) close = fieldText(row, "ZJS");
    std::optional<std::string> change = fieldText(row, "zdf");
    if (!change) change = fieldText(row, "ZD");

    const auto& fields = *row->fields;
    // Bounded by both the layout's count and the row's own fields, since the two can differ.
    const std::int32_t last = std::min<std::int32_t>(grid_.fieldsCount, std::int32_t(fields.size()));
    const double textY = wrapped ? (h - 22) / 2 : 8;
    for (std::int32_t i = grid_.startIndex; i < last; ++i) {
        const std::int32_t column = i - grid_.startIndex;
        if (column >= kpGridColumnLayout::kMaxColumns) break;
        const std::int32_t start = end;
        end += widths[std::size_t(column)] + space;
        const std::string& name = fields[std::size_t(i)].textId;
        kpField field;
        field.setQuoteValue(basicPrice_, name);
        field.setFont(18);
        // These two fields are given their own value as reference instead of the row's close and
        // change.
        if (name == "m5zdf" || name == "wb") {
            field.setZrsp(kpField::shownText(fields[std::size_t(i)].value));
            field.setZdf(kpField::shownText(fields[std::size_t(i)].value));
        } else {
            field.setZrsp(close);
            field.setZdf(change);
        }
        // The badge is drawn before the text so that it lies behind it. With wide spacing its
        // width is fixed by the longest expected text, so badges are equal in all rows: with tw 70
        // and end 170 it runs from 100 to 175. With narrow spacing it takes the column's width.
        if (name == "zdf") {
            const double badgeY = wrapped ? (h - 28) / 2 : 6;
            gfx::Rect badge;
            if (space > 10) {
                const double tw = SizeOfText(std::string("-100.00%"), 18).width;
                badge = {end - tw, badgeY, tw + 5, 28};
            } else {
                badge = {start - space / 2.0, badgeY, double(end - start), 28};
            }
            drawImage(context, zdfBadge(kpField::shownText(fields[std::size_t(i)].value)), badge, true);
        }
        field.drawAt(end, std::int32_t(textY), kAnchorRight);
    }
}

kpGridPriceView::FashionPrice kpGridPriceView::fashionPrice(const std::optional<std::string>& text,
                                                          std::int32_t arrowX) {
    // The price ends clear of the arrow; a long one (an index's five digits)
    // takes the smaller font rather than run past the card's left edge.
    const std::int32_t right = arrowX - kArrowGap;
    // Measured no further than the room (a long text by its start).
    const auto big = FontForType(2);
    const double width =
        text && big ? gfx::measureText(TextFillingWidth(*text, *big, right), *big).width : SizeOfText(text, 2).width;
    // Two points are kept free at the left. With right at 80, a width of 78 keeps font 2 and 79
    // changes to font 1.
    const std::int32_t font = width <= right - 2 ? 2 : 1;
    return {font, right};
}

void kpGridPriceView::drawFashion(gfx::Context& context) {
    GraphicsContextScope scope(context);
    const double w = bounds().width(), h = bounds().height();
    const ZELStock* row = basicPrice_ && basicPrice_->fields ? basicPrice_.get() : nullptr;
    // With neither a row nor known fields nothing is drawn. Once the fields are known, a card
    // without a row still gets its background, and the texts are left out further down.
    if (!row && grid_.fieldsCount <= 0) return;
    const auto zdf = fieldText(row, "zdf");
    drawImage(context, fashionBackground(zdf), {0, 0, w, h}, true);
    const std::string arrow = fashionArrow(zdf);
    if (!arrow.empty()) drawImage(context, arrow.c_str(), {w / 2 + 5, 10, 12, h - 20}, false);
    if (!row) return;

    // The arrow's left edge and the card's middle are the anchors for all texts. With a card of
    // 160 by 80 e is 85 and d is 40: the arrow covers 85 to 97, the small texts on the left end at
    // 83, and those on the right begin at 97.
    const std::int32_t e = std::int32_t(w / 2 + 5), d = std::int32_t(h / 2);
    const char* priceName = fieldText(row, "zjcj") ? "zjcj" : "zxj";
    kpField priceField;
    priceField.setQuoteValue(basicPrice_, priceName);
    const FashionPrice price = fashionPrice(priceField.getShownString(), e);
    auto draw = [&](const char* name, std::int32_t font, std::int32_t x, std::int32_t y,
                    std::int32_t anchor) {
        kpField f;
        f.setQuoteValue(basicPrice_, name);
        DrawTextAt(f.getShownString(), x, y, anchor, MyColor::rgbText(), font);
    };
    draw("zgcj", 0, e - 2, d - 8, kAnchorRight | kAnchorBottom);
    draw(priceName, price.font, price.right, d, kAnchorRight | kAnchorVCenter);
    draw("zdcj", 0, e - 2, d + 8, kAnchorRight);
    draw("zhd", 1, e + 12, d, kAnchorBottom);
    draw("zdf", 1, e + 12, d, 0);
}

void kpGridPriceView::drawZdfBar(gfx::Context& context, std::int32_t change) {
    auto grey = gfx::Image::named("pricebar_gray.png");
    if (!grey) return;
    grey->drawAtPoint(context, {0, 0});
    if (!(change >= 1 || change < 0)) return;
    // Each 100 of change is one tenth of the bar, rounded to the nearest with halves away from
    // zero, and limited to ten. So 250 gives 3, -250 gives -3, 1700 gives 10, and 40 gives 0 and
    // leaves the bar grey.
    std::int32_t level = change > 0 ? (change + 50) / 100 : (change - 50) / 100;
    level = std::clamp(level, -10, 10);
    if (level == 0) return;
    auto bar = gfx::Image::named(level > 0 ? "pricebar_red.png" : "pricebar_green.png");
    if (!bar) return;
    const gfx::Size s = grey->size();
    const double barHeight = s.height * std::abs(level) / 10;
    context.saveGState();
    // The coloured picture is drawn whole over the grey one, and the clip shows only its lower
    // part. At level 3 and a height of 50 that is the strip from 35 to 50. Saving and restoring
    // the state keeps the clip from later drawing.
    context.clipToRect({0, s.height - barHeight, s.width, barHeight});
    bar->drawAtPoint(context, {0, 0});
    context.restoreGState();
}
