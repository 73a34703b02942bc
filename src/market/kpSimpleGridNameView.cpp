/*
 * Draws the name cell of a grid row on a transparent background. Each setter stores its text and
 * asks for a redraw, and drawRect then lays out one or two lines.
 */
#include "market/kpSimpleGridNameView.h"

#include "shell/DrawingFunctions.h"
#include "shell/MyColor.h"

kpSimpleGridNameView::kpSimpleGridNameView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(std::nullopt);
    setOpaque(false);
}

void kpSimpleGridNameView::setNameStr(std::optional<std::string> name) {
    nameStr_ = std::move(name);
    setNeedsDisplay();
}

void kpSimpleGridNameView::setCodeStr(std::optional<std::string> code) {
    codeStr_ = std::move(code);
    setNeedsDisplay();
}

void kpSimpleGridNameView::drawRect(gfx::Context& context, const gfx::Rect&) {
    GraphicsContextScope scope(context);
    const bool withCode = codeStr_ && !codeStr_->empty();
    // Each text keeps to the name column: a longer one ends in "…".
    auto inColumn = [this](std::int32_t y) {
        const gfx::Rect line = TextRectForAnchor(0, y, 0, 1);
        return gfx::Rect{line.x(), line.y(), bounds().width(), line.height()};
    };
    // An empty code counts as none: the name then stands alone at y 12 instead of 2 with the code
    // at 20.
    DrawTextInRect(nameStr_, inColumn(withCode ? 2 : 12), 0, MyColor::rgbName(), 1);
    if (withCode) DrawTextInRect(codeStr_, inColumn(20), 0, MyColor::rgbText(), 1);
}
