#pragma once

#include <memory>
#include <string>

#include "trade/framework/SMTradeBaseView.h"

namespace ui {
class Button;
class Label;
class TextView;
class WebView;
} // namespace ui

// "电子签名约定书签署": the electronic-signature agreement the counter sends
// (500/301), as a text (title and body) or as a web page, over "我接受",
// which signs it (500/217). The button is off while the signing request is
// under way and after it was accepted, so one tap signs once.
class EContractPromiseSignView : public SMTradeBaseView {
public:
    static constexpr int kWebViewTag = 301;
    static constexpr int kTitleTag = 302;
    static constexpr int kTextViewTag = 303;
    static constexpr int kAcceptTag = 304;

    explicit EContractPromiseSignView(const gfx::Rect& frame);
    ~EContractPromiseSignView() override;

    void prepareSomething() override;
    void createTextViewByTitle(const std::string* title, const std::string* content);
    void createWebViewByUrl(const std::string& url);
    void okClick();

    int _showType() const { return showType_; }
    ui::Button* acceptButton() const { return accept_.get(); }
    ui::Label* titleLabel() const { return title_.get(); }
    ui::TextView* textView() const { return text_.get(); }
    ui::WebView* webView() const { return web_.get(); }

private:
    void addAcceptButton();

    int showType_ = 0;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::TextView> text_;
    std::shared_ptr<ui::WebView> web_;
    std::shared_ptr<ui::Button> accept_;
};
