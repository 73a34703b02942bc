#pragma once

#include <memory>
#include <optional>
#include <string>

#include "trade/stock/DelistingPermissionBaseView.h"
#include "ui/WebView.h"

// An agreement web page. "我接受" stays off until the page has loaded, so
// that nobody accepts a page they could not read.
class DelistingPermissionHtmlView : public DelistingPermissionBaseView, public ui::WebViewDelegate {
public:
    explicit DelistingPermissionHtmlView(const gfx::Rect& frame);
    ~DelistingPermissionHtmlView() override;

    // Loads the address; nothing for none.
    void setUrl(const std::optional<std::string>& address);
    void okClick() override;
    bool isLoaded() const { return loaded_; }

    ui::WebView& webView() const { return *webView_; }
    void webViewDidFinishLoad(ui::WebView& webView) override;

private:
    std::shared_ptr<ui::WebView> webView_;
    bool loaded_ = false;
};
