/*
 * Sends one query whose function number the subclass chose and shows the first record set of the
 * reply in a table that fills the page. The constructor builds the table, prepareSomething asks
 * for the data, and the reply handler fills and reloads the table, which stays as it was until a
 * usable reply comes.
 */
#include "trade/products/hvrQualityQueryBase.h"

#include <algorithm>

#include "trade/framework/KTRichTableView.h"
#include "trade/framework/TradeGridRows.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"

hvrQualityQueryBase::hvrQualityQueryBase(const gfx::Rect& frame, int function)
    : SMTradeBaseView(frame), function_(function) {
    setBackgroundColor(gfx::Color::black());
    table_ = ui::View::create<KTRichTableView>(bounds(), KTRichTableView::kStylePlain);
    table_->showMoreStyle(0);
    addSubview(table_);
}

void hvrQualityQueryBase::layoutSubviews() {
    SMTradeBaseView::layoutSubviews();
    if (table_->frame() != bounds()) table_->layoutWithFrame(bounds());
}

void hvrQualityQueryBase::prepareSomething() {
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    requests().send(kQueryKey, TradeNetwork::kQueryTries, TradeRequestText().functions(500, function_, true).session(),
                    [this](const ZELTCRS::List& sets) {
                        ZELTCRS* set = trade::setAt(sets, 0);
                        // A reply without a set or without fields leaves the table untouched;
                        // alignments[0] below also needs at least one column.
                        if (!set || set->fieldCount() == 0) return;
                        TradeGridRecipe recipe; // every field, in reply order
                        auto rows = std::make_shared<TradeGridRows>(sets[0], recipe);
                        // One alignment per column, up to kMaxFields: five titles give 1, 2, 2, 2,
                        // 2.
                        std::vector<std::uint8_t> alignments(
                            std::min<std::size_t>(rows->titles().size(), KTRichTableView::kMaxFields), 2);
                        alignments[0] = 1;
                        table_->setTextAlignments(alignments);
                        table_->fillWithRows(rows->titles(), rows);
                        table_->reloadTableView();
                    },
                    options);
}
