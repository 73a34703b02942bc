/*
 * Fills one text view from one request: prepareSomething() asks for the notices, and the reply
 * handler joins their rows into a single text.
 */
#include "trade/products/dlqWarmHint.h"

#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/framework/Utility.h"
#include "ui/TextView.h"

dlqWarmHint::dlqWarmHint(const gfx::Rect& frame) : SMTradeBaseView(frame) {
    setBackgroundColor(gfx::Color::black());
    textView_ = ui::View::create<ui::TextView>(bounds());
    textView_->setEditable(false);
    textView_->setFont(gfx::Font::boldSystem(17));
    textView_->setTextColor(gfx::Color::whiteColor());
    textView_->setBackgroundColor(gfx::Color::black());
    Utility::setLayer(*textView_, gfx::Color::black(), 6, 2);
    addSubview(textView_);
}

void dlqWarmHint::layoutSubviews() {
    SMTradeBaseView::layoutSubviews();
    // Follows the page when it is resized; the frame given at creation would otherwise stay.
    textView_->setFrame(bounds());
}

void dlqWarmHint::prepareSomething() {
    requests().send(kKey, TradeNetwork::kQueryTries,
                    TradeRequestText().functions(500, 169, true).session().pair("market", "1"),
                    [this](const ZELTCRS::List& sets) {
                        ZELTCRS* set = trade::setAt(sets, 0);
                        // Without a first set, or with no rows in it, the text already showing
                        // stays.
                        if (!set || set->rowsAffected() == 0) return;
                        std::string text;
                        // Rows "A" and "B" give A and B on lines of their own, with a line feed
                        // after the last one too.
                        trade::forEachRow(*set, [&](ZELTCRS& row) { text += row.toStringWithFieldName("info") + "\n"; });
                        textView_->setText(text);
                    });
}
