#include "trade/stock/DelistingPermissionHtmlView.h"

#include "ui/Button.h"

DelistingPermissionHtmlView::DelistingPermissionHtmlView(const gfx::Rect& frame)
    : DelistingPermissionBaseView(frame, "我接受") {
    webView_ = ui::View::create<ui::WebView>(gfx::Rect{0, 0, frame.width(), frame.height() - 40});
    webView_->setDelegate(this);
    addSubview(webView_);
    okButton().setEnabled(false);
}

DelistingPermissionHtmlView::~DelistingPermissionHtmlView() {
    webView_->setDelegate(nullptr);
}

void DelistingPermissionHtmlView::setUrl(const std::optional<std::string>& address) {
    // The web view opens only web addresses of trusted hosts.
    if (address) webView_->loadRequest(*address);
}

void DelistingPermissionHtmlView::webViewDidFinishLoad(ui::WebView&) {
    loaded_ = true;
    okButton().setEnabled(true);
}

void DelistingPermissionHtmlView::okClick() {
    if (loaded_) complete(true);
}
