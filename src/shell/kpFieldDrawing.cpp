/*
 * Measures and draws the field's text through the shared text helpers. Width and drawing both take
 * getShownString and font_, so a measured width matches what is drawn, and a missing text measures
 * 0.
 */
#include "shell/DrawingFunctions.h"
#include "shell/kpField.h"

std::int32_t kpField::getStringWidth() const {
    auto text = getShownString();
    if (!text) return 0;
    return static_cast<std::int32_t>(SizeOfText(text, font_).width);
}

void kpField::drawAt(std::int32_t x, std::int32_t y, std::int32_t anchor) const {
    drawAt(x, y, anchor, getColor());
}

// The given colour replaces getColor; text and font stay the field's.
void kpField::drawAt(std::int32_t x, std::int32_t y, std::int32_t anchor, gfx::Color color) const {
    DrawTextAt(getShownString(), x, y, anchor, color, font_);
}

void kpField::drawAtRect(gfx::Rect rect, std::int32_t anchor) const {
    DrawTextInRect(getShownString(), rect, anchor, getColor(), font_);
}

void kpField::drawAtRectLines(gfx::Rect rect, std::int32_t anchor) const {
    DrawTextInRectWrapped(getShownString(), rect, anchor, getColor(), font_);
}
