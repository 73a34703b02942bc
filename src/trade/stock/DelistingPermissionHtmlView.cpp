/*
 * Shows an agreement from the web and ties acceptance to loaded_, which setUrl clears and a
 * finished load sets. A failed first load raises a tagged alert, whose answer either loads the
 * kept address again or declines.
 */
#include "trade/stock/DelistingPermissionHtmlView.h"

#include "trade/framework/TradeAlerts.h"
#include "ui/AlertView.h"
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
    if (!address) return;
    address_ = *address;
    // Cleared before the request, so that an earlier page's load does not count for the new
    // address.
    loaded_ = false;
    okButton().setEnabled(false);
    webView_->loadRequest(address_);
}

void DelistingPermissionHtmlView::didFailLoadWithError(ui::WebView&, const std::string&) {
    if (loaded_) return; // a link inside a loaded page: the agreement was read
    showConfirmAlert(TradeAlerts::kTipTitle, kLoadFailedText, "重试", gfx::Color::rgb255(157, 7, 18));
    // The tag can only be set once the alert exists; alertView uses it to tell this alert from
    // others.
    if (auto* alert = m_baseAlert()) alert->setTag(kLoadFailedTag);
}

void DelistingPermissionHtmlView::alertView(ui::AlertView& alert, int buttonIndex) {
    if (alert.tag() != kLoadFailedTag) return;
    if (buttonIndex == 0)
        webView_->loadRequest(address_);
    else
        cancelClick();
}

void DelistingPermissionHtmlView::webViewDidFinishLoad(ui::WebView&) {
    loaded_ = true;
    okButton().setEnabled(true);
}

void DelistingPermissionHtmlView::okClick() {
    // Checked here too, because okClick is public and can be called without the button.
    if (loaded_) complete(true);
}
