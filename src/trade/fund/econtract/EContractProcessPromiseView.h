#pragma once

#include <memory>
#include <string>

#include "trade/fund/econtract/EContractProcessBaseView.h"

namespace ui {
class Button;
class Label;
class TextView;
class WebView;
} // namespace ui

// The wizard's step "签署电子签名约定书": the e-signature agreement
// (500/301) as a text or a web page over "我接受", which signs it (500/217)
// and so ends the step. The button is off while the signing is under way.
class EContractProcessPromiseView : public EContractProcessBaseView {
public:
    explicit EContractProcessPromiseView(const gfx::Rect& frame);
    ~EContractProcessPromiseView() override;

    void prepareSomething() override;
    void createTextViewByTitle(const std::string& title, const std::string& content);
    void createWebViewByUrl(const std::string& url);
    void okClick();

    int _showType() const { return showType_; }
    ui::Button* acceptButton() const { return accept_.get(); }
    ui::Label* titleLabel() const { return title_.get(); }
    ui::TextView* textView() const { return text_.get(); }
    ui::WebView* webView() const { return web_.get(); }

private:
    void addAcceptButton();

    int showType_ = -1;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::TextView> text_;
    std::shared_ptr<ui::WebView> web_;
    std::shared_ptr<ui::Button> accept_;
};
