/*
 * Asks the counter for a web address and loads it into a web view that fills the page. The request
 * goes out from prepareSomething, and the reply handler starts the load.
 */
#include "trade/products/dlqCalculatorView.h"

#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"

dlqCalculatorView::dlqCalculatorView(const gfx::Rect& frame) : SMTradeBaseView(frame) {
    setBackgroundColor(gfx::Color::black());
    webView_ = ui::View::create<ui::WebView>(bounds());
    webView_->setDelegate(this);
    addSubview(webView_);
}

dlqCalculatorView::~dlqCalculatorView() {
    // The delegate is cleared first, so that stopping the load cannot call back into a page being
    // destroyed.
    webView_->setDelegate(nullptr);
    webView_->stopLoading();
}

void dlqCalculatorView::layoutSubviews() {
    SMTradeBaseView::layoutSubviews();
    webView_->setFrame(bounds());
}

void dlqCalculatorView::prepareSomething() {
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    options.setZeroDecides = true; // an error set further on does not hide set 0
    requests().send(kKey, TradeNetwork::kQueryTries,
                    TradeRequestText().functions(500, 2001).session().pair("type", "dlqjsq"),
                    [this](const ZELTCRS::List& sets) {
                        ZELTCRS* set = trade::setAt(sets, 0);
                        // A missing set, a set without rows or an empty address leaves the web
                        // view as it is.
                        if (!set || !set->fetchFirst()) return;
                        const std::string address = set->toStringWithFieldName("webaddr");
                        if (!address.empty()) webView_->loadRequest(address);
                    },
                    options);
}
