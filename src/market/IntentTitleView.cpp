/*
 * Draws a quote's name and code from a record shared with the caller. Only setRecord asks for a
 * redraw, so a record altered in place has to be set again to show the change.
 */
#include "market/IntentTitleView.h"

#include "shell/DrawingFunctions.h"
#include "shell/MyColor.h"

IntentTitleView::IntentTitleView(const gfx::Rect& frame) : ui::View(frame) {
    setBackgroundColor(gfx::Color::clear());
}

void IntentTitleView::setRecord(std::shared_ptr<IntentQuotedRecord> record) {
    record_ = std::move(record);
    setNeedsDisplay();
}

void IntentTitleView::drawRect(gfx::Context& context, const gfx::Rect&) {
    if (!record_) return;
    GraphicsContextScope scope(context);
    DrawTextAt(record_->sname, 4, 4, 0, MyColor::rgbName(), 2);
    DrawTextAt(record_->scode, 4, 20, 0, gfx::Color::whiteColor(), 1);
}
