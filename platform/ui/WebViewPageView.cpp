/*
 * Draws an HTML document at a page scale, turning the rectangle to repaint from view points into
 * the document's own units.
 */
#include "ui/WebViewPageView.h"

#include "gfx/Context.h"
#include "html/HtmlDocument.h"

namespace ui {

WebViewPageView::WebViewPageView() {
    setOpaque(false);
}

WebViewPageView::~WebViewPageView() = default;

void WebViewPageView::setDocument(std::shared_ptr<html::HtmlDocument> document, double scale) {
    document_ = std::move(document);
    // A zero, negative or NaN scale becomes 1, because drawRect divides by it.
    scale_ = scale > 0 ? scale : 1;
    setNeedsDisplay();
}

void WebViewPageView::drawRect(gfx::Context& context, const gfx::Rect& rect) {
    if (!document_) return;
    context.saveGState();
    context.scaleBy(scale_, scale_);
    document_->draw(context,
                    {rect.x() / scale_, rect.y() / scale_, rect.width() / scale_, rect.height() / scale_});
    context.restoreGState();
    if (!document_->error().empty() && failed_) failed_();
}

} // namespace ui
