/*
 * Builds a dimmed cover holding a web view and a close button. The static helpers create it, start
 * the load and then attach it to the given view, whose bounds it takes. Layout derives both child
 * frames from the margin, so a new margin or size only needs another layout pass.
 */
#include "ui/HtmlPopupWindow.h"

#include <algorithm>

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/WebView.h"

namespace ui {

HtmlPopupWindow::HtmlPopupWindow(double margin) : margin_(std::max(0.0, margin)) {
    setBackgroundColor(gfx::Color::black().withAlpha(0.6));
    setAutoresizingMask(AutoresizingMask::FlexibleWidth | AutoresizingMask::FlexibleHeight);
    webView_ = View::create<WebView>();
    webView_->setScalesPageToFit(true);
    // Corners are rounded only when the starting margin leaves a gap around the page; masking
    // clips the page to them.
    webView_->layer().setCornerRadius(margin_ > 0 ? 6 : 0);
    webView_->layer().setMasksToBounds(true);
    addSubview(webView_);
    closeButton_ = View::create<Button>(gfx::Rect{0, 0, 30, 30});
    closeButton_->setTitle("\u2715", ControlState::Normal);
    closeButton_->titleLabel().setFont(gfx::Font::boldSystem(16));
    closeButton_->setTitleColor(gfx::Color::whiteColor(), ControlState::Normal);
    closeButton_->setBackgroundColor(gfx::Color::black().withAlpha(0.7));
    closeButton_->layer().setCornerRadius(15);
    closeButton_->layer().setBorderWidth(2);
    closeButton_->layer().setBorderColor(gfx::Color::whiteColor());
    closeButton_->setShowsTouchWhenHighlighted(true);
    closeButton_->addTarget(
        this, [this](Control*) { close(); }, ControlEvents::TouchUpInside);
    addSubview(closeButton_);
}

std::shared_ptr<HtmlPopupWindow> HtmlPopupWindow::showWithURL(const std::string& url, View& view,
                                                              double margin) {
    if (url.empty()) return nullptr;
    auto popup = View::create<HtmlPopupWindow>(margin);
    popup->loadURL(url);
    popup->showInView(view);
    return popup;
}

std::shared_ptr<HtmlPopupWindow> HtmlPopupWindow::showWithHTML(const std::string& html, View& view,
                                                               double margin) {
    auto popup = View::create<HtmlPopupWindow>(margin);
    popup->loadHTML(html);
    popup->showInView(view);
    return popup;
}

void HtmlPopupWindow::loadURL(const std::string& url) {
    webView_->loadRequest(url);
}

void HtmlPopupWindow::loadHTML(const std::string& html) {
    webView_->loadHTMLString(html);
}

void HtmlPopupWindow::showInView(View& view) {
    setFrame(view.bounds());
    // Needs the popup to be held by a shared pointer already, as View::create arranges.
    view.addSubview(sharedFromThis());
    setNeedsLayout();
    layoutIfNeeded();
}

void HtmlPopupWindow::close() {
    webView_->stopLoading();
    // Comes last because the superview may hold the final reference to this popup.
    removeFromSuperview();
}

void HtmlPopupWindow::setMargin(double margin) {
    margin_ = std::max(0.0, margin);
    setNeedsLayout();
}

void HtmlPopupWindow::layoutSubviews() {
    const gfx::Rect b = bounds();
    // Capping the inset at half of each side keeps the page from getting a negative size.
    const gfx::Rect page = b.insetBy(std::min(margin_, b.width() / 2), std::min(margin_, b.height() / 2));
    webView_->setFrame(page);
    const double s = closeButton_->frame().width();
    // The button straddles the page's corner but stays off the left and top edges. In 320 by 480
    // with margin 10, the page's right edge is 310, so a 30 point button sits at x 289, y 1.
    closeButton_->setFrame(
        {std::max(b.x(), page.maxX() - s * 0.7), std::max(b.y(), page.y() - s * 0.3), s, s});
}

} // namespace ui
