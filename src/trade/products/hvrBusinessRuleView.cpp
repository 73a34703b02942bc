/*
 * Asks once for a text and shows it in a read-only text view. The reply handler takes the info
 * field of the first row and runs it through ruleText() before showing it.
 */
#include "trade/products/hvrBusinessRuleView.h"

#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "ui/TextView.h"

hvrBusinessRuleView::hvrBusinessRuleView(const gfx::Rect& frame) : SMTradeBaseView(frame) {
    setBackgroundColor(gfx::Color::black());
    textView_ = ui::View::create<ui::TextView>(bounds());
    textView_->setFont(gfx::Font::boldSystem(15));
    textView_->setTextColor(gfx::Color::whiteColor());
    textView_->setBackgroundColor(gfx::Color::black());
    textView_->setEditable(false);
    textView_->layer().setCornerRadius(6);
    textView_->layer().setMasksToBounds(true);
    textView_->layer().setBorderWidth(2);
    addSubview(textView_);
}

void hvrBusinessRuleView::setTradeFrame(const gfx::Rect& frame) {
    setFrame(frame);
    textView_->setFrame(bounds());
}

// One pass, left to right: each backslash and "n" becomes a line feed.
std::string hvrBusinessRuleView::ruleText(std::string info) {
    // "from" reads and "to" writes in the same string. "to" never overtakes "from", so no unread
    // character is overwritten. The four characters a, backslash, n, b become a, line feed, b, and
    // "to" ends at 3.
    std::size_t to = 0;
    for (std::size_t from = 0; from < info.size(); ++from, ++to) {
        // The size test keeps a backslash at the very end from being paired with a character past
        // the text; it is copied as it is.
        if (info[from] == '\\' && from + 1 < info.size() && info[from + 1] == 'n') {
            info[to] = '\n';
            ++from;
        } else {
            info[to] = info[from];
        }
    }
    info.resize(to);
    return info;
}

void hvrBusinessRuleView::prepareSomething() {
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    options.setZeroDecides = true; // an error set further on does not hide set 0
    // A read, tried once.
    requests().send(
        kRuleKey, TradeNetwork::kOneTry, TradeRequestText().functions(100, 97).session().pair("market", "0"),
        [this](const ZELTCRS::List& sets) {
            ZELTCRS* set = trade::setAt(sets, 0);
            // A reply without a first row or without the info field leaves the view as it was.
            if (!set || !set->fetchFirst() || set->fieldsIndexWithName("info") < 0) return;
            textView_->setText(ruleText(set->toStringWithFieldName("info")));
        },
        options);
}
