#pragma once

#include <cstdint>
#include <string>

#include "ui/View.h"

namespace ui {

class TextView;
class WebView;

enum class WebViewNavigationType { LinkClicked, FormSubmitted, BackForward, Reload, FormResubmitted, Other };

// Told of a web view's loads; only overridden members are used. Not owned:
// the owner clears it (setDelegate(nullptr)) before it goes away.
class WebViewDelegate {
public:
    virtual ~WebViewDelegate() = default;
    virtual bool shouldStartLoadWithRequest(WebView& webView, const std::string& url,
                                            WebViewNavigationType type) {
        return true;
    }
    virtual void webViewDidStartLoad(WebView& webView) {}
    virtual void webViewDidFinishLoad(WebView& webView) {}
    virtual void didFailLoadWithError(WebView& webView, const std::string& error) {}
};

// A stand-in for a browser view: it fetches nothing and runs no scripts. It
// records the address it was asked to load, and shows the plain text of HTML
// it is given (tags dropped, entities decoded, scripts and styles left
// out). Loads finish on the next turn of the run loop.
class WebView : public View {
public:
    WebView();
    explicit WebView(const gfx::Rect& frame);
    ~WebView() override;

    WebViewDelegate* delegate() const { return delegate_; }
    void setDelegate(WebViewDelegate* delegate) { delegate_ = delegate; }

    // An address: recorded; the view shows the address itself.
    void loadRequest(const std::string& url);
    void loadHTMLString(const std::string& html, const std::string& baseURL = {});
    void stopLoading();
    void reload();
    bool isLoading() const { return pending_ != 0; }

    // The last address asked for (empty after loading HTML without a base).
    const std::string& url() const { return url_; }
    const std::string& html() const { return html_; }
    // What the view shows.
    const std::string& plainText() const { return text_; }
    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool on) { scalesPageToFit_ = on; }

    // HTML reduced to its visible text: block tags become line breaks.
    static std::string plainTextFromHtml(const std::string& html);

    void setFrame(const gfx::Rect& frame) override;
    std::string displayedText() const override { return {}; }

private:
    WebViewDelegate* delegate_ = nullptr;
    std::string url_;
    std::string html_;
    std::string text_;
    bool scalesPageToFit_ = false;
    std::uint64_t pending_ = 0;
    std::shared_ptr<TextView> textView_;

    void begin(std::string shownText);
};

} // namespace ui
