/*
 * Draws one row of a trade list, with time, price, volume, a B or S mark and the tcount field,
 * from the row given to setDataInfo. volumeOf prepares the volume's text and colour apart from the
 * drawing. An index row has no mark and puts price and volume around the middle.
 */
#include "market/kpBargainCellView.h"

#include <charconv>

#include "shell/DrawingFunctions.h"
#include "shell/GlobalConfig.h"
#include "shell/MyColor.h"
#include "shell/kpField.h"

kpBargainCellView::kpBargainCellView(const gfx::Rect& frame) : ui::View(frame) {
    setOpaque(true);
    setBackgroundColor(gfx::Color::clear());
}

void kpBargainCellView::setDataInfo(std::shared_ptr<ZELStock> row) {
    dataInfo_ = std::move(row);
    setNeedsDisplay();
}

// A text of "1234.00" loses its last three characters and becomes "1234"; one with a unit or under
// three bytes stays whole. The colour goes by the field itself, read up to its first non-digit,
// and a value equal to the threshold already counts as big. A missing or unreadable field counts
// as 0.
kpBargainCellView::Volume kpBargainCellView::volumeOf(const std::shared_ptr<const ZELStock>& row,
                                                      std::int64_t threshold) {
    if (!row) return {{}, MyColor::rgbVolumn()};
    kpField field;
    field.setValue(row, "cjsl");
    std::string text = field.getString().value_or("");
    // Whole lots: the decimals go unless the text carries a unit.
    if (text.find("亿") == std::string::npos && text.find("万") == std::string::npos && text.size() >= 3)
        text.erase(text.size() - 3);
    std::int64_t shares = 0;
    if (const ZELField* f = row->fieldNamed("cjsl"); f && f->value) {
        const std::string_view digits = f->value.view();
        std::from_chars(digits.data(), digits.data() + digits.size(), shares);
    }
    return {text, shares >= threshold ? bigOrderColor() : MyColor::rgbVolumn()};
}

void kpBargainCellView::drawRect(gfx::Context& context, const gfx::Rect&) {
    GraphicsContextScope scope(context);
    const double w = bounds().width(), h = bounds().height();
    if (!dataInfo_ || !dataInfo_->fields || dataInfo_->fields->empty()) {
        DrawTextAt(std::string("--:--"), 1, 3, 0, MyColor::rgbText(), kFontType);
        return;
    }
    const ZELStock& row = *dataInfo_;
    DrawTextAt(row.fields->front().value, 1, 3, 0, MyColor::rgbText(), kFontType);
    // Every text of the row in the same font as the time.
    kpField price;
    price.setValue(dataInfo_, "zjcj");
    price.setFont(kFontType);
    if (isZS_)
        price.drawAt(std::int32_t(w / 2 + 4), 3, kAnchorRight);
    else
        price.drawAt(std::int32_t(w / 3), 3, 0);
    // At 320 wide, an index price ends at 164 and its volume starts at 168; otherwise the price
    // starts at 106, the volume ends at 240 and the mark stands at 256.
    const Volume volume = volumeOf(dataInfo_, Settings().bigDealLimit);
    // An index has no direction column: price and volume stand on either
    // side of the middle.
    if (isZS_)
        DrawTextAt(volume.text, std::int32_t(w / 2 + 8), 3, 0, volume.color, kFontType);
    else
        DrawTextAt(volume.text, std::int32_t(w * 3 / 4), 3, kAnchorRight, volume.color, kFontType);
    if (!isZS_) {
        const ZELField* direct = row.fieldNamed("direct");
        // A missing value, or one other than 1 and 2, draws no mark.
        const std::string d = direct && direct->value ? *direct->value : "";
        if (d == "1")
            DrawTextAt(std::string("B"), std::int32_t(w * 4 / 5), std::int32_t(h / 2 - 10), 0, gfx::Color::red(), 1);
        else if (d == "2")
            DrawTextAt(std::string("S"), std::int32_t(w * 4 / 5), std::int32_t(h / 2 - 10), 0, gfx::Color::green(), 1);
    }
    kpField trades;
    trades.setValue(dataInfo_, "tcount");
    trades.setFont(kFontType);
    trades.drawAt(std::int32_t(w), 3, kAnchorRight);
}
