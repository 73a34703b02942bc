/*
 * Paints a fixed list of quote fields as rows, with the label at the left and the value at the
 * right. One table of labels and field names drives both drawRect and valueText, so a row's
 * position means the same in each. The price limit rows go through hasPriceLimits first, and the
 * other values are formatted by kpField. The setters only store the stock and the quote, so the
 * owner has to ask for a redraw after changing them.
 */
#include "market/detail/kpQuotePankouView.h"

#include "shell/DrawingFunctions.h"
#include "shell/KTGoods.h"
#include "shell/MyColor.h"
#include "shell/kpField.h"

// Built once, on the first call. The order here is the order on screen; a change in the number of
// rows must also reach the array type and the 13 in drawRect.
const std::array<kpQuotePankouView::Row, 13>& kpQuotePankouView::rows() {
    static const std::array<Row, 13> table = {{
        {"最新", "zjcj"},
        {"开盘", "jrkp"},
        {"均价", "cjjj"},
        {"涨停", "zt"},
        {"跌停", "dt"},
        {"金额", "cjje"},
        {"总手", "cjsl"},
        {"换手", "hsl"},
        {"市盈", "syl"},
        {"振幅", "zhf"},
        {"量比", "lb"},
        {"外盘", "wp"},
        {"内盘", "np"},
    }};
    return table;
}

// An index or a sector has no price limits; a server that sends them sends
// the previous close for both, which is no limit either.
bool kpQuotePankouView::hasPriceLimits(const stockSelf* stock, const ZELStock& quote) {
    if (stock && (KTGoods::isZELZS(stock) || KTGoods::isZELBK(stock))) return false;
    const ZELField* up = quote.fieldNamed("zt");
    const ZELField* down = quote.fieldNamed("dt");
    // A missing field or value means no limits, and so do equal texts: "10.00" and "10.00" give
    // false, "11.00" and "9.00" give true.
    return up && down && up->value && down->value && *up->value != *down->value;
}

std::optional<std::string> kpQuotePankouView::valueText(std::size_t row) const {
    // No text at all for a missing quote or a row past the end, as distinct from the "--" of a
    // security without limits.
    if (!quoteResult_ || row >= rows().size()) return std::nullopt;
    const std::string_view field = rows()[row].field;
    if ((field == "zt" || field == "dt") && !hasPriceLimits(stock_.get(), *quoteResult_)) return std::string("--");
    kpField value;
    value.setQuoteValue(quoteResult_, rows()[row].field);
    return value.getString();
}

void kpQuotePankouView::drawRect(gfx::Context& ctx, const gfx::Rect&) {
    GraphicsContextScope scope(ctx);
    const int width = int(bounds().width());
    // Whole points only: a height of 200 gives a pitch of 15, so the last row starts at 12 * 15 =
    // 180.
    const int pitch = int(bounds().height() / 13);
    kpField field;
    for (std::size_t i = 0; i < rows().size(); ++i) {
        const int y = int(i) * pitch;
        DrawTextAt(std::string(rows()[i].label), 2, y, 0, MyColor::rgbText(), 1);
        if (quoteResult_) {
            // Set here for the colour only; valueText makes the text with a field of its own.
            field.setQuoteValue(quoteResult_, rows()[i].field);
            DrawTextAt(valueText(i), width - 2, y, kAnchorRight, field.getColor(), 1);
        } else {
            DrawTextAt(std::string("- -"), width - 2, y - 2, kAnchorRight, MyColor::rgbText(), 1);
        }
    }
    if (!quoteResult_) {
        DrawLine(ctx, 0, 1, width, 1, MyColor::rgbBorder());
        DrawLine(ctx, 0, int(bounds().height()), width, int(bounds().height()), MyColor::rgbBorder());
    }
}
