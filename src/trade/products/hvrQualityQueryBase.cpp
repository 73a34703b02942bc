#include "trade/products/hvrQualityQueryBase.h"

#include <algorithm>

#include "trade/framework/KTRichTableView.h"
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
                        if (!set || set->fieldCount() == 0) return;
                        std::vector<std::string> titles;
                        for (int i = 0; i < set->fieldCount(); ++i) titles.push_back(set->getFieldDescAtIndex(i));
                        std::vector<std::vector<std::string>> rows;
                        trade::forEachRow(*set, [&](ZELTCRS& s) {
                            std::vector<std::string> row;
                            for (int i = 0; i < s.fieldCount(); ++i) row.push_back(s.toStringAtIndex(i));
                            rows.push_back(std::move(row));
                        });
                        std::vector<std::uint8_t> alignments(
                            std::min<std::size_t>(titles.size(), KTRichTableView::kMaxFields), 2);
                        alignments[0] = 1;
                        table_->setTextAlignments(alignments);
                        table_->fillWithData(titles, rows);
                        table_->reloadTableView();
                    },
                    options);
}
