/*
 * Draws the left-hand cell of a quote list row, the name with the code below it. The setters only
 * store the row, the stored entry and the column layout; drawRect picks the two texts from them on
 * each drawing. The stored entry counts only while there is no row. The layout's startIndex tells
 * where name and code sit among the fields, and its nameHeight chooses between one line and
 * wrapped text.
 */
#include "market/kpGridNameView.h"

#include "gfx/Text.h"
#include "shell/DrawingFunctions.h"
#include "shell/GlobalConfig.h"
#include "shell/MyColor.h"
#include "shell/TextFilling.h"
#include "shell/kpField.h"

namespace {

// The field of a row at index, prepared for drawing.
bool fieldAt(const std::shared_ptr<const ZELStock>& row, std::size_t index, kpField& out) {
    // On failure out is left as it was, so callers must test the result before using it.
    if (!row || !row->fields || index >= row->fields->size()) return false;
    out.setQuoteValue(row, (*row->fields)[index].textId);
    return true;
}

double wrappedHeight(const std::optional<std::string>& text, double width) {
    if (!text || text->empty()) return 0;
    auto font = FontForType(2);
    if (!font) return 0;
    // As the name column measured it: up to the lines of a screen's height.
    return WrappedTextHeight(*text, *font, width, Settings().screenHeight);
}

} // namespace

kpGridNameView::kpGridNameView(const gfx::Rect& frame) : ui::View(frame) {
    setOpaque(true);
    setBackgroundColor(gfx::Color::clear());
}

// Chooses the name by the same rule as drawRect, so the two must change together.
std::string kpGridNameView::displayedText() const {
    kpField name;
    if (fieldAt(basicPrice_, grid_.startIndex == 1 ? 0 : 1, name)) return name.getString().value_or("");
    if (!basicPrice_ && selfPrice_) return selfPrice_->goodsName.value_or("");
    return {};
}

void kpGridNameView::drawRect(gfx::Context& context, const gfx::Rect&) {
    GraphicsContextScope scope(context);
    const double w = bounds().width(), h = bounds().height();
    const std::int32_t startIndex = grid_.startIndex;
    const std::int32_t nameHeight = grid_.nameHeight;
    const double wrapWidth = Settings().screenWidth / 3 + 22;

    kpField name;
    kpField code;
    bool haveName = false, haveCode = false;
    // With startIndex 1 the name is field 0 and the code is looked up by its id; otherwise the
    // code is field 0 and the name field 1.
    if (startIndex == 1) {
        haveName = fieldAt(basicPrice_, 0, name);
        if (basicPrice_) {
            code.setQuoteValue(basicPrice_, "code");
            haveCode = true;
        }
    } else {
        haveName = fieldAt(basicPrice_, 1, name);
        haveCode = fieldAt(basicPrice_, 0, code);
    }
    if (!basicPrice_ && selfPrice_) {
        name.setFieldsId(std::string("name"));
        name.setValText(selfPrice_->goodsName);
        code.setFieldsId(std::string("code"));
        code.setValText(selfPrice_->strCode);
        haveName = haveCode = true;
    }

    const auto nameText = haveName ? name.getShownString() : std::nullopt;
    double y = (h - 32) / 2;
    double codeY;
    if (nameHeight != 0) {
        const double textHeight = wrappedHeight(nameText, wrapWidth);
        // Centres the wrapped name together with 16 points for the code. With h 60 and a text 40
        // high, top is 2 and, unless startIndex is 1, the code goes to 43.
        const double top = (h - (textHeight + 16)) / 2;
        if (haveName)
            DrawTextInRectWrapped(nameText, {8, top, wrapWidth, double(nameHeight)},
                                  startIndex == 1 ? 0 : kAnchorHCenter, name.getColor(), 2);
        codeY = startIndex == 1 ? y + 20 + nameHeight : top + textHeight + 1;
    } else {
        if (haveName) {
            if (startIndex == 1)
                DrawTextAt(nameText, 8, std::int32_t(y), 0, name.getColor(), 2);
            else
                DrawTextAt(nameText, std::int32_t(w / 2), std::int32_t(y), kAnchorHCenter, name.getColor(),
                           2);
        }
        codeY = y + (startIndex == 1 ? 20 : 18);
    }
    if (haveCode)
        DrawTextAt(code.getShownString(), std::int32_t(w / 2), std::int32_t(codeY), kAnchorHCenter,
                   MyColor::rgbText(), 1);
}
