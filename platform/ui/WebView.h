#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "ui/View.h"

namespace html {
class HtmlDocument;
class PageLoader;
} // namespace html

namespace ui {

class ActivityIndicatorView;
class ScrollView;
class WebView;
class WebViewPageView;
class WebViewScrollView;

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

// A browser view: shows web pages (HTML and CSS, laid out by the html
// library on the drawing layer) in a scroll view, and follows the links the
// customer taps. Scripts never run.
//
// Loading: loadRequest() fetches an address off the main thread and shows
// the page, then its pictures; loadHTMLString() shows given HTML at once.
// Only http and https addresses of trusted hosts load (html::WebPolicy);
// anything else fails with a reason. The delegate hears, in order:
// shouldStartLoadWithRequest (for loadRequest, reload and taps on links),
// webViewDidStartLoad, then webViewDidFinishLoad once the page and its
// pictures are in, or didFailLoadWithError. A refused address fails without
// starting. stopLoading() (or a new load) ends a load silently: nothing more
// is heard of it.
//
// What it shows: the page laid out at the view's width, scrolling when
// longer. With scalesPageToFit a page wider than the view is shrunk to fit
// it; without, it scrolls sideways. While a fetched page loads a spinner
// turns; a failed load shows a short page that says why, except when a
// tapped link is refused, which leaves the page as it was. A page too large
// to show ("网页内容过大", html::PageBudget), or one the layout engine runs
// out of memory on, fails its load that way too, given HTML included (its
// failure is heard on the next turn).
class WebView : public View {
public:
    WebView();
    explicit WebView(const gfx::Rect& frame);
    ~WebView() override;

    WebViewDelegate* delegate() const { return delegate_; }
    void setDelegate(WebViewDelegate* delegate) { delegate_ = delegate; }

    void loadRequest(const std::string& url);
    void loadHTMLString(const std::string& html, const std::string& baseURL = {});
    void stopLoading();
    void reload();
    bool isLoading() const { return loading_; }

    // The address of what is shown or loading (the last asked for, or the
    // link followed; empty after HTML without a base).
    const std::string& url() const { return url_; }
    // The HTML shown (given, or as fetched and read); empty while none.
    const std::string& html() const { return html_; }
    // The text the page shows, block by block on lines of its own.
    const std::string& plainText() const { return text_; }
    const std::string& title() const;
    // Why the last load failed; empty after a success.
    const std::string& lastError() const { return error_; }

    bool scalesPageToFit() const { return scalesPageToFit_; }
    void setScalesPageToFit(bool on);
    // The scroll view the page scrolls in.
    ScrollView& scrollView() const;
    // How much the page is shrunk to fit (1 when not).
    double pageScale() const { return zoom_; }
    // The link under a point of the view, as an absolute address, if any.
    std::optional<std::string> linkAtPoint(gfx::Point point) const;

    // HTML reduced to its visible text: block tags become line breaks.
    static std::string plainTextFromHtml(const std::string& html);

    void layoutSubviews() override;
    std::string displayedText() const override { return {}; }

private:
    friend class WebViewScrollView;

    WebViewDelegate* delegate_ = nullptr;
    std::string url_;
    std::string html_;
    std::string text_;
    std::string error_;
    bool scalesPageToFit_ = false;
    bool loading_ = false;
    bool showingError_ = false;
    double zoom_ = 1;
    std::string pendingFragment_;
    std::uint64_t pendingCall_ = 0;
    enum class Source { None, Html, Address } source_ = Source::None;

    std::shared_ptr<WebViewScrollView> scrollView_;
    std::shared_ptr<WebViewPageView> pageView_;
    std::shared_ptr<ActivityIndicatorView> spinner_;
    std::shared_ptr<html::HtmlDocument> document_;
    std::unique_ptr<html::PageLoader> loader_;

    void navigate(const std::string& url);
    void show(std::shared_ptr<html::HtmlDocument> document, const std::string& html, bool isError = false);
    void showError(const std::string& error);
    void pageArrived(const std::string& address, const std::string& html);
    void imageArrived(const std::string& address, std::shared_ptr<const gfx::Image> image);
    void finishLoad();
    void failLoad(const std::string& error);
    void reportRefusal();
    void documentFailed();
    void failLater();
    void later(void (WebView::*step)());
    void cancelLater();
    void layoutPage();
    void scrollToFragment();
    void tapped(gfx::Point contentPoint);
};

} // namespace ui
