/*
 * Draws a single row of the order-book table, picked by rowIndex_ from a static table of labels
 * and field names. The owner sets the index, quote and stock and then asks for a redraw, since the
 * setters only store. Each value passes through one kpField, which yields its text and its colour.
 * Zero prices of some markets and a missing quote are shown as dashes.
 */
#include "market/detail/kpQuoteWDCellView.h"

#include "shell/DrawingFunctions.h"
#include "shell/KTGoods.h"
#include "shell/MyColor.h"
#include "shell/kpField.h"

// The asks run from fifth to first and the bids from first to fifth, so the best prices meet in
// the middle. kpQuoteWudangView::tradePriceOfRow computes the same field names from the row
// number, so both must change together.
const std::array<kpQuoteWDCellView::Row, kpQuoteWDCellView::kRows>& kpQuoteWDCellView::rows() {
    static const std::array<Row, kRows> table = {{
        {"委比", "wb", nullptr},
        {"卖五", "sj5", "sl5"},
        {"卖四", "sj4", "sl4"},
        {"卖三", "sj3", "sl3"},
        {"卖二", "sj2", "sl2"},
        {"卖一", "sj1", "sl1"},
        {"买一", "bj1", "bl1"},
        {"买二", "bj2", "bl2"},
        {"买三", "bj3", "bl3"},
        {"买四", "bj4", "bl4"},
        {"买五", "bj5", "bl5"},
    }};
    return table;
}

bool kpQuoteWDCellView::isEmptyPrice(const std::optional<std::string>& text) {
    // Compares text, so only these two spellings match; a missing text is not an empty price.
    return text && (*text == "0.00" || *text == "0.000");
}

void kpQuoteWDCellView::drawRect(gfx::Context& ctx, const gfx::Rect&) {
    GraphicsContextScope scope(ctx);
    // Has to come before the cast to an unsigned index below.
    if (rowIndex_ < 0 || rowIndex_ >= kRows) return;
    const Row& row = rows()[std::size_t(rowIndex_)];
    const int width = int(bounds().width());
    DrawTextAt(std::string(row.label), 2, 2, 0, MyColor::rgbText(), 1);
    kpField field;
    field.setIsZS(stock_ && (KTGoods::isZELZS(stock_.get()) || KTGoods::isZELBK(stock_.get())));
    if (quoteResult_) {
        const int font = rowIndex_ == 0 ? 0 : 1;
        const int y = rowIndex_ == 0 ? 5 : 2;
        field.setQuoteValue(quoteResult_, row.price);
        const auto price = field.getString();
        const bool aShare = stock_ && (stock_->market == 1 || stock_->market == 2);
        // Row 0 is left out because an imbalance of 0.00 is a real value, not an empty level. For
        // other markets, or without a stock, a zero price is printed as it stands.
        if (aShare && rowIndex_ >= 1 && isEmptyPrice(price))
            DrawTextAt(std::string("- - "), 40, 2, 0, MyColor::rgbText(), 1);
        else
            DrawTextAt(price, 40, y, 0, field.getColor(), font);
        if (row.volume) {
            // Reuses the field object, so the price's text and colour must have been drawn by now.
            field.setQuoteValue(quoteResult_, row.volume);
            DrawTextAt(field.getString(), width - 1, y, kAnchorRight, field.getColor(), font);
        }
    } else {
        DrawTextAt(std::string("- -"), 60, 2, 0, MyColor::rgbText(), 2);
        DrawTextAt(std::string("- -"), width - 1, 0, kAnchorRight, MyColor::rgbText(), 1);
    }
    // Rules at the top of rows 1 and 6 part the imbalance from the asks and the asks from the
    // bids.
    if (rowIndex_ == 1 || rowIndex_ == 6) DrawLine(ctx, 0, 1, width, 1, MyColor::rgbBorder());
}
