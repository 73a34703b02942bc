#pragma once

#include <memory>
#include <string>

#include "ui/View.h"

namespace ui {

class Button;
class WebView;

// A dimmed layer over a view with a web page in it, inset by a margin, and a
// close button at the page's top right. The view it is shown over owns it;
// close() (or the button) takes it away.
class HtmlPopupWindow : public View {
public:
    explicit HtmlPopupWindow(double margin = 10);

    // Makes a popup over view, loads the address in it and shows it. An empty
    // address shows nothing and gives null.
    static std::shared_ptr<HtmlPopupWindow> showWithURL(const std::string& url, View& view,
                                                        double margin = 10);
    static std::shared_ptr<HtmlPopupWindow> showWithHTML(const std::string& html, View& view,
                                                         double margin = 10);

    void loadURL(const std::string& url);
    void loadHTML(const std::string& html);
    void showInView(View& view);
    void close();

    double margin() const { return margin_; }
    void setMargin(double margin);
    WebView& webView() const { return *webView_; }
    Button& closeButton() const { return *closeButton_; }

    // Touches on it stop here (they do not reach the views under it).
    void touchesBegan(const TouchSet&, const Event&) override {}
    void touchesMoved(const TouchSet&, const Event&) override {}
    void touchesEnded(const TouchSet&, const Event&) override {}
    void touchesCancelled(const TouchSet&, const Event&) override {}
    void layoutSubviews() override;

private:
    double margin_;
    std::shared_ptr<WebView> webView_;
    std::shared_ptr<Button> closeButton_;
};

} // namespace ui
