/*
 * Shows the agreement the counter returns and lets the customer sign it. prepareSomething() sends
 * the query, and its reply picks one of two layouts, native text or a web page; each ends by
 * adding the accept button. That button's existence doubles as the mark that an agreement is on
 * show: later replies are ignored once it is there, and okClick() does nothing until it is.
 * Signing sends a second request, whose reply handler reports the step as done.
 */
#include "trade/fund/econtract/EContractProcessPromiseView.h"

#include "gfx/Image.h"
#include "kit/ZELTCRS.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeRequestText.h"
#include "trade/fund/econtract/AgreementViews.h"
#include "trade/fund/econtract/EContractRequests.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextView.h"
#include "ui/WebView.h"

EContractProcessPromiseView::EContractProcessPromiseView(const gfx::Rect& frame) : EContractProcessBaseView(frame) {}

EContractProcessPromiseView::~EContractProcessPromiseView() {
    // The button exists only once an agreement has been laid out. It is shared, so it may outlive
    // this view and must not keep a target that is gone.
    if (accept_) accept_->removeTarget(this);
}

void EContractProcessPromiseView::prepareSomething() {
    requests().send("EContractRequestPromiseSignQuery", TradeNetwork::kQueryTries,
                    TradeRequestText().functions(500, 301).session(), [this](const ZELTCRS::List& sets) {
                        // A reply without a record leaves the page blank and unsignable. A set
                        // accept_ means the page is already built, so a repeated reply cannot
                        // stack a second text and button on it.
                        if (sets.empty() || !sets[0]->fetchFirst() || accept_) return;
                        ZELTCRS& set = *sets[0];
                        const std::string type = set.toStringWithFieldName("type");
                        // Any other type builds nothing: showType_ stays -1 and no accept button
                        // appears.
                        if (type == "T") {
                            showType_ = 0;
                            createTextViewByTitle(set.toStringWithFieldName("title"),
                                                  set.toStringWithFieldName("content"));
                        } else if (type == "W") {
                            showType_ = 1;
                            createWebViewByUrl(set.toStringWithFieldName("webaddr"));
                        }
                    },
                    fullWidthBrackets());
}

void EContractProcessPromiseView::createTextViewByTitle(const std::string& title, const std::string& content) {
    const double w = bounds().width(), h = bounds().height();
    title_ = makeAgreementTitle({10, 10, w - 20, 0}, h * kAgreementTitleShare, title);
    addSubview(title_);
    // The text fills what the title leaves, less 50 points at the bottom for the button. With h =
    // 400 and a title ending at 40, top is 50 and the text is 300 high, ending at 350; the button
    // starts at 355.
    const double top = title_->frame().maxY() + 10;
    text_ = makeAgreementText({10, top, w - 20, h - 50 - top}, content);
    addSubview(text_);
    addAcceptButton();
}

void EContractProcessPromiseView::createWebViewByUrl(const std::string& url) {
    // Without an address the accept button is not added either, so the customer cannot sign a page
    // that was never requested.
    if (url.empty()) return;
    const double w = bounds().width(), h = bounds().height();
    web_ = ui::View::create<ui::WebView>(gfx::Rect{0, 0, w, h - 50});
    addSubview(web_);
    web_->loadRequest(url); // the web view's own policy: trusted hosts, http(s) only
    addAcceptButton();
}

void EContractProcessPromiseView::addAcceptButton() {
    const double w = bounds().width(), h = bounds().height();
    accept_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    accept_->setFrame({(w - 100) / 2, h - 45, 100, 40});
    accept_->setBackgroundImage(gfx::Image::named("btn_bs.png"), ui::ControlState::Normal);
    setButtonTitle(*accept_, "我接受", gfx::Color::whiteColor(), gfx::Font::boldSystem(16));
    accept_->addTarget(this, &EContractProcessPromiseView::okClick, ui::ControlEvents::TouchUpInside);
    addSubview(accept_);
}

void EContractProcessPromiseView::okClick() {
    // okClick() is public and can be called before the agreement has arrived.
    if (!accept_) return;
    sendSubmitWithButton(
        *accept_, "EContractRequestSubmit", {"操作类别:签署电子签名约定书", "电子签名约定书查询"},
        TradeRequestText().functions(500, 217).session(), [this](const ZELTCRS::List&) { processComplete(); },
        fullWidthBrackets());
}
