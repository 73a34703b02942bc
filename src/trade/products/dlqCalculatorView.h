#pragma once

#include <memory>

#include "trade/framework/SMTradeBaseView.h"
#include "ui/WebView.h"

// "澄利通计算器": the product's calculator page, whose address the counter
// gives (500/2001, type "dlqjsq"), in a web view filling the page. The web
// view keeps its own policy on what it loads.
class dlqCalculatorView : public SMTradeBaseView, public ui::WebViewDelegate {
public:
    static constexpr const char* kKey = "dlqCalculatorRequestUrl";
    explicit dlqCalculatorView(const gfx::Rect& frame);
    ~dlqCalculatorView() override;
    void prepareSomething() override;
    void layoutSubviews() override;
    ui::WebView& webView() const { return *webView_; }

private:
    std::shared_ptr<ui::WebView> webView_;
};
