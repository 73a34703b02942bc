/*
 * Draws a quote's columns from the second on, walking x from left to right and asking the record
 * for each column's text by the field's value number. The setters only store and request a redraw;
 * until a record and two columns are there, nothing is drawn.
 */
#include "market/IntentFieldView.h"

#include <cmath>

#include "shell/DrawingFunctions.h"

IntentFieldView::IntentFieldView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::clear());
}

void IntentFieldView::setRecord(std::shared_ptr<IntentQuotedRecord> record) {
    record_ = std::move(record);
    setNeedsDisplay();
}

void IntentFieldView::setFields(std::vector<KTUITableViewField> fields) {
    fields_ = std::move(fields);
    setNeedsDisplay();
}

void IntentFieldView::drawRect(gfx::Context& context, const gfx::Rect&) {
    if (!record_ || fields_.size() < 2) return;
    GraphicsContextScope scope(context);
    double x = 0;
    for (std::size_t i = 1; i < fields_.size(); ++i) {
        const auto& f = fields_[i];
        // The offset pulls in the text's right edge but not the next column: from x 0, width 80.5
        // and offset 4 end the text at 76, and the next column starts at 80.
        const double right = std::floor(x + f.width - f.offset);
        DrawTextInRect(record_->valToText(f.value), {x, 8, right - x, bounds().height() - 16}, kAnchorRight,
                       gfx::Color::whiteColor(), 2);
        x = std::floor(x + f.width);
    }
}
