#pragma once

#include <memory>
#include <optional>
#include <string>

#include "trade/stock/DelistingPermissionBaseView.h"
#include "ui/WebView.h"

// An agreement web page. "我接受" stays off until the page has loaded, so
// that nobody accepts a page they could not read; a page that fails to load
// says so and offers to load it again ("重试") or to leave ("取消").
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
    void didFailLoadWithError(ui::WebView& webView, const std::string& error) override;
    void alertView(ui::AlertView& alert, int buttonIndex) override;

    static constexpr int kLoadFailedTag = 301;
    static constexpr const char* kLoadFailedText = "协议页面未能打开，请检查网络后重试";

private:
    std::shared_ptr<ui::WebView> webView_;
    std::string address_;
    bool loaded_ = false;
};
