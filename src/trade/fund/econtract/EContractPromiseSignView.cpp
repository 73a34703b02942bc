/*
 * Asks for the agreement, shows it in the form the reply names and submits its acceptance. The
 * type field picks the branch in prepareSomething: T builds a title and a text, W a web page. Both
 * branches end in addAcceptButton, so okClick has a button to work with only once there is
 * something to read. The reply to the signing leads to a confirmation alert and leaves the page in
 * place.
 */
#include "trade/fund/econtract/EContractPromiseSignView.h"

#include "gfx/Image.h"
#include "kit/ZELTCRS.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/fund/econtract/AgreementViews.h"
#include "trade/fund/econtract/EContractRequests.h"
#include "trade/framework/TradeRequestText.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextView.h"
#include "ui/WebView.h"

// Black like the other trade pages: the title is white on a clear label.
EContractPromiseSignView::EContractPromiseSignView(const gfx::Rect& frame) : SMTradeBaseView(frame) {
    setBackgroundColor(gfx::Color::black());
}

// The button is missing if no agreement was ever shown.
EContractPromiseSignView::~EContractPromiseSignView() {
    if (accept_) accept_->removeTarget(this);
}

void EContractPromiseSignView::prepareSomething() {
    requests().send("EContractRequestPromiseSignQuery", TradeNetwork::kQueryTries,
                    TradeRequestText().functions(500, 301).session(), [this](const ZELTCRS::List& sets) {
                        // Without a first record the page stays empty, with no accept button, so
                        // nothing can be signed. A type other than T or W ends the same way.
                        if (sets.empty() || !sets[0]->fetchFirst()) return;
                        ZELTCRS& set = *sets[0];
                        const std::string type = set.toStringWithFieldName("type");
                        if (type == "T") {
                            showType_ = 0;
                            const std::string title = set.toStringWithFieldName("title");
                            const std::string content = set.toStringWithFieldName("content");
                            createTextViewByTitle(&title, &content);
                        } else if (type == "W") {
                            showType_ = 1;
                            createWebViewByUrl(set.toStringWithFieldName("webaddr"));
                        }
                    },
                    fullWidthBrackets());
}

void EContractPromiseSignView::createTextViewByTitle(const std::string* title, const std::string* content) {
    // Only null pointers stop the page here; an empty title or body still builds it, and the
    // accept button with it.
    if (!title || !content) return;
    const double w = bounds().width(), h = bounds().height();
    title_ = makeAgreementTitle({10, 10, w - 20, 0}, h * kAgreementTitleShare, *title);
    title_->setTag(kTitleTag);
    addSubview(title_);
    // The body starts 10 points below the title's actual bottom edge, so it must be placed after
    // the title has its frame. With h = 400 and a title ending at 50, top is 60 and the height
    // 300, which ends at 360 and leaves the last 40 points to the button.
    const double top = title_->frame().maxY() + 10;
    text_ = makeAgreementText({10, top, w - 20, h - 40 - top}, *content);
    text_->setTag(kTextViewTag);
    addSubview(text_);
    addAcceptButton();
}

void EContractPromiseSignView::createWebViewByUrl(const std::string& url) {
    // An empty address adds neither page nor button, so an agreement that cannot be displayed
    // cannot be accepted.
    if (url.empty()) return;
    const double w = bounds().width(), h = bounds().height();
    web_ = ui::View::create<ui::WebView>(gfx::Rect{0, 0, w, h - 40});
    web_->setTag(kWebViewTag);
    addSubview(web_);
    web_->loadRequest(url); // the web view's own policy: trusted hosts, http(s) only
    addAcceptButton();
}

void EContractPromiseSignView::addAcceptButton() {
    // Both page builders call this; the check keeps it to one button with one registered target.
    if (accept_) return;
    const double w = bounds().width(), h = bounds().height();
    accept_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    accept_->setTag(kAcceptTag);
    accept_->setFrame({(w - 100) / 2, h - 35, 100, 30});
    accept_->setBackgroundImage(gfx::Image::named("btn_bs.png"), ui::ControlState::Normal);
    setButtonTitle(*accept_, "我接受", gfx::Color::whiteColor(), gfx::Font::boldSystem(16));
    accept_->addTarget(this, &EContractPromiseSignView::okClick, ui::ControlEvents::TouchUpInside);
    addSubview(accept_);
}

void EContractPromiseSignView::okClick() {
    if (!accept_) return;
    // The button is passed along so that the submit helper can control it during the request.
    // Agreement type and text are not sent back; the request carries only the function numbers and
    // the session.
    sendSubmitWithButton(
        *accept_, "EContractRequestSubmit", {"操作类别:签署电子签名约定书", "电子签名约定书查询"},
        TradeRequestText().functions(500, 217).session(),
        [this](const ZELTCRS::List&) {
            showAlertMsg("温馨提示", "电子签名约定书签署委托提交成功", std::string());
        },
        fullWidthBrackets());
}
