/*
 * Lists the offers and reports the one that is picked. updateData() sends the query, and fill()
 * puts the first set of the reply into the grid and keeps the records. The grid's select event
 * leads to selectIndex(), which finds the record by row number and passes it to the delegate.
 */
#include "trade/products/hvrBuyGuideTableView.h"

#include <algorithm>

#include "trade/framework/KTRichTableView.h"
#include "trade/framework/TradeNetwork.h"
#include "trade/framework/TradeReply.h"
#include "trade/products/hvrRecordGrid.h"

namespace {

// Fields the counter sends for the forms, not for the list (the name and
// code lead each row on their own).
const std::vector<std::string> kHidden = {"prodname",   "prodcode", "pdctname", "pdctcode", "stkcode",
                                          "autobuyflag", "type",     "buyunit",  "minqty",   "market",
                                          "buyflag",     "contmaxdays", "isbuy", "isprebook", "info"};

} // namespace

hvrBuyGuideTableView::hvrBuyGuideTableView(const gfx::Rect& frame) : SMTradeBaseView(frame) {
    setBackgroundColor(gfx::Color::black());
    grid_ = ui::View::create<KTRichTableView>(bounds(), KTRichTableView::kStyleLocked);
    grid_->setStockMerge();
    // The callback captures nothing; the page reaches it as the untyped pointer passed beside it,
    // and is cast back here.
    grid_->setSelectEvent([](void* page, int row) { static_cast<hvrBuyGuideTableView*>(page)->selectIndex(row); },
                          this);
    grid_->setQueryEvent([](void* page, int kind) { static_cast<hvrBuyGuideTableView*>(page)->queryMoreType(kind); },
                         this);
    grid_->showMoreStyle(0);
    addSubview(grid_);
}

void hvrBuyGuideTableView::updateData() {
    TradeRequester::Options options;
    options.fullWidthBrackets = true;
    requests().send(kListKey, TradeNetwork::kQueryTries,
                    TradeRequestText().functions(500, 150, true).session().pair("market", "0").pair("stkcode", "")
                        .pair("reqversion", "1"),
                    [this](const ZELTCRS::List& sets) {
                        // A reply without a first set leaves the rows and records as they were.
                        if (trade::setAt(sets, 0)) fill(sets[0]);
                    },
                    options);
}

void hvrBuyGuideTableView::fill(std::shared_ptr<ZELTCRS> set) {
    // The records are replaced along with the grid's content, so that a row number from the grid
    // finds its record in selectIndex().
    dataArray_ = hvrFillGrid(*grid_, std::move(set), kHidden);
}

void hvrBuyGuideTableView::selectIndex(int row) {
    // With three records, rows 0 to 2 pass; a negative row, row 3 or a missing delegate does
    // nothing.
    if (!delegate_ || row < 0 || std::size_t(row) >= dataArray_->size()) return;
    delegate_->hvrBuyGuideTableView(*this, (*dataArray_)[std::size_t(row)]);
}

void hvrBuyGuideTableView::queryMoreType(int kind) {
    // Kind 1 asks for the whole list again; other kinds are ignored.
    if (kind == 1) updateData();
}
